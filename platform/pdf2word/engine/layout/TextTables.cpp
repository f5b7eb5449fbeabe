// Tables without rulings: rows of pieces of text (a line split at wide gaps) whose pieces keep to
// the same columns over several rows, as in a financial statement (labels, then numbers
// right-aligned in columns), an infobox (labels and values) or a form's numbered lines. What only
// lines up like one is none: running text (its paragraphs beside an infobox, a page's columns),
// lists side by side, a table of contents with its leaders and display equations with their
// numbers; the last two keep each row as one line.

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/Leaders.h"
#include "platform/pdf2word/engine/layout/Numbers.h"
#include "platform/pdf2word/engine/layout/RunningText.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "platform/pdf2word/engine/layout/TextRows.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

// A paragraph of numbers, or a dash standing for one (Numbers.h).
bool isNumber(const LaidParagraph& paragraph)
{
    for (const TextLine& line : paragraph.lines) {
        if (!numbersOnly(line.glyphs))
            return false;
    }
    return !paragraph.lines.isEmpty();
}

struct Span
{
    float x0;
    float x1;
};

// The columns a piece overlaps.
QVector<int> columnsOf(const QVector<Span>& columns, const fz_rect& box)
{
    QVector<int> result;
    for (int c = 0; c < columns.size(); ++c) {
        if (std::min(columns[c].x1, box.x1) > std::max(columns[c].x0, box.x0))
            result.append(c);
    }
    return result;
}

