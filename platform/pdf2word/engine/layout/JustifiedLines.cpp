#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/Numbers.h"
#include "platform/pdf2word/engine/layout/RunningText.h"
#include "platform/pdf2word/engine/layout/TextRows.h"

#include <QPair>

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

// Whether a glyph of the row (no space) stands at x.
bool inkAt(const QVector<TextLine>& lines, const TextRow& row, float x)
{
    for (int i : row.lines) {
        if (lines[i].box.x0 > x || x > lines[i].box.x1)
            continue;
        for (const Glyph& glyph : lines[i].glyphs) {
            if (!glyph.isSpace() && glyph.box.x0 <= x && x <= glyph.box.x1)
                return true;
        }
    }
    return false;
}

// Where the region's lines start or end on several rows, and fewer rows run on through: the edges
// of its columns (not where a word that begins several lines happens to end).
class ColumnEdges
{
public:
    ColumnEdges(const QVector<TextLine>& lines, const QVector<TextRow>& rows)
    {
        QVector<Edge> lefts;
        QVector<Edge> rights;
        for (int r = 0; r < rows.size(); ++r) {
            for (int i : rows[r].lines) {
                lefts.append({lines[i].box.x0, r});
                rights.append({lines[i].box.x1, r});
            }
        }
        const float reach = layoutTuning().runningText.sameEdge + 0.5f;
        for (const auto& [edge, count] : frequent(lefts)) {
            if (count >= runThrough(lines, rows, edge - reach, edge + reach))
                m_lefts.append(edge);
        }
        for (const auto& [edge, count] : frequent(rights)) {
            if (count >= runThrough(lines, rows, edge - reach, edge + reach))
                m_rights.append(edge);
        }
    }

    // The rightmost right edge from x0 (within sameEdge) to x1; -1 for none.
    float rightEdgeIn(float x0, float x1) const
    {
        float found = -1;
        for (const float edge : m_rights) {
            if (edge >= x0 - layoutTuning().runningText.sameEdge && edge < x1)
                found = std::max(found, edge);
        }
        return found;
    }
    // The left edge a line starting at x (at it, or a first line's indent right of it) starts
    // from, right of from: the nearest to from (a column's edge, not its first lines' indent);
    // -1 for none.
    float lineStartIn(float from, float x, float size) const
    {
        float found = -1;
        for (const float edge : m_lefts) {
            if (edge > from && x >= edge - layoutTuning().runningText.sameEdge && x <= edge + layoutTuning().runningText.mostIndent * size
                && (found < 0 || edge < found))
                found = edge;
        }
        return found;
    }
    // Whether x is a right edge (within sameEdge).
    bool isRight(float x) const { return near(m_rights, x, layoutTuning().runningText.sameEdge); }
    // Whether x is a left edge, or a first line's indent right of one.
    bool startsLine(float x, float size) const
    {
        for (const float edge : m_lefts) {
            if (x >= edge - layoutTuning().runningText.sameEdge && x <= edge + layoutTuning().runningText.mostIndent * size)
                return true;
        }
        return false;
    }

private:
    struct Edge
    {
        float x;
        int row;
    };

    static bool near(const QVector<float>& edges, float x, float reach)
    {
        return std::any_of(edges.begin(), edges.end(), [&](float edge) { return std::fabs(edge - x) <= reach; });
    }

    // How many rows have glyphs on both sides of a place (a line running on through it).
    static int runThrough(const QVector<TextLine>& lines, const QVector<TextRow>& rows, float before, float after)
    {
        return int(std::count_if(rows.begin(), rows.end(), [&](const TextRow& row) { return inkAt(lines, row, before) && inkAt(lines, row, after); }));
    }

    // The places where lines of as many rows as a paragraph of running text has stand together,
    // each with how many rows do.
    static QVector<QPair<float, int>> frequent(QVector<Edge> edges)
    {
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
        QVector<QPair<float, int>> found;
        for (int from = 0; from < edges.size();) {
            int to = from + 1;
            while (to < edges.size() && edges[to].x - edges[to - 1].x <= layoutTuning().runningText.sameEdge)
                ++to;
            QVector<int> rows;
            for (int k = from; k < to; ++k)
                rows.append(edges[k].row);
            std::sort(rows.begin(), rows.end());
            const int count = int(std::unique(rows.begin(), rows.end()) - rows.begin());
            if (count >= layoutTuning().runningText.leastLines)
                found.append({edges[(from + to) / 2].x, count});
            from = to;
        }
        return found;
    }

