#pragma once

// Numbers as tables print them: the entries of a statement's or a census's columns, the page
// numbers leaders lead to. (A "figure" in the layout is a drawing or a picture, never a number.)

#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

#include <utility>

namespace p2w {

// Whether the glyphs from first to last (exclusive) are a number as tables print it: digits with
// separators, a sign, brackets for a loss, a per cent or currency sign.
bool isNumber(const QVector<Glyph>& glyphs, int first = 0, int last = -1);

// Whether the word (a [from, to) range of the glyphs) is a number, or a dash standing for a
// missing one.
bool isNumberEntry(const QVector<Glyph>& glyphs, const std::pair<int, int>& word);

// Whether the glyphs from first on are numbers, or dashes standing for missing ones, and nothing
// else.
bool numbersOnly(const QVector<Glyph>& glyphs, int first = 0);

} // namespace p2w
