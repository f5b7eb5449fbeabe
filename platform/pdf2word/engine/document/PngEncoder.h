#pragma once

// A drawn figure's pixels as a PNG file, made for speed: a figure is mostly flat colour with
// sharp edges, whose rows deflated as they are (no filter) by ISA-L's deflate take a sixth of the
// time of zlib's fast levels, for files a sixth larger; one of at most 256 colours (a chart, most
// of it paper) is written as indexes into its palette.

#include "platform/pdf2word/engine/model/Fitz.h"

#include <QByteArray>

namespace p2w {

// The pixmap as PNG: RGB or grey, eight bits a sample; empty for a pixmap with alpha or of
// another colour space, or when zlib failed.
QByteArray encodePng(fz_context* ctx, fz_pixmap* pixmap);

} // namespace p2w
