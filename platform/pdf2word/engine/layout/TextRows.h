#pragma once

// Rows of text as the table finders read them, and the rule they share for a row that goes on in
// the row below it.

#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

#include <functional>

namespace p2w {

// Pieces of text on one baseline (within lines.sameRow of their size), as the table finders see a
// page's rows.
struct TextRow
{
    QVector<int> lines; // indexes into the page's lines, left to right
    float baseline = 0;
    float top = 0;
    float bottom = 0;
    float size = 0; // the largest of its pieces'
};
// The rows of the lines given (indexes into lines), top to bottom.
QVector<TextRow> textRows(const QVector<TextLine>& lines, const QVector<int>& which);

// Whether row b stands close enough below row a to be its wrapped line: less than lines.wrapPitch
// of size lower, and closer than lines.wrapShare of the usual pitch between the rows.
bool wrapsClose(const TextRow& a, const TextRow& b, float size, float usualPitch);

// Whether each piece of row b stands under a piece of row a.
bool piecesUnder(const QVector<TextLine>& lines, const TextRow& a, const TextRow& b);

// A wrapped label's next line joins its row: row `label`, whose text is one label alone (labels:
// how many pieces, or cells, hold its text), goes on in the row below it when each of its lines
// goes on there (goesOn, given the line's index).
bool labelWrapsInto(const TextRow& label, int labels, const std::function<bool(int line)>& goesOn);

// The same where a table's cells are not known: a label's line goes on in the row below when that
// row's first piece stands under it, close below (wrapsClose).
bool labelWrapsInto(const QVector<TextLine>& lines, const TextRow& label, const TextRow& next, float size, float usualPitch);

} // namespace p2w