// Adds a piece to the columns: a new column, or a wider one it overlaps. False when it would join
// two columns (a line across the table's gutters).
bool addToColumns(QVector<Span>& columns, const fz_rect& box)
{
    const QVector<int> hit = columnsOf(columns, box);
    if (hit.size() > 1)
        return false;
    if (hit.isEmpty()) {
        columns.append({box.x0, box.x1});
        std::sort(columns.begin(), columns.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        return true;
    }
    Span& column = columns[hit.front()];
    const Span grown{std::min(column.x0, box.x0), std::max(column.x1, box.x1)};
    for (int c = 0; c < columns.size(); ++c) {
        if (c != hit.front() && std::min(columns[c].x1, grown.x1) > std::max(columns[c].x0, grown.x0))
            return false;
    }
    column = grown;
    return true;
}

// Whether the line starts with a lower-case letter: it goes on from the line above.
bool startsLowerCase(const TextLine& line)
{
    for (const Glyph& glyph : line.glyphs) {
        if (!glyph.isSpace())
            return glyph.c < 0x10000 && QChar(char16_t(glyph.c)).isLower();
    }
    return false;
}

// Whether the first piece of `next` goes on with the label that starts row `row`, wrapped in its
// column: under it, in lower case, its first word too wide to have fitted after it before the
// column's right edge (its widest label's end); one of the two rows holds the label alone, the
// other its numbers.
bool wrapsLabel(const QVector<TextLine>& lines, const TextRow& row, const TextRow& next, float firstEdge, float labelRight)
{
    if (row.lines.size() > 1 && next.lines.size() > 1)
        return false;
    const TextLine& label = lines[row.lines.front()];
    const TextLine& more = lines[next.lines.front()];
    if (label.rtl || more.rtl || label.box.x0 > firstEdge || more.box.x0 > firstEdge || !overlapX(label.box, more.box)
        || !startsLowerCase(more))
        return false;
    return label.box.x1 + layoutTuning().textInCells.space * label.size + firstWordWidth(more) > labelRight;
}

// Which rows continue the table row above (a wrapped cell): the pieces of each table row, its top in tops.
QVector<QVector<int>> joinWrappedRows(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const QVector<int>& rowIndexes,
                                      float firstEdge, float labelRight, QVector<float>& tops)
{
    // A row's wrapped continuation belongs to it: close below, with pieces only right of the first
    // column (its edge firstEdge), or closer than the table's rows are apart with each piece under
    // one of the row's (a label wrapped in its cell), or a label's next line where the label
    // wraps in its column (rows set as close as its lines).
    QVector<float> pitches;
    for (int k = 1; k < rowIndexes.size(); ++k)
        pitches.append(rows[rowIndexes[k]].baseline - rows[rowIndexes[k - 1]].baseline);
    std::sort(pitches.begin(), pitches.end());
    const float usualPitch = pitches.isEmpty() ? 0 : pitches[pitches.size() / 2];
    QVector<QVector<int>> tableRows;
    bool carried = false;
    for (int k = 0; k < rowIndexes.size(); ++k) {
        const TextRow& row = rows[rowIndexes[k]];
        bool continues = false;
        if (k > 0) {
            const TextRow& previous = rows[rowIndexes[k - 1]];
            const float pitch = row.baseline - previous.baseline;
            bool rightOfFirst = true;
            for (int piece : row.lines)
                rightOfFirst = rightOfFirst && lines[piece].box.x0 > firstEdge - 1;
            continues = pitch < layoutTuning().lines.wrapPitch * row.size
                        && (rightOfFirst || (piecesUnder(lines, previous, row) && pitch < layoutTuning().lines.wrapShare * usualPitch)
                            || wrapsLabel(lines, previous, row, firstEdge, labelRight));
        }
        if (continues || carried) {
            tableRows.back() += row.lines;
        } else {
            tableRows.append(row.lines);
            tops.append(row.top);
        }
        // A label's first line alone, its next line close below it with the row's numbers: the
        // label wraps into that row. A line that went on from the row above is no label's first.
        const bool wentOn = continues || carried;
        carried = false;
        if (k + 1 < rowIndexes.size() && !wentOn) {
            const TextRow& next = rows[rowIndexes[k + 1]];
            carried = next.lines.size() > 1 && labelWrapsInto(lines, row, next, next.size, usualPitch);
        }
    }
    return tableRows;
}

// A cell's lines in reading order, the pieces of one baseline joined into one line.
QVector<TextLine> cellContent(QVector<TextLine> cellLines)
{
    QVector<TextLine> content;
    QVector<TextLine> sameBaseline;
    std::stable_sort(cellLines.begin(), cellLines.end(),
                     [](const TextLine& a, const TextLine& b) { return a.baseline < b.baseline || (a.baseline == b.baseline && a.box.x0 < b.box.x0); });
    for (const TextLine& line : cellLines) {
        if (!sameBaseline.isEmpty() && std::fabs(line.baseline - sameBaseline.back().baseline) > layoutTuning().lines.sameRow * line.size) {
            content.append(joinedPieces(sameBaseline));
            sameBaseline.clear();
        }
        sameBaseline.append(line);
    }
    if (!sameBaseline.isEmpty())
        content.append(joinedPieces(sameBaseline));
    return content;
}

// Which column and span each piece of table row r takes: adds the row's cells, its pieces marked taken.
void addRowCells(FoundTable& table, int r, const QVector<int>& pieces, const QVector<TextLine>& lines, const QVector<Span>& columns,
                 QVector<bool>& taken)
{
    QVector<QVector<TextLine>> cellLines(columns.size());
    QVector<int> spans(columns.size(), 1);
    for (int piece : pieces) {
        const QVector<int> hit = columnsOf(columns, lines[piece].box);
        const int column = hit.isEmpty() ? 0 : hit.front();
        cellLines[column].append(lines[piece]);
        spans[column] = std::max(spans[column], hit.isEmpty() ? 1 : hit.back() - hit.front() + 1);
        taken[piece] = true;
    }
    for (int c = 0; c < columns.size();) {
        FoundTable::Cell cell;
        cell.row = r;
        cell.column = c;
        cell.columnSpan = spans[c];
        const QVector<TextLine> content = cellContent(cellLines[c]);
        const fz_rect area = fz_make_rect(table.columns[c], table.rows[r], table.columns[c + cell.columnSpan], table.rows[r + 1]);
        cell.paragraphs = splitParagraphs(content, area, area);
        table.cells.append(cell);
        c += cell.columnSpan;
    }
}

// Which cells' paragraphs stand to the right: the numbers of a column mostly of numbers. The
// header's cells keep their alignment.
void alignNumberColumns(FoundTable& table, int columnCount, int headerRows)
{
    // Without rulings the cells' edges are not known: a column mostly of numbers stands to the
    // right (a statement's amounts), the rest to the left (an infobox's values, a year among them).
    QVector<int> numbers(columnCount, 0);
    QVector<int> filled(columnCount, 0);
    for (const FoundTable::Cell& cell : table.cells) {
        for (const LaidParagraph& paragraph : cell.paragraphs) {
            if (cell.row < headerRows)
                continue;
            ++filled[cell.column];
            numbers[cell.column] += isNumber(paragraph) ? 1 : 0;
        }
    }
    // Where the numbers of each column end: a heading over one column ending there stands to the
    // right with them (a year over its amounts).
    QVector<QVector<float>> ends(columnCount);
    for (const FoundTable::Cell& cell : table.cells) {
        for (const LaidParagraph& paragraph : cell.paragraphs) {
            if (cell.row >= headerRows && cell.columnSpan == 1 && isNumber(paragraph))
                ends[cell.column].append(paragraph.box.x1);
        }
    }
    for (FoundTable::Cell& cell : table.cells) {
        const bool numberColumn = numbers[cell.column] * 2 > filled[cell.column];
        if (cell.row >= headerRows) {
            for (LaidParagraph& paragraph : cell.paragraphs)
                paragraph.align = numberColumn && isNumber(paragraph) ? Align::Right : Align::Left;
            continue;
        }
        QVector<float>& end = ends[cell.column];
        if (!numberColumn || cell.columnSpan != 1 || end.isEmpty())
            continue;
        std::nth_element(end.begin(), end.begin() + end.size() / 2, end.end());
        for (LaidParagraph& paragraph : cell.paragraphs) {
            bool flush = true;
            for (const TextLine& line : paragraph.lines)
                flush = flush && std::fabs(line.box.x1 - end[end.size() / 2]) <= layoutTuning().lines.sameEdge;
            if (flush)
                paragraph.align = Align::Right;
        }
    }
}

// A header over a table's columns: cells of pieces, rows of their own above the body's.
struct HeaderCell
{
    CellPlace place;
    QVector<int> pieces;
};
struct Header
{
    QVector<HeaderCell> cells;
    QVector<float> tops; // each header row's top
};

// The header's cells: pieces over the same columns, one under the other within a wrapped line's
// pitch, are one cell; in each column the cells over it stand in rows from the top, a column's
// last cell reaching down to the body. False where two cells would take one place.
bool placeHeader(const QVector<TextLine>& lines, QVector<int> pieces, const QHash<int, std::pair<int, int>>& spans, int columnCount,
                 Header* header)
{
    std::stable_sort(pieces.begin(), pieces.end(), [&](int a, int b) { return lines[a].baseline < lines[b].baseline; });
    struct Group
    {
        int first;
        int last;
        QVector<int> pieces;
        float top;
    };
    QVector<Group> groups;
    for (int piece : pieces) {
        const std::pair<int, int> hit = spans.value(piece);
        Group* joined = nullptr;
        for (Group& group : groups) {
            const TextLine& last = lines[group.pieces.back()];
            if (group.first == hit.first && group.last == hit.second
                && lines[piece].baseline - last.baseline < layoutTuning().lines.wrapPitch * std::max(last.size, lines[piece].size))
                joined = &group;
        }
        if (joined)
            joined->pieces.append(piece);
        else
            groups.append({hit.first, hit.second, {piece}, lines[piece].box.y0});
    }
    // Each group's row: below every group over one of its columns that starts higher.
    const int count = groups.size();
    QVector<int> rowOf(count, 0);
    QVector<int> order(count);
    for (int g = 0; g < count; ++g)
        order[g] = g;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return groups[a].top < groups[b].top; });
    int rows = 0;
    for (int k = 0; k < count; ++k) {
        const Group& group = groups[order[k]];
        for (int j = 0; j < k; ++j) {
            const Group& above = groups[order[j]];
            if (above.first <= group.last && group.first <= above.last)
                rowOf[order[k]] = std::max(rowOf[order[k]], rowOf[order[j]] + 1);
        }
        rows = std::max(rows, rowOf[order[k]] + 1);
    }
    QVector<bool> placed(rows * columnCount, false);
    header->tops = QVector<float>(rows, 1e9f);
    for (int g = 0; g < count; ++g) {
        const Group& group = groups[g];
        bool lowest = true; // no group under it over its columns
        for (int j = 0; j < count; ++j) {
            if (j != g && rowOf[j] > rowOf[g] && groups[j].first <= group.last && group.first <= groups[j].last)
                lowest = false;
        }
        HeaderCell cell;
        cell.place.row = rowOf[g];
        cell.place.column = group.first;
        cell.place.columnSpan = group.last - group.first + 1;
        cell.place.rowSpan = lowest ? rows - rowOf[g] : 1;
        cell.pieces = group.pieces;
        for (int r = cell.place.row; r < cell.place.row + cell.place.rowSpan; ++r) {
            for (int c = group.first; c <= group.last; ++c) {
                if (placed[r * columnCount + c])
                    return false;
                placed[r * columnCount + c] = true;
            }
        }
        header->tops[rowOf[g]] = std::min(header->tops[rowOf[g]], group.top);
        header->cells.append(cell);
    }
    for (int r = 1; r < rows; ++r)
        header->tops[r] = std::max(header->tops[r], header->tops[r - 1] + 1);
    std::sort(header->cells.begin(), header->cells.end(), [](const HeaderCell& a, const HeaderCell& b) {
        return a.place.row < b.place.row || (a.place.row == b.place.row && a.place.column < b.place.column);
    });
    return true;
}

