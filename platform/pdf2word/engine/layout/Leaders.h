#pragma once

// Leaders (". . . . .") and the figures they lead to. In a table of contents a leader leads a
// title to its page number; in a table of figures (a census's, a statement's) it fills a label's
// cell up to the figures of the columns beside it.

#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

namespace p2w {

// Whether the glyphs from first to last (exclusive) are a figure as tables print it: digits with
// separators, a sign, brackets for a loss, a per cent or currency sign.
bool isFigure(const QVector<Glyph>& glyphs, int first = 0, int last = -1);

// Whether the glyphs from first on are figures, or dashes standing for missing ones, and nothing
// else.
bool figuresOnly(const QVector<Glyph>& glyphs, int first = 0);

// Whether the line is a page number: up to four digits, or a small Roman numeral.
bool isPageNumber(const TextLine& line);

// Lines that run a label into its figures, or the figures of neighbouring columns into one
// another (read as one piece where the columns stand close), parted into their entries: after a
// leader that leads to two figures or more, and wherever a gutter's width stands before a figure
// of the figures the line ends in (a figure's own narrow space keeps it whole). Returns, for each
// line of the result, the line of the input it came from.
QVector<int> partEntries(QVector<TextLine>& lines);

// Whether pieces of one row, left to right, are a row of a table of contents: a title whose
// leader leads to its page number, nothing after it.
bool isContentsRow(const QVector<const TextLine*>& pieces);

} // namespace p2w
