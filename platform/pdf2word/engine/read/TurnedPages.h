#pragma once

// Pages printed sideways: a table or a landscape page set on a portrait sheet, its text running
// down or up the page. Such a page is read again in the frame its text reads in, where it is
// upright, and laid out and written as a page of that shape.

#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

namespace p2w {

// The turn from the page into the frame its text reads in: a quarter turn where nearly all its
// letters stand in lines that run down the page, or up it; else the identity.
fz_matrix readingTurn(const QVector<TextLine>& lines, fz_rect mediabox);

// Whether the matrix turns the page.
bool turnsPage(const fz_matrix& turn);

} // namespace p2w
