#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/RunningText.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

// Where the region's lines start or end on several rows: the edges of its columns.
class ColumnEdges
{
public:
    ColumnEdges(const QVector<TextLine>& lines, const QVector<TextRow>& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            for (int i : rows[r].lines) {
                m_lefts.append({lines[i].box.x0, r});
                m_rights.append({lines[i].box.x1, r});
            }
        }
        m_lefts = frequent(m_lefts);
        m_rights = frequent(m_rights);
    }

    // The rightmost right edge from x0 (within sameEdge) to x1; -1 for none.
    float rightEdgeIn(float x0, float x1) const
    {
        float found = -1;
        for (const Edge& edge : m_rights) {
            if (edge.x >= x0 - layoutTuning().runningText.sameEdge && edge.x < x1)
                found = std::max(found, edge.x);
        }
        return found;
    }
    // Whether x is a left or right edge (within sameEdge).
    bool isLeft(float x) const { return near(m_lefts, x, layoutTuning().runningText.sameEdge); }
    bool isRight(float x) const { return near(m_rights, x, layoutTuning().runningText.sameEdge); }
    // Whether x is a left edge, or a first line's indent right of one.
    bool startsLine(float x, float size) const
    {
        for (const Edge& edge : m_lefts) {
            if (x >= edge.x - layoutTuning().runningText.sameEdge && x <= edge.x + layoutTuning().runningText.mostIndent * size)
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

    static bool near(const QVector<Edge>& edges, float x, float reach)
    {
        return std::any_of(edges.begin(), edges.end(), [&](const Edge& edge) { return std::fabs(edge.x - x) <= reach; });
    }

    // The places where lines of as many rows as a paragraph of running text has stand together,
    // one for each such place.
    static QVector<Edge> frequent(QVector<Edge> edges)
    {
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
        QVector<Edge> found;
        for (int from = 0; from < edges.size();) {
            int to = from + 1;
            while (to < edges.size() && edges[to].x - edges[to - 1].x <= layoutTuning().runningText.sameEdge)
                ++to;
            QVector<int> rows;
            for (int k = from; k < to; ++k)
                rows.append(edges[k].row);
            std::sort(rows.begin(), rows.end());
            if (std::unique(rows.begin(), rows.end()) - rows.begin() >= layoutTuning().runningText.leastLines)
                found.append({edges[(from + to) / 2].x, 0});
            from = to;
        }
        return found;
    }

    QVector<Edge> m_lefts;
    QVector<Edge> m_rights;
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

// Whether no glyph of the row stands at x: white there.
bool whiteAt(const QVector<TextLine>& lines, const TextRow& row, float x)
{
    for (int i : row.lines) {
        if (lines[i].box.x0 > x || x > lines[i].box.x1)
            continue;
        for (const Glyph& glyph : lines[i].glyphs) {
            if (!glyph.isSpace() && glyph.box.x0 <= x && x <= glyph.box.x1)
                return false;
        }
    }
    return true;
}

// Whether the rows beside row r (those there are, one at least) are white across the gap from x0
// to x1 too (at its quarters and middle): a gutter. Word gaps of the lines beside lie elsewhere.
bool riverAt(const QVector<TextLine>& lines, const QVector<TextRow>& rows, int above, int below, float x0, float x1)
{
    if (above < 0 && below < 0)
        return false;
    for (const float share : {0.25f, 0.5f, 0.75f}) {
        const float x = x0 + share * (x1 - x0);
        if ((above >= 0 && !whiteAt(lines, rows[above], x)) || (below >= 0 && !whiteAt(lines, rows[below], x)))
            return false;
    }
    return true;
}

QVector<TextRow> rowsOfLines(const QVector<TextLine>& lines)
{
    QVector<int> which;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].vertical && !lines[i].glyphs.isEmpty())
            which.append(i);
    }
    return textRows(lines, which);
}

// Lines the reader ran across a gutter narrower than their word gaps (a newsletter's columns):
// cut where a glyph ends at a column's right edge (or short of it) and the next starts at the next
// column's left edge, the rows beside white there too.
void cutAtGutters(QVector<TextLine>& lines)
{
    const QVector<TextRow> rows = rowsOfLines(lines);
    const ColumnEdges edges(lines, rows);
    QVector<TextLine> cut;
    QVector<bool> gone(lines.size(), false);
    for (int r = 0; r < rows.size(); ++r) {
        const int above = rowBeside(rows, r, -1);
        const int below = rowBeside(rows, r, 1);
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
                if (edge >= 0 && edges.isLeft(glyph.box.x0) && riverAt(lines, rows, above, below, std::max(edge, last->box.x1), glyph.box.x0)) {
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

// Whether the row holds one line reaching from about left (a first line's indent apart) to right:
// a whole line of the column (not two columns' pieces, which would be apart by their gutter).
bool spans(const QVector<TextLine>& lines, const TextRow& row, float left, float right)
{
    return std::any_of(row.lines.begin(), row.lines.end(), [&](int i) {
        const fz_rect& box = lines[i].box;
        return std::fabs(box.x0 - left) <= layoutTuning().runningText.mostIndent * lines[i].size
               && std::fabs(box.x1 - right) <= layoutTuning().runningText.sameEdge;
    });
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
            bool alike = true;
            float narrowest = 1e9f;
            float widest = 0;
            bool river = false;
            for (int k = first + 1; k <= last; ++k) {
                const TextLine& left = lines[row[k - 1]];
                const TextLine& piece = lines[row[k]];
                alike = alike && std::fabs(piece.size - start.size) <= layoutTuning().runningText.sameSize * std::max(piece.size, start.size)
                        && piece.rtl == start.rtl && !piece.monospace && !start.monospace;
                const float gap = piece.box.x0 - left.box.x1;
                narrowest = std::min(narrowest, gap);
                widest = std::max(widest, gap);
                // A gap the rows beside leave white too is a gutter between columns of a table,
                // not a word gap (a line breaker's gaps move from line to line), and so is one from
                // a column's right edge to the next column's left.
                river = river || riverAt(lines, rows, above, below, left.box.x1, piece.box.x0)
                        || (edges.rightEdgeIn(left.box.x1, piece.box.x0) >= 0 && edges.isLeft(piece.box.x0));
            }
            if (!alike || river || narrowest < 0)
                continue;
            // Word gaps: a few ems, else as even as a line breaker stretches them; a line of two
            // words only between lines of its column.
            const float size = start.size;
            const float right = lines[row[last]].box.x1;
            const bool inside = above >= 0 && below >= 0 && spans(lines, rows[above], start.box.x0, right)
                                && spans(lines, rows[below], start.box.x0, right);
            const bool words = widest <= layoutTuning().runningText.widestWordGap * size
                               || (last - first >= 2 ? widest - narrowest <= layoutTuning().runningText.evenGaps * size : inside);
            if (!words || !(inside || above >= 0 || below >= 0))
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