// The header over a table whose first row is rows[first]: the rows right above it (each within a
// blank row's gap of the next) of short pieces centred within the table's width, none taken,
// from the highest row of two pieces or more down (a title above stays out); a piece over one
// column widens it, a piece over several spans them. Empty where there is none or it cannot be
// placed.
Header headerAbove(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const QVector<bool>& taken, int first,
                   QVector<Span>& columns)
{
    const float left = columns.front().x0;
    const float right = columns.back().x1;
    QVector<int> above; // rows, bottom up
    float top = rows[first].top;
    for (int r = first - 1; r >= 0; --r) {
        const TextRow& row = rows[r];
        if (top - row.bottom > layoutTuning().textTables.mostRowGap * row.size)
            break;
        bool fits = true;
        for (int piece : row.lines) {
            const TextLine& line = lines[piece];
            fits = fits && !taken[piece] && wordCount(line) <= layoutTuning().textTables.mostLabelWords && middleX(line.box) >= left - line.size
                   && middleX(line.box) <= right + line.size;
        }
        if (!fits)
            break;
        above.append(r);
        top = row.top;
    }
    // A row of one piece at the top is a title, unless the piece is a column's heading whose
    // first line goes on in the row below (headings of one, two and three lines centred in one
    // row); a title stands across the columns.
    const auto goesOn = [&](int r) {
        const TextLine& line = lines[rows[r].lines.front()];
        if (columnsOf(columns, line.box).size() > 1)
            return false;
        for (int below : above) {
            for (int piece : rows[below].lines) {
                const float pitch = lines[piece].baseline - line.baseline;
                if (pitch > 0 && pitch < layoutTuning().lines.wrapPitch * line.size && overlapX(line.box, lines[piece].box))
                    return true;
            }
        }
        return false;
    };
    while (!above.isEmpty() && rows[above.back()].lines.size() < 2 && !goesOn(above.back()))
        above.removeLast();
    Header header;
    if (above.isEmpty())
        return header;
    // The rows nearest the body first: their pieces over one column widen it, so that a piece
    // above them finds the columns it stands over; a piece centred over the gutter between two
    // columns (a year over its numbers and shares) spans both.
    QVector<int> pieces;
    for (int r : above)
        pieces += rows[r].lines;
    QVector<Span> widened = columns;
    QHash<int, std::pair<int, int>> spans;
    for (int piece : pieces) {
        const fz_rect box = lines[piece].box;
        const float middle = middleX(box);
        const float em = lines[piece].size;
        int nearest = -1; // the column nearest a piece in a gutter (a heading centred in its cell)
        float nearestGap = 1e9f;
        for (int c = 0; c < widened.size(); ++c) {
            const float gap = std::max(widened[c].x0 - middle, middle - widened[c].x1);
            if (gap < nearestGap) {
                nearest = c;
                nearestGap = gap;
            }
            if (c + 1 == widened.size() || middle <= widened[c].x1 || middle >= widened[c + 1].x0 || box.x0 >= widened[c + 1].x0
                || box.x1 <= widened[c].x1)
                continue;
            const float gutterMiddle = (widened[c].x1 + widened[c + 1].x0) / 2;
            const float bothMiddle = (widened[c].x0 + widened[c + 1].x1) / 2;
            if (std::fabs(middle - gutterMiddle) <= em || std::fabs(middle - bothMiddle) <= em)
                spans.insert(piece, {c, c + 1});
        }
        QVector<int> hit = columnsOf(widened, box);
        if (hit.isEmpty() && !spans.contains(piece) && nearest >= 0)
            hit = {nearest};
        if (hit.isEmpty() && !spans.contains(piece))
            return Header();
        if (spans.contains(piece) || hit.size() > 1) {
            if (!spans.contains(piece))
                spans.insert(piece, {hit.front(), hit.back()});
            continue;
        }
        const Span grown{std::min(widened[hit.front()].x0, box.x0), std::max(widened[hit.front()].x1, box.x1)};
        bool apart = true;
        for (int c = 0; c < widened.size(); ++c)
            apart = apart && (c == hit.front() || std::min(widened[c].x1, grown.x1) <= std::max(widened[c].x0, grown.x0));
        if (apart)
            widened[hit.front()] = grown;
        spans.insert(piece, {hit.front(), hit.front()});
    }
    if (!placeHeader(lines, pieces, spans, widened.size(), &header))
        return Header();
    columns = widened;
    return header;
}

