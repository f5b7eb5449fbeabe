// The columns and rows that the text inside a ruled table's cells shows where no ruling draws them:
// a table ruled only around its body and under its header (a paper's table, a statement's numbers
// under one frame, a frame ruled between its rows only) holds its columns of numbers and its rows
// in one ruled cell each. A cell's columns come from the steady gutters of its column's text (a
// title or notes across the frame aside), numbers read as one piece parted at them, and so are
// heads set close over two columns; its rows are its rows of numbers, a label wrapped over lines or
// filled with a leader in its row, the lines above them its header, so that a cell of several lines
// of one entry stays one cell; a cell spanning rows with one entry in each row (a form's numbered
// lines) is a cell in each row, and a group head over its columns' heads in one cell spans the
// columns above them.

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/Numbers.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "platform/pdf2word/engine/layout/TextGutters.h"
#include "platform/pdf2word/engine/layout/TextRows.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

QVector<TextLine> linesOf(const FoundTable::Cell& cell)
{
    QVector<TextLine> lines;
    for (const LaidParagraph& paragraph : cell.paragraphs)
        lines += paragraph.lines;
    std::stable_sort(lines.begin(), lines.end(), readBefore);
    return lines;
}

QVector<int> allOf(const QVector<TextLine>& lines)
{
    QVector<int> which(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        which[i] = i;
    return which;
}

fz_rect areaOf(const FoundTable& table, const CellPlace& place)
{
    return fz_make_rect(table.columns[place.column], table.rows[place.row], table.columns[place.column + place.columnSpan],
                        table.rows[place.row + place.rowSpan]);
}

// A cell at place holding lines, laid out in its area, with the shading of the cell it came from.
FoundTable::Cell cellOf(const FoundTable& table, const CellPlace& place, const QVector<TextLine>& lines, int shading)
{
    FoundTable::Cell cell;
    static_cast<CellPlace&>(cell) = place;
    cell.shading = shading;
    const fz_rect area = areaOf(table, place);
    cell.paragraphs = splitParagraphsInBox(lines, area, area, area);
    return cell;
}

int edgeIndex(const QVector<float>& edges, float edge)
{
    return int(std::lower_bound(edges.begin(), edges.end(), edge - 0.01f) - edges.begin());
}

// The gaps between a line's words: for each glyph that starts a word after the first, the room
// between it and the last glyph before its spaces.
QVector<float> wordGaps(const TextLine& line)
{
    QVector<float> gaps(line.glyphs.size(), -1);
    const Glyph* previous = nullptr;
    bool spaced = false;
    for (int i = 0; i < line.glyphs.size(); ++i) {
        const Glyph& glyph = line.glyphs[i];
        if (glyph.isSpace()) {
            spaced = previous != nullptr;
            continue;
        }
        if (spaced)
            gaps[i] = glyph.box.x0 - previous->box.x1;
        previous = &glyph;
        spaced = false;
    }
    return gaps;
}

// Where the word a glyph is in starts and ends.
std::pair<float, float> wordAround(const TextLine& line, int glyph)
{
    int first = glyph;
    while (first > 0 && !line.glyphs[first - 1].isSpace())
        --first;
    int last = glyph;
    while (last + 1 < line.glyphs.size() && !line.glyphs[last + 1].isSpace())
        ++last;
    return {line.glyphs[first].box.x0, line.glyphs[last].box.x1};
}

// The line parted where an edge passes between two of its words, when it holds only numbers
// (two columns' numbers read as one piece); else the line. A line of two columns' heads set close
// is parted too: at a gap well wider than a space and than any other gap between its words, an
// edge passing through it or through a word beside it (heads centred over numbers set right).
QVector<TextLine> entriesApart(const TextLine& line, const QVector<float>& edges)
{
    const bool numbers = numbersOnly(line.glyphs);
    const QVector<float> gaps = wordGaps(line);
    QVector<int> at; // the glyphs that start a part
    for (int i = 0; i < line.glyphs.size(); ++i) {
        if (gaps[i] < 0)
            continue;
        const float start = line.glyphs[i].box.x0;
        if (numbers) {
            if (hasEdgeIn(edges, start - gaps[i] - 0.01f, start))
                at.append(i);
            continue;
        }
        float widestOther = layoutTuning().textInCells.space * line.size;
        for (int k = 0; k < gaps.size(); ++k) {
            if (k != i)
                widestOther = std::max(widestOther, gaps[k]);
        }
        int before = i - 1;
        while (before > 0 && line.glyphs[before].isSpace())
            --before;
        if (gaps[i] > layoutTuning().textInCells.headsGap * widestOther
            && hasEdgeIn(edges, wordAround(line, before).first, wordAround(line, i).second))
            at.append(i);
    }
    if (at.isEmpty())
        return {line};
    QVector<TextLine> parts;
    at.append(line.glyphs.size());
    int from = 0;
    for (int end : at) {
        TextLine part = line;
        part.glyphs = line.glyphs.mid(from, end - from);
        while (!part.glyphs.isEmpty() && part.glyphs.back().isSpace())
            part.glyphs.removeLast();
        part.measure();
        parts.append(part);
        from = end;
    }
    return parts;
}

// The grid row of the cell's rows a line stands in.
int gridRowOf(const FoundTable& table, const CellPlace& cell, const TextLine& line)
{
    const float middle = (line.box.y0 + line.box.y1) / 2;
    int row = cell.row;
    while (row + 1 < cell.row + cell.rowSpan && middle >= table.rows[row + 1])
        ++row;
    return row;
}

// A line of a cell among new columns: the first and last of them it reaches well into.
struct PlacedLine
{
    TextLine line;
    int from;
    int to;
};

// The cell, over the new columns first to first + columnSpan of place, holding lines. Where the
// lines across those columns stand in grid rows above all the others (a group head over its
// columns' heads, in a cell spanning both rows), they are a cell of their own across the columns
// and the others a cell in each column below it.
void placeGroup(const FoundTable& table, const FoundTable::Cell& cell, CellPlace place, const QVector<PlacedLine>& lines,
                QVector<FoundTable::Cell>& cells)
{
    int acrossBottom = -1;
    int singlesTop = cell.row + cell.rowSpan;
    for (const PlacedLine& placed : lines) {
        const int row = gridRowOf(table, cell, placed.line);
        if (placed.to > placed.from)
            acrossBottom = std::max(acrossBottom, row);
        else
            singlesTop = std::min(singlesTop, row);
    }
    QVector<TextLine> content;
    if (place.columnSpan == 1 || acrossBottom < 0 || singlesTop >= cell.row + cell.rowSpan || singlesTop <= acrossBottom) {
        for (const PlacedLine& placed : lines)
            content.append(placed.line);
        std::stable_sort(content.begin(), content.end(), readBefore);
        cells.append(cellOf(table, place, content, cell.shading));
        return;
    }
    CellPlace head = place;
    head.rowSpan = acrossBottom - cell.row + 1;
    for (const PlacedLine& placed : lines) {
        if (placed.to > placed.from)
            content.append(placed.line);
    }
    std::stable_sort(content.begin(), content.end(), readBefore);
    cells.append(cellOf(table, head, content, cell.shading));
    for (int c = place.column; c < place.column + place.columnSpan; ++c) {
        CellPlace below = place;
        below.column = c;
        below.columnSpan = 1;
        below.row = acrossBottom + 1;
        below.rowSpan = cell.row + cell.rowSpan - below.row;
        content.clear();
        for (const PlacedLine& placed : lines) {
            if (placed.to == placed.from && placed.from == c)
                content.append(placed.line);
        }
        std::stable_sort(content.begin(), content.end(), readBefore);
        cells.append(cellOf(table, below, content, cell.shading));
    }
}

// The cell's lines among the new columns from first to last (exclusive): each line in the columns
// it reaches well into; columns a line reaches across are one spanning cell, the others a cell
// each.
void splitAcross(const FoundTable& table, const FoundTable::Cell& cell, int first, int last, QVector<FoundTable::Cell>& cells)
{
    QVector<TextLine> lines;
    for (const TextLine& line : linesOf(cell))
        lines += entriesApart(line, table.columns.mid(first + 1, last - first - 1));
    const int count = last - first;
    QVector<int> joinedToNext(count, 0);
    QVector<QVector<PlacedLine>> parts(count);
    for (const TextLine& line : lines) {
        int from = -1;
        int to = -1;
        for (int k = 0; k < count; ++k) {
            const float shared = std::min(line.box.x1, table.columns[first + k + 1]) - std::max(line.box.x0, table.columns[first + k]);
            if (shared > layoutTuning().textInCells.leastShare * line.size || (shared > 0 && shared >= layoutTuning().textInCells.lineShare * width(line.box))) {
                from = from < 0 ? k : from;
                to = k;
            }
        }
        if (from < 0)
            from = to = 0;
        for (int k = from; k < to; ++k)
            joinedToNext[k] = 1;
        parts[from].append({line, first + from, first + to});
    }
    for (int k = 0; k < count;) {
        CellPlace place = cell;
        place.column = first + k;
        place.columnSpan = 1;
        QVector<PlacedLine> content = parts[k];
        while (k + place.columnSpan < count && joinedToNext[k + place.columnSpan - 1]) {
            content += parts[k + place.columnSpan];
            ++place.columnSpan;
        }
        placeGroup(table, cell, place, content, cells);
        k += place.columnSpan;
    }
}

// A cell spanning columns (a ruling missing under the header) whose text keeps to them, two or
// more of them holding text and none reached across, is a cell in each.
void splitSpans(FoundTable& table)
{
    QVector<FoundTable::Cell> cells;
    for (const FoundTable::Cell& cell : table.cells) {
        if (cell.columnSpan == 1) {
            cells.append(cell);
            continue;
        }
        QVector<FoundTable::Cell> parts;
        splitAcross(table, cell, cell.column, cell.column + cell.columnSpan, parts);
        int holding = 0;
        for (const FoundTable::Cell& part : parts)
            holding += part.paragraphs.isEmpty() ? 0 : 1;
        if (holding >= 2)
            cells += parts;
        else
            cells.append(cell);
    }
    table.cells = cells;
}

// Whether a line was broken by a line breaker: the next line's first word and a space would not
// have fitted in the room it left up to its cell's edge.
bool wrapped(const TextLine& line, const TextLine& next, const fz_rect& area)
{
    // A leader fills the line up to its numbers: it ends its entry.
    if (leaderEnd(line) == line.glyphs.size())
        return false;
    // The room left at the line's end, and in the whole cell: a short entry set flush right
    // (a number) leaves no room at its end but much in its cell.
    const float needed = firstWordWidth(next) + layoutTuning().textInCells.space * line.size;
    const float room = line.rtl ? line.box.x0 - area.x0 : area.x1 - line.box.x1;
    const float cellRoom = width(area) - width(line.box) - 2 * layoutTuning().gutters.cellPadding * line.size;
    return room < needed && cellRoom < needed;
}

// Whether the line stands on the baseline of text in another cell of grid row `row` that spans
// that row alone: it is that row's entry.
bool onRowsBaseline(const FoundTable& table, int self, int row, const TextLine& line)
{
    for (int i = 0; i < table.cells.size(); ++i) {
        const FoundTable::Cell& cell = table.cells[i];
        if (i == self || cell.row != row || cell.rowSpan != 1)
            continue;
        for (const LaidParagraph& paragraph : cell.paragraphs) {
            for (const TextLine& other : paragraph.lines) {
                if (std::fabs(other.baseline - line.baseline) <= layoutTuning().lines.sameRow * std::max(line.size, other.size))
                    return true;
            }
        }
    }
    return false;
}

// A cell spanning rows (a form's descriptions of its numbered lines, ruled only around their
// group) whose every line stands on the baseline of another cell's text in one of those rows,
// two rows or more holding lines, is a cell in each row.
void splitRowSpans(FoundTable& table)
{
    QVector<FoundTable::Cell> cells;
    for (int i = 0; i < table.cells.size(); ++i) {
        const FoundTable::Cell& cell = table.cells[i];
        const QVector<TextLine> lines = linesOf(cell);
        QVector<QVector<TextLine>> parts(cell.rowSpan);
        bool keeps = cell.rowSpan > 1 && lines.size() >= 2;
        const fz_rect area = areaOf(table, cell);
        int lastRow = -1;
        for (int k = 0; k < lines.size() && keeps; ++k) {
            const TextLine& line = lines[k];
            const float middle = (line.box.y0 + line.box.y1) / 2;
            int row = cell.row;
            while (row + 1 < cell.row + cell.rowSpan && middle >= table.rows[row + 1])
                ++row;
            // Each line within one row, none wrapped from a line of another row.
            const bool inside = line.box.y0 >= table.rows[row] - 1 && line.box.y1 <= table.rows[row + 1] + 1
                                && (k == 0 || row == lastRow || !wrapped(lines[k - 1], line, area));
            keeps = onRowsBaseline(table, i, row, line) || inside;
            parts[row - cell.row].append(line);
            lastRow = row;
        }
        int holding = 0;
        for (const QVector<TextLine>& part : parts)
            holding += part.isEmpty() ? 0 : 1;
        if (!keeps || holding < 2) {
            cells.append(cell);
            continue;
        }
        for (int k = 0; k < cell.rowSpan; ++k) {
            CellPlace place = cell;
            place.row = cell.row + k;
            place.rowSpan = 1;
            cells.append(cellOf(table, place, parts[k], cell.shading));
        }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const FoundTable::Cell& a, const FoundTable::Cell& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
    table.cells = cells;
}

// Whether the grid row's text stands in rows of one piece each (a title or notes set inside the
// table's frame): it runs across the columns and shows none.
bool oneRunAcross(const FoundTable& table, int row)
{
    QVector<TextLine> lines;
    for (const FoundTable::Cell& cell : table.cells) {
        if (cell.row == row && cell.rowSpan == 1)
            lines += linesOf(cell);
    }
    for (const TextRow& textRow : textRows(lines, allOf(lines))) {
        if (textRow.lines.size() > 1)
            return false;
    }
    return true;
}

// New columns in the gutters of each column's text, its cells that span no other column, but for
// rows of a title or notes.
void splitColumns(FoundTable& table)
{
    QVector<bool> across(table.rows.size() - 1);
    for (int r = 0; r < across.size(); ++r)
        across[r] = oneRunAcross(table, r);
    QVector<float> columns = table.columns;
    for (int c = 0; c + 1 < table.columns.size(); ++c) {
        QVector<TextLine> lines;
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.column == c && cell.columnSpan == 1 && !(cell.rowSpan == 1 && across[cell.row]))
                lines += linesOf(cell);
        }
        if (lines.size() < 2)
            continue;
        const fz_rect region = fz_make_rect(table.columns[c], table.rows.front(), table.columns[c + 1], table.rows.back());
        columns += gutterEdges(lines, textRows(lines, allOf(lines)), region, {table.columns[c], table.columns[c + 1]});
    }
    if (columns.size() == table.columns.size())
        return;
    std::sort(columns.begin(), columns.end());
    QVector<FoundTable::Cell> cells;
    const FoundTable old = table;
    table.columns = columns;
    for (const FoundTable::Cell& cell : old.cells) {
        const int first = edgeIndex(columns, old.columns[cell.column]);
        const int last = edgeIndex(columns, old.columns[cell.column + cell.columnSpan]);
        if (last - first == cell.columnSpan) {
            FoundTable::Cell moved = cell;
            moved.column = first;
            cells.append(moved);
            continue;
        }
        splitAcross(table, cell, first, last, cells);
    }
    table.cells = cells;
}

