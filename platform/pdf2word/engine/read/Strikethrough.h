#pragma once

// Strikethrough: a line drawn through the middle of a run of glyphs (crossed-out text, as word
// processors draw it) marks those glyphs struck and leaves the page's rulings and shapes, so that
// it is neither a table's ruling nor a drawing.

#include "platform/pdf2word/engine/model/PageModel.h"

namespace p2w {

void markStrikethrough(QVector<TextLine>& lines, PageGraphics& graphics);

} // namespace p2w