// Builds the table of the header and the rows given (top to bottom) over the columns, its
// pieces' lines marked taken.
FoundTable buildTable(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const Header& header, const QVector<int>& rowIndexes,
                      const QVector<Span>& columns, QVector<bool>& taken)
{
    FoundTable table;
    table.ruled = false;
    // Column edges halfway across each gutter.
    table.columns.append(columns.front().x0);
    for (int c = 1; c < columns.size(); ++c)
        table.columns.append((columns[c - 1].x1 + columns[c].x0) / 2);
    table.columns.append(columns.back().x1);
    QVector<float> tops = header.tops;
    const QVector<QVector<int>> tableRows = joinWrappedRows(lines, rows, rowIndexes, table.columns[1], columns.front().x1, tops);
    table.rows = tops;
    table.rows.append(rows[rowIndexes.back()].bottom);
    const int headerRows = header.tops.size();
    for (const HeaderCell& cell : header.cells) {
        QVector<TextLine> cellLines;
        for (int piece : cell.pieces) {
            cellLines.append(lines[piece]);
            taken[piece] = true;
        }
        FoundTable::Cell found;
        static_cast<CellPlace&>(found) = cell.place;
        const fz_rect area = fz_make_rect(table.columns[cell.place.column], table.rows[cell.place.row],
                                          table.columns[cell.place.column + cell.place.columnSpan],
                                          table.rows[cell.place.row + cell.place.rowSpan]);
        found.paragraphs = splitParagraphs(cellContent(cellLines), area, area);
        table.cells.append(found);
    }
    for (int r = 0; r < tableRows.size(); ++r)
        addRowCells(table, headerRows + r, tableRows[r], lines, columns, taken);
    alignNumberColumns(table, columns.size(), headerRows);
    table.box = fz_make_rect(table.columns.front(), table.rows.front(), table.columns.back(), table.rows.back());
    return table;
}