// A grid row's text: each line with its cell and that cell's area.
struct RowText
{
    QVector<TextLine> lines;
    QVector<int> cellOf;
    QVector<fz_rect> areas;
};

// The text of grid row `row`; false where a cell spans other rows too, or holds lines of two
// sizes (a caption over its entry, as a form's boxes hold them): the row stays one.
bool rowTextOf(const FoundTable& table, int row, RowText* text)
{
    for (int i = 0; i < table.cells.size(); ++i) {
        const FoundTable::Cell& cell = table.cells[i];
        if (cell.row > row || cell.row + cell.rowSpan <= row)
            continue;
        if (cell.rowSpan > 1)
            return false;
        const QVector<TextLine> content = linesOf(cell);
        for (int k = 0; k + 1 < content.size(); ++k) {
            if (std::fabs(content[k].size - content[k + 1].size) > layoutTuning().paragraphs.sizeChange * std::max(content[k].size, content[k + 1].size))
                return false;
        }
        text->lines += content;
        text->cellOf += QVector<int>(content.size(), i);
        text->areas += QVector<fz_rect>(content.size(), areaOf(table, cell));
    }
    return true;
}

// The entries of a grid row's text, one per row of text: a row each of whose lines was wrapped
// from a line of its cell in the row above joins that row; a line alone in its cell that wraps
// into the row below (a label over two lines, its numbers beside the last) joins the row below.
// For each entry, the cells it holds text in and those it holds a number in.
QVector<TextRow> entriesOf(const RowText& text, QVector<QVector<int>>* cells, QVector<QVector<int>>* numbers)
{
    const QVector<TextRow> rows = textRows(text.lines, allOf(text.lines));
    QVector<int> rowOfLine(text.lines.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int i : rows[r].lines)
            rowOfLine[i] = r;
    }
    // The line of the same cell in the text row next to the line's (step -1 above, 1 below), or -1.
    const auto neighbour = [&](int line, int step) {
        for (int j = line + step; j >= 0 && j < text.lines.size() && text.cellOf[j] == text.cellOf[line]; j += step) {
            if (rowOfLine[j] != rowOfLine[line])
                return rowOfLine[j] == rowOfLine[line] + step ? j : -1;
        }
        return -1;
    };
    QVector<TextRow> entries;
    bool carried = false; // the row before wraps into this one
    for (int r = 0; r < rows.size(); ++r) {
        bool continues = r > 0;
        QVector<int> inCells;
        QVector<int> withNumbers;
        for (int i : rows[r].lines) {
            const int above = neighbour(i, -1);
            continues = continues && above >= 0 && wrapped(text.lines[above], text.lines[i], text.areas[i]);
            if (!inCells.contains(text.cellOf[i]))
                inCells.append(text.cellOf[i]);
            if (isNumber(text.lines[i].glyphs) && !withNumbers.contains(text.cellOf[i]))
                withNumbers.append(text.cellOf[i]);
        }
        if (continues || carried) {
            entries.back().lines += rows[r].lines;
            entries.back().bottom = std::max(entries.back().bottom, rows[r].bottom);
            for (int cell : inCells)
                (*cells).back() += (*cells).back().contains(cell) ? QVector<int>() : QVector<int>{cell};
            (*numbers).back() += withNumbers;
        } else {
            entries.append(rows[r]);
            cells->append(inCells);
            numbers->append(withNumbers);
        }
        carried = !continues && r + 1 < rows.size() && labelWrapsInto(rows[r], inCells.size(), [&](int i) {
            const int below = neighbour(i, 1);
            return below >= 0 && wrapped(text.lines[i], text.lines[below], text.areas[i]);
        });
    }
    return entries;
}