    QVector<float> m_lefts;
    QVector<float> m_rights;
};

// The nearest row above (step -1) or below (1) within a line's pitch of row r; -1 for none.
int rowBeside(const QVector<TextRow>& rows, int r, int step)
{
    for (int n = r + step; n >= 0 && n < rows.size(); n += step) {
        const float pitch = std::fabs(rows[n].baseline - rows[r].baseline);
        if (pitch > layoutTuning().runningText.mostPitch * rows[r].size)
            return -1;
        if (pitch >= layoutTuning().runningText.leastPitch * rows[r].size)
            return n;
    }
    return -1;
}

// Whether a column's right edge and the next column's left edge (or a first line's indent right of
// it) stand between the two pieces.
bool gutterBetween(const ColumnEdges& edges, const TextLine& left, const TextLine& right)
{
    const float edge = edges.rightEdgeIn(left.box.x1, right.box.x0);
    return edge >= 0 && edges.lineStartIn(edge, right.box.x0, right.size) >= 0;
}

// Whether no glyph of the row stands at x: white there.
bool whiteAt(const QVector<TextLine>& lines, const TextRow& row, float x)
{
    return !inkAt(lines, row, x);
}

// The rows beside row r a gap is looked at in: the two nearest above and below, of which there
// are two at least (else none).
QVector<int> rowsBeside(const QVector<TextRow>& rows, int r)
{
    QVector<int> beside;
    for (int step : {-1, 1}) {
        for (int n = rowBeside(rows, r, step), count = 0; n >= 0 && count < 2; n = rowBeside(rows, n, step), ++count)
            beside.append(n);
    }
    return beside.size() >= 2 ? beside : QVector<int>();
}

// Whether the rows beside row r are white across the gap from x0 to x1 too (at its quarters and
// middle): a gutter, which runs down the rows.
bool riverAt(const QVector<TextLine>& lines, const QVector<TextRow>& rows, int r, float x0, float x1)
{
    const QVector<int> beside = rowsBeside(rows, r);
    if (beside.isEmpty())
        return false;
    for (const float share : {0.25f, 0.5f, 0.75f}) {
        const float x = x0 + share * (x1 - x0);
        for (int n : beside) {
            if (!whiteAt(lines, rows[n], x))
                return false;
        }
    }
    return true;
}

// How many rows hold one line reaching from about left (a first line's indent apart) to right.
int wholeLines(const QVector<TextLine>& lines, const QVector<TextRow>& rows, float left, float right)
{
    return int(std::count_if(rows.begin(), rows.end(), [&](const TextRow& row) {
        return std::any_of(row.lines.begin(), row.lines.end(), [&](int i) {
            const fz_rect& box = lines[i].box;
            return std::fabs(box.x0 - left) <= layoutTuning().runningText.mostIndent * lines[i].size
                   && std::fabs(box.x1 - right) <= layoutTuning().runningText.sameEdge;
        });
    }));
}

// The rows of the lines set across the page that show something (a line of nothing but a space,
// which a reader may give of a justified line's wide gap, is part of a gap).
QVector<TextRow> rowsOfLines(const QVector<TextLine>& lines)
{
    QVector<int> which;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].vertical && std::any_of(lines[i].glyphs.begin(), lines[i].glyphs.end(), [](const Glyph& glyph) { return !glyph.isSpace(); }))
            which.append(i);
    }
    return textRows(lines, which);
}

// Lines the reader ran across a gutter narrower than their word gaps (a newsletter's columns):
// cut where a glyph ends at a column's right edge (or short of it) and the next starts at the next
// column's left edge (or a first line's indent right of it), the rows beside white between.
void cutAtGutters(QVector<TextLine>& lines)
{
    const QVector<TextRow> rows = rowsOfLines(lines);
    const ColumnEdges edges(lines, rows);
    QVector<TextLine> cut;
    QVector<bool> gone(lines.size(), false);
    for (int r = 0; r < rows.size(); ++r) {
        for (int i : rows[r].lines) {
            const TextLine& line = lines[i];
            if (line.rtl)
                continue;
            QVector<TextLine> pieces(1);
            const Glyph* last = nullptr;
            for (const Glyph& glyph : line.glyphs) {
                if (glyph.isSpace()) {
                    if (!pieces.last().glyphs.isEmpty())
                        pieces.last().glyphs.append(glyph);
                    continue;
                }
                // The line before the gutter may end short of its column's edge (a paragraph's last).
                const float edge = last && glyph.box.x0 > last->box.x1 ? edges.rightEdgeIn(last->box.x1, glyph.box.x0) : -1;
                const float next = edge >= 0 ? edges.lineStartIn(edge, glyph.box.x0, glyph.size) : -1;
                if (next >= 0 && riverAt(lines, rows, r, std::max(edge, last->box.x1), next)) {
                    while (!pieces.last().glyphs.isEmpty() && pieces.last().glyphs.last().isSpace())
                        pieces.last().glyphs.removeLast();
                    pieces.append(TextLine());
                }
                pieces.last().glyphs.append(glyph);
                last = &glyph;
            }
            if (pieces.size() < 2)
                continue;
            gone[i] = true;
            for (TextLine& piece : pieces) {
                piece.monospace = line.monospace;
                piece.measure();
                cut.append(piece);
            }
        }
    }
    if (cut.isEmpty())
        return;
    QVector<TextLine> kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (!gone[i])
            kept.append(lines[i]);
    }
    lines = kept + cut;
}

} // namespace