// The rows of pieces, top to bottom, each left to right; running text stays out.
QVector<TextRow> rowsOf(const QVector<TextLine>& lines, const QVector<bool>& running)
{
    QVector<int> which;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].vertical && !lines[i].glyphs.isEmpty() && !running[i])
            which.append(i);
    }
    return textRows(lines, which);
}

// Rows from `start` down that keep to the columns of its pieces.
struct Candidate
{
    QVector<Span> columns;
    QVector<int> rows; // the rows it takes, top to bottom
};

// Whether a line of running text lies across the columns between two rows (or in the second):
// a paragraph between two rows ends the table above it.
bool runningTextBetween(const QVector<fz_rect>& running, const QVector<Span>& columns, float from, float to)
{
    for (const fz_rect& box : running) {
        if (box.y1 > from && box.y0 < to && box.x1 > columns.front().x0 && box.x0 < columns.back().x1)
            return true;
    }
    return false;
}

// The columns the pieces of the rows given make, rows of two pieces or more.
QVector<Span> columnsOfRows(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const QVector<int>& which)
{
    QVector<Span> columns;
    for (int r : which) {
        if (rows[r].lines.size() < 2)
            continue;
        for (int piece : rows[r].lines)
            addToColumns(columns, lines[piece].box);
    }
    return columns;
}

