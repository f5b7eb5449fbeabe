/*
 * Groups text lines into rows by baseline and gives the tests that decide whether a row wraps on
 * in the row below it. textRows sorts the chosen lines top to bottom, opens a new row when a line
 * falls too far below the current one, and then orders each row's pieces left to right. The wrap
 * tests compare the pitch between two rows and their horizontal overlap.
 */
#include "platform/pdf2word/engine/layout/TextRows.h"

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>

namespace p2w {

QVector<TextRow> textRows(const QVector<TextLine>& lines, const QVector<int>& which)
{
    QVector<int> order = which;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lines[a].baseline < lines[b].baseline; });
    QVector<TextRow> rows;
    for (int i : order) {
        const TextLine& line = lines[i];
        // The gap is measured from the row's first baseline, which never moves, so a chain of
        // slightly lower lines cannot drift into one row.
        if (rows.isEmpty() || line.baseline - rows.back().baseline > layoutTuning().lines.sameRow * std::max(line.size, rows.back().size)) {
            TextRow row;
            row.baseline = line.baseline;
            row.top = line.box.y0;
            row.bottom = line.box.y1;
            rows.append(row);
        }
        TextRow& row = rows.back();
        row.lines.append(i);
        row.top = std::min(row.top, line.box.y0);
        row.bottom = std::max(row.bottom, line.box.y1);
        row.size = std::max(row.size, line.size);
    }
    // Rows are built in baseline order, so left-to-right order is set only afterwards.
    for (TextRow& row : rows)
        std::stable_sort(row.lines.begin(), row.lines.end(), [&](int a, int b) { return lines[a].box.x0 < lines[b].box.x0; });
    return rows;
}

bool wrapsClose(const TextRow& a, const TextRow& b, float size, float usualPitch)
{
    const float pitch = b.baseline - a.baseline;
    return pitch < layoutTuning().lines.wrapPitch * size && pitch < layoutTuning().lines.wrapShare * usualPitch;
}

bool piecesUnder(const QVector<TextLine>& lines, const TextRow& a, const TextRow& b)
{
    for (int i : b.lines) {
        bool under = false;
        for (int j : a.lines)
            under = under || overlapX(lines[i].box, lines[j].box);
        if (!under)
            return false;
    }
    return true;
}

bool labelWrapsInto(const TextRow& label, int labels, const std::function<bool(int line)>& goesOn)
{
    // A row without pieces passes zero labels here, so it never wraps.
    return labels == 1 && std::all_of(label.lines.begin(), label.lines.end(), goesOn);
}

bool labelWrapsInto(const QVector<TextLine>& lines, const TextRow& label, const TextRow& next, float size, float usualPitch)
{
    // Passing the row's own piece count means only a row of one piece can wrap.
    return labelWrapsInto(label, label.lines.size(), [&](int line) {
        return wrapsClose(label, next, size, usualPitch) && overlapX(lines[line].box, lines[next.lines.front()].box);
    });
}

} // namespace p2w