// The rows a grid row holds as rows of their own (a body ruled only around it): its entries, when
// two of them or more hold numbers in two cells or more, each entry from the first of them on
// holding text in half the cells that hold text at least (fewer are an entry's wrapped lines).
// What stands above the first is the header, one row. Empty when the row stays one.
QVector<TextRow> rowsInside(const FoundTable& table, int row)
{
    RowText text;
    if (!rowTextOf(table, row, &text))
        return {};
    QVector<int> holding; // the cells holding text
    for (int cell : text.cellOf)
        holding += holding.contains(cell) ? QVector<int>() : QVector<int>{cell};
    QVector<QVector<int>> cells;
    QVector<QVector<int>> numbers;
    QVector<TextRow> entries = entriesOf(text, &cells, &numbers);
    int first = -1;
    int numberRows = 0;
    for (int e = 0; e < entries.size(); ++e) {
        if (numbers[e].size() < 2)
            continue;
        first = first < 0 ? e : first;
        ++numberRows;
    }
    if (numberRows < 2)
        return {};
    for (int e = first; e < entries.size(); ++e) {
        if (cells[e].size() >= 2 && cells[e].size() < layoutTuning().textInCells.entryCellShare * holding.size())
            return {};
    }
    for (int e = 1; e < first; ++e) {
        entries[0].lines += entries[e].lines;
        entries[0].bottom = std::max(entries[0].bottom, entries[e].bottom);
    }
    if (first > 1)
        entries.remove(1, first - 1);
    return entries;
}