// Whether the row keeps to the columns, grown by its pieces: a line alone within them is a
// section's label, a spanning heading or a wrapped line when short or within one column.
bool keepsTo(const QVector<TextLine>& lines, const TextRow& row, QVector<Span>& columns)
{
    if (row.lines.size() == 1) {
        const TextLine& line = lines[row.lines.front()];
        return wordCount(line) <= layoutTuning().textTables.mostLabelWords || columnsOf(columns, line.box).size() == 1;
    }
    bool fits = true;
    for (int piece : row.lines)
        fits = fits && addToColumns(columns, lines[piece].box);
    // Two entries of words in one column are two columns a line above ran together (a label and
    // its value under a title across both); numbers under a heading over several columns of
    // numbers, or a sign before its number ("$   71.15"), are none.
    QVector<bool> held(columns.size(), false);
    for (int piece : row.lines) {
        const QVector<int> hit = columnsOf(columns, lines[piece].box);
        const QVector<Glyph>& glyphs = lines[piece].glyphs;
        const bool words = std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& glyph) { return QChar::isLetter(glyph.c); });
        if (fits && words && hit.size() == 1) {
            fits = !held[hit.front()];
            held[hit.front()] = true;
        }
    }
    return fits;
}

Candidate growTable(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const QVector<fz_rect>& running, int start)
{
    Candidate candidate;
    QVector<int> beside; // rows of one line left beside the columns so far
    for (int piece : rows[start].lines)
        addToColumns(candidate.columns, lines[piece].box);
    candidate.rows.append(start);
    int lastMulti = 0; // in candidate.rows
    int fullest = rows[start].lines.size();
    float bottom = rows[start].bottom;
    for (int r = start + 1; r < rows.size(); ++r) {
        const TextRow& row = rows[r];
        if (row.top - bottom > layoutTuning().textTables.mostRowGap * row.size || runningTextBetween(running, candidate.columns, bottom, row.bottom))
            break;
        // A line beside the table (a heading of the text it stands in) is not its row, unless
        // the rows below bring the column it stands in (a section's label over the first rows).
        if (row.lines.size() == 1) {
            const TextLine& line = lines[row.lines.front()];
            if (line.box.x1 <= candidate.columns.front().x0 || line.box.x0 >= candidate.columns.back().x1) {
                beside.append(r);
                continue;
            }
        }
        QVector<Span> grown = candidate.columns;
        bool fits = keepsTo(lines, row, grown);
        // The rows at the top with fewer pieces than the fullest (a title and its unit over the
        // gutters) give no columns to the rows below: a row that keeps to the columns of the rest
        // leaves them above the table.
        QVector<int> rest = candidate.rows;
        while (!fits && rest.size() > 1 && rows[rest.front()].lines.size() < fullest) {
            rest.removeFirst();
            grown = columnsOfRows(lines, rows, rest);
            fits = !grown.isEmpty() && keepsTo(lines, row, grown);
        }
        if (!fits)
            break;
        lastMulti -= candidate.rows.size() - rest.size();
        candidate.rows = rest;
        candidate.columns = grown;
        candidate.rows.append(r);
        bottom = row.bottom;
        fullest = std::max(fullest, int(row.lines.size()));
        if (row.lines.size() >= 2)
            lastMulti = candidate.rows.size() - 1;
    }
    // A table ends with a row of its columns, or the rest of that row's label wrapped under it.
    int last = std::max(lastMulti, 0);
    if (candidate.columns.size() >= 2) {
        const float firstEdge = (candidate.columns[0].x1 + candidate.columns[1].x0) / 2;
        while (last + 1 < candidate.rows.size()
               && wrapsLabel(lines, rows[candidate.rows[last]], rows[candidate.rows[last + 1]], firstEdge, candidate.columns.front().x1))
            ++last;
    }
    candidate.rows.resize(last + 1);
    for (int r : beside) {
        const TextLine& line = lines[rows[r].lines.front()];
        if (r > candidate.rows.front() && r < candidate.rows.back() && columnsOf(candidate.columns, line.box).size() == 1)
            candidate.rows.insert(std::lower_bound(candidate.rows.begin(), candidate.rows.end(), r), r);
    }
    return candidate;
}

