#pragma once

// Leaders (". . . . .") and the numbers they lead to. In a table of contents a leader leads a
// title to its page number; in a table of numbers (a census's, a statement's) it fills a label's
// cell up to the numbers of the columns beside it.

#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

namespace p2w {

// Lines that run a label into its numbers, or the numbers of neighbouring columns into one
// another (read as one piece where the columns stand close), parted into their entries: after a
// leader that leads to two numbers or more, and wherever a gutter's width stands before a number
// of the numbers the line ends in (a number's own narrow space keeps it whole). Returns, for each
// line of the result, the line of the input it came from.
QVector<int> partEntries(QVector<TextLine>& lines);

// Whether pieces of one row, left to right, are a row of a table of contents: a title whose
// leader leads to its page number, nothing after it.
bool isContentsRow(const QVector<const TextLine*>& pieces);

} // namespace p2w