// Splits the grid rows whose cells hold rows of their own, at the middle of the space between
// their lines.
void splitRows(FoundTable& table)
{
    const int rowCount = table.rows.size() - 1;
    QVector<QVector<float>> inside(rowCount); // the edges inside each grid row
    bool any = false;
    for (int r = 0; r < rowCount; ++r) {
        const QVector<TextRow> textRowsOf = rowsInside(table, r);
        for (int k = 1; k < textRowsOf.size(); ++k)
            inside[r].append((textRowsOf[k - 1].bottom + textRowsOf[k].top) / 2);
        any = any || !inside[r].isEmpty();
    }
    if (!any)
        return;
    QVector<float> rows;
    QVector<int> firstOf(rowCount + 1); // each old row's first new row
    for (int r = 0; r < rowCount; ++r) {
        firstOf[r] = rows.size();
        rows.append(table.rows[r]);
        rows += inside[r];
    }
    firstOf[rowCount] = rows.size();
    rows.append(table.rows.back());
    const FoundTable old = table;
    table.rows = rows;
    table.cells.clear();
    for (const FoundTable::Cell& cell : old.cells) {
        if (inside[cell.row].isEmpty()) {
            FoundTable::Cell moved = cell;
            moved.row = firstOf[cell.row];
            moved.rowSpan = firstOf[cell.row + cell.rowSpan] - moved.row;
            table.cells.append(moved);
            continue;
        }
        // One cell for each of the new rows, holding its lines.
        const QVector<TextLine> lines = linesOf(cell);
        for (int k = 0; k <= inside[cell.row].size(); ++k) {
            const float top = table.rows[firstOf[cell.row] + k];
            const float bottom = table.rows[firstOf[cell.row] + k + 1];
            QVector<TextLine> content;
            for (const TextLine& line : lines) {
                const float middle = (line.box.y0 + line.box.y1) / 2;
                if (middle >= top && middle < bottom)
                    content.append(line);
            }
            CellPlace place = cell;
            place.row = firstOf[cell.row] + k;
            table.cells.append(cellOf(table, place, content, cell.shading));
        }
    }
    std::stable_sort(table.cells.begin(), table.cells.end(), [](const FoundTable::Cell& a, const FoundTable::Cell& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
}

} // namespace

void splitCellsByText(FoundTable& table)
{
    splitSpans(table);
    splitColumns(table);
    splitRowSpans(table);
    splitRows(table);
}

} // namespace p2w