// The pieces of each column of the candidate (a piece across columns in none).
QVector<QVector<int>> columnPieces(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const Candidate& candidate)
{
    QVector<QVector<int>> pieces(candidate.columns.size());
    for (int r : candidate.rows) {
        for (int piece : rows[r].lines) {
            const QVector<int> hit = columnsOf(candidate.columns, lines[piece].box);
            if (hit.size() == 1)
                pieces[hit.front()].append(piece);
        }
    }
    return pieces;
}

// The candidate without the rows a table below took into its header, its columns those of the
// rows left.
Candidate withoutTaken(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const Candidate& candidate, const QVector<bool>& taken)
{
    Candidate left;
    for (int r : candidate.rows) {
        bool free = true;
        for (int piece : rows[r].lines)
            free = free && !taken[piece];
        if (free)
            left.rows.append(r);
    }
    if (left.rows.size() == candidate.rows.size())
        return candidate;
    left.columns = columnsOfRows(lines, rows, left.rows);
    return left;
}

// The candidate's body, with the columns of its rows: the rows from the first that is no header
// row. A header row stands above the fullest row with fewer pieces (labels spanning columns) and
// labels columns, not a row: it has no entry in the first column, the column of the rows' labels
// (years over a statement's numbers), or no number over a body of numbers (the columns' titles,
// not a section's label alone).
Candidate bodyOf(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const Candidate& candidate)
{
    int most = 0;
    bool numbersBelow = false;
    for (int r : candidate.rows) {
        most = std::max(most, int(rows[r].lines.size()));
        for (int piece : rows[r].lines)
            numbersBelow = numbersBelow || numbersOnly(lines[piece].glyphs);
    }
    const Span first = candidate.columns.front();
    int start = 0;
    for (; start < candidate.rows.size(); ++start) {
        const TextRow& row = rows[candidate.rows[start]];
        bool labelled = false;
        bool numbers = false;
        for (int piece : row.lines) {
            labelled = labelled || columnsOf({first}, lines[piece].box).size() == 1;
            numbers = numbers || numbersOnly(lines[piece].glyphs);
        }
        // A label alone in the first column over a row of the body heads a section of the body
        // (a statement's "Cash flows from operating activities"), not the columns.
        bool headsBody = false;
        if (labelled && row.lines.size() == 1 && start + 1 < candidate.rows.size()) {
            const TextRow& next = rows[candidate.rows[start + 1]];
            for (int piece : next.lines)
                headsBody = headsBody || (next.lines.size() > 1 && numbersOnly(lines[piece].glyphs) && columnsOf({first}, lines[next.lines.front()].box).size() == 1);
        }
        if (row.lines.size() >= most || (labelled && (numbers || !numbersBelow || headsBody)))
            break;
    }
    if (start == 0 || start == candidate.rows.size())
        return candidate;
    Candidate body;
    body.rows = candidate.rows.mid(start);
    body.columns = columnsOfRows(lines, rows, body.rows);
    return body;
}

enum class Kind {
    Table,
    NoTable,    // lines that only line up: left as they are
    LinesOfOne, // a table of contents or display equations: each row is one line
};

