// Rules drawn across the rows of a table found from its text's alignment (a statement's lines over
// its subtotals and under its totals, a line under its header) are its cells' top and bottom
// borders, single or double, under the columns they reach across.

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

// The size most of the table's text is set in.
float textSize(const FoundTable& table)
{
    QVector<float> sizes;
    for (const FoundTable::Cell& cell : table.cells) {
        for (const LaidParagraph& paragraph : cell.paragraphs) {
            for (const TextLine& line : paragraph.lines)
                sizes.append(line.size);
        }
    }
    if (sizes.isEmpty())
        return 0;
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    return sizes[sizes.size() / 2];
}

// Whether a rule marks the text of the table's cells rather than their rows: through a line (a
// line struck through, a chart's grid behind the numbers) or right under one, no wider than its
// words (a link's underline).
bool marksText(const FoundTable& table, const Rule& rule, float y)
{
    for (const FoundTable::Cell& cell : table.cells) {
        for (const LaidParagraph& paragraph : cell.paragraphs) {
            for (const TextLine& line : paragraph.lines) {
                const float inset = 0.25f * (line.box.y1 - line.box.y0);
                const bool across = rule.x0 < line.box.x1 && rule.x1 > line.box.x0;
                if (across && y > line.box.y0 + inset && y < line.box.y1 - inset)
                    return true;
                const float reach = 0.3f * line.size;
                if (y > line.baseline - 0.1f * line.size && y < line.baseline + 0.35f * line.size && rule.x0 >= line.box.x0 - reach
                    && rule.x1 <= line.box.x1 + reach)
                    return true;
            }
        }
    }
    return false;
}

// The row a rule at y runs under (-1: over the first row), or -2 where it lies outside the table:
// over the middle of a row's first line of text it runs under the row before (a glyph's box may
// reach above the rule over its row).
int rowAbove(const FoundTable& table, float y, float size)
{
    const int rows = table.rows.size() - 1;
    if (y < table.rows.front() - size || y > table.rows.back() + size)
        return -2;
    for (int r = 0; r < rows; ++r) {
        // The middle of the row's first line: its highest baseline less half a size.
        float baseline = table.rows[r + 1];
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.row == r && !cell.paragraphs.isEmpty() && !cell.paragraphs.front().lines.isEmpty())
                baseline = std::min(baseline, cell.paragraphs.front().lines.front().baseline);
        }
        if (y < baseline - size / 2)
            return r - 1;
    }
    return rows - 1;
}

// The cell covering grid place (row, column), -1 for none.
int cellAt(const FoundTable& table, int row, int column)
{
    for (int i = 0; i < table.cells.size(); ++i) {
        const FoundTable::Cell& cell = table.cells[i];
        if (row >= cell.row && row < cell.row + cell.rowSpan && column >= cell.column && column < cell.column + cell.columnSpan)
            return i;
    }
    return -1;
}

// Whether the cell at grid place (row, column) holds text.
bool holdsText(const FoundTable& table, int row, int column)
{
    const int cell = row >= 0 && row < table.rows.size() - 1 ? cellAt(table, row, column) : -1;
    return cell >= 0 && !table.cells[cell].paragraphs.isEmpty();
}

} // namespace

void ruleTextTables(QVector<FoundTable>& tables, QVector<Rule>& rules)
{
    QVector<bool> taken(rules.size(), false);
    for (FoundTable& table : tables) {
        if (table.ruled || table.shaded || table.rows.size() < 2 || table.columns.size() < 2)
            continue;
        const float size = textSize(table);
        if (size <= 0)
            continue;
        const int columns = table.columns.size() - 1;
        // Strokes under each column at each row's foot (the row -1 over the first), counted once
        // per line of a double rule.
        QVector<QVector<float>> strokes((table.rows.size()) * columns);
        for (int i = 0; i < rules.size(); ++i) {
            const Rule& rule = rules[i];
            if (!rule.horizontal() || rule.x1 - rule.x0 < layoutTuning().ruledTables.shortest || rule.x0 < table.columns.front() - size
                || rule.x1 > table.columns.back() + size)
                continue;
            const float y = (rule.y0 + rule.y1) / 2;
            const int row = rowAbove(table, y, size);
            if (row < -1 || marksText(table, rule, y))
                continue;
            // A rule reaches across a column when it passes over the column's middle, and borders
            // the column where the cell over it or under it holds text; one that borders none is
            // no border of the table's (a chart's grid line beside its labels).
            bool across = false;
            for (int c = 0; c < columns; ++c) {
                const float middle = (table.columns[c] + table.columns[c + 1]) / 2;
                if (rule.x0 > middle || rule.x1 < middle || (!holdsText(table, row, c) && !holdsText(table, row + 1, c)))
                    continue;
                QVector<float>& at = strokes[(row + 1) * columns + c];
                if (std::none_of(at.begin(), at.end(), [&](float other) { return std::fabs(other - y) < layoutTuning().ruledTables.snap; }))
                    at.append(y);
                across = true;
            }
            taken[i] = across;
        }
        for (int place = 0; place < strokes.size(); ++place) {
            const QVector<float>& at = strokes[place];
            if (at.isEmpty())
                continue;
            // Strokes closer than a double border's are one double rule.
            const float spread = *std::max_element(at.begin(), at.end()) - *std::min_element(at.begin(), at.end());
            const int lines = at.size() >= 2 && spread < layoutTuning().ruledTables.doubleBorder ? 2 : 1;
            const int row = place / columns - 1;
            const int column = place % columns;
            const int below = row >= 0 ? cellAt(table, row, column) : -1;
            const int above = row + 1 < table.rows.size() - 1 ? cellAt(table, row + 1, column) : -1;
            // Under a row it is the bottom of that row's cell; over the first row that row's top.
            if (row >= 0 && below >= 0 && table.cells[below].row + table.cells[below].rowSpan - 1 == row)
                table.cells[below].ruleBelow = std::max(table.cells[below].ruleBelow, lines);
            else if (above >= 0 && table.cells[above].row == row + 1)
                table.cells[above].ruleAbove = std::max(table.cells[above].ruleAbove, lines);
        }
    }
    QVector<Rule> left;
    for (int i = 0; i < rules.size(); ++i) {
        if (!taken[i])
            left.append(rules[i]);
    }
    rules = left;
}

} // namespace p2w