void joinColumnLines(QVector<TextLine>& lines)
{
    cutAtGutters(lines);
    const QVector<TextRow> rows = rowsOfLines(lines);
    const ColumnEdges edges(lines, rows);
    QVector<bool> gone(lines.size(), false);
    QVector<TextLine> joined;
    for (int r = 0; r < rows.size(); ++r) {
        const QVector<int>& row = rows[r].lines;
        const int above = rowBeside(rows, r, -1);
        const int below = rowBeside(rows, r, 1);
        for (int first = 0; first + 1 < row.size(); ++first) {
            const TextLine& start = lines[row[first]];
            if (!edges.startsLine(start.box.x0, start.size))
                continue;
            // The pieces from there to the first that ends at a column's right edge.
            int last = first;
            while (last + 1 < row.size() && !edges.isRight(lines[row[last]].box.x1))
                ++last;
            if (last == first || !edges.isRight(lines[row[last]].box.x1))
                continue;
            // A table's row holds numbers apart; a line of running text's pieces are words.
            bool alike = !isNumber(start.glyphs);
            bool gutter = false;
            float narrowest = 1e9f;
            float widest = 0;
            for (int k = first + 1; k <= last; ++k) {
                const TextLine& left = lines[row[k - 1]];
                const TextLine& piece = lines[row[k]];
                alike = alike && std::fabs(piece.size - start.size) <= layoutTuning().runningText.sameSize * std::max(piece.size, start.size)
                        && piece.rtl == start.rtl && !piece.monospace && !start.monospace && !isNumber(piece.glyphs);
                const float gap = piece.box.x0 - left.box.x1;
                narrowest = std::min(narrowest, gap);
                widest = std::max(widest, gap);
                // A gap the rows beside leave white too is a gutter between columns of a table,
                // not a word gap (a line breaker's gaps move from line to line), and so is one from
                // a column's right edge to the next column's left.
                gutter = gutter || riverAt(lines, rows, r, left.box.x1, piece.box.x0) || gutterBetween(edges, left, piece);
            }
            if (!alike || gutter || narrowest < 0)
                continue;
            // Word gaps: a few ems, else as even as a line breaker stretches them; a line of two
            // words only between lines of its column whose words run on where its second starts
            // (two columns' lines leave their gutter white there).
            const float size = start.size;
            const float secondStart = lines[row[last]].box.x0 - 0.25f * size;
            const bool twoWords = above >= 0 && below >= 0
                                  && (!whiteAt(lines, rows[above], secondStart) || !whiteAt(lines, rows[below], secondStart));
            const bool words = widest <= layoutTuning().runningText.widestWordGap * size
                               || (last - first >= 2 ? widest - narrowest <= layoutTuning().runningText.evenGaps * size : twoWords);
            // Running text's column: lines of several rows stand whole from its left edge to its
            // right (a table's header of evenly spaced heads has none).
            if (!words || wholeLines(lines, rows, start.box.x0, lines[row[last]].box.x1) < layoutTuning().runningText.leastWholeLines)
                continue;
            QVector<TextLine> pieces;
            for (int k = first; k <= last; ++k) {
                pieces.append(lines[row[k]]);
                gone[row[k]] = true;
            }
            joined.append(joinedPieces(pieces));
            first = last;
        }
    }
    if (joined.isEmpty())
        return;
    QVector<TextLine> kept;
    for (int i = 0; i < lines.size(); ++i) {
        if (!gone[i])
            kept.append(lines[i]);
    }
    lines = kept + joined;
}

} // namespace p2w