Kind kindOf(const QVector<TextLine>& lines, const QVector<TextRow>& rows, const Candidate& candidate)
{
    int multiRows = 0;
    for (int r : candidate.rows)
        multiRows += rows[r].lines.size() >= 2 ? 1 : 0;
    if (multiRows < layoutTuning().textTables.leastRows || candidate.columns.size() < 2)
        return Kind::NoTable;
    const QVector<QVector<int>> pieces = columnPieces(lines, rows, candidate);
    // A table of contents: rows whose leader leads a title to its page number. Leaders that
    // lead labels to numbers in several columns only fill the labels' cells.
    int contents = 0;
    for (int r : candidate.rows) {
        QVector<const TextLine*> row;
        for (int piece : rows[r].lines)
            row.append(&lines[piece]);
        contents += isContentsRow(row) ? 1 : 0;
    }
    if (contents >= layoutTuning().textTables.leastRows)
        return Kind::LinesOfOne;
    // A column of numbers in brackets at the right: display equations.
    static const QRegularExpression equationNumber(QStringLiteral("^\\(\\d+(\\.\\d+)*[a-z]?\\)$"));
    bool numbered = !pieces.back().isEmpty();
    for (int piece : pieces.back())
        numbered = numbered && equationNumber.match(lines[piece].text()).hasMatch();
    if (numbered)
        return Kind::LinesOfOne;
    // Running text in columns: every column holds sentences. Lists side by side: a column of
    // bullets.
    bool prose = true;
    for (const QVector<int>& column : pieces) {
        int words = 0;
        int bullets = 0;
        for (int piece : column) {
            words += wordCount(lines[piece]);
            bullets += startsWithBullet(lines[piece]) ? 1 : 0;
        }
        prose = prose && !column.isEmpty() && words >= layoutTuning().lines.proseWords * column.size();
        if (!column.isEmpty() && 2 * bullets >= column.size())
            return Kind::NoTable;
    }
    return prose ? Kind::NoTable : Kind::Table;
}

} // namespace

QVector<FoundTable> findTextTables(QVector<TextLine>& lines)
{
    const QVector<TextLine> given = lines;
    const QVector<int> origins = partEntries(lines);
    const QVector<bool> running = runningTextLines(lines);
    QVector<fz_rect> runningBoxes;
    for (int i = 0; i < lines.size(); ++i) {
        if (running[i])
            runningBoxes.append(lines[i].box);
    }
    const QVector<TextRow> rows = rowsOf(lines, running);
    QVector<FoundTable> tables;
    QVector<bool> taken(lines.size(), false);
    QVector<TextLine> joined;
    QVector<Candidate> found;
    int start = 0;
    while (start < rows.size()) {
        if (rows[start].lines.size() < 2) {
            ++start;
            continue;
        }
        const Candidate candidate = growTable(lines, rows, runningBoxes, start);
        switch (kindOf(lines, rows, candidate)) {
        case Kind::Table:
            found.append(candidate);
            break;
        case Kind::LinesOfOne:
            for (int r : candidate.rows) {
                QVector<TextLine> pieces;
                for (int piece : rows[r].lines) {
                    pieces.append(lines[piece]);
                    taken[piece] = true;
                }
                joined.append(joinedPieces(pieces));
                joined.back().alone = true;
            }
            break;
        case Kind::NoTable:
            break;
        }
        start = candidate.rows.back() + 1;
    }
    // From the bottom up: a table's header may be rows that lined up as a table of their own.
    for (int k = found.size() - 1; k >= 0; --k) {
        Candidate candidate = withoutTaken(lines, rows, found[k], taken);
        if (kindOf(lines, rows, candidate) != Kind::Table)
            continue;
        const Candidate body = bodyOf(lines, rows, candidate);
        QVector<Span> columns = body.columns;
        const Header header = headerAbove(lines, rows, taken, body.rows.front(), columns);
        if (header.cells.isEmpty())
            tables.prepend(buildTable(lines, rows, header, candidate.rows, candidate.columns, taken));
        else
            tables.prepend(buildTable(lines, rows, header, body.rows, columns, taken));
    }
    // A line parted into its entries stays whole where no table took a piece of it.
    QVector<bool> pieceTaken(given.size(), false);
    for (int i = 0; i < lines.size(); ++i)
        pieceTaken[origins[i]] = pieceTaken[origins[i]] || taken[i];
    QVector<TextLine> kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (pieceTaken[origins[i]])
            kept += taken[i] ? QVector<TextLine>() : QVector<TextLine>{lines[i]};
        else if (i == 0 || origins[i - 1] != origins[i])
            kept.append(given[origins[i]]);
    }
    lines = kept + joined;
    return tables;
}

} // namespace p2w
