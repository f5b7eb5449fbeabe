// Paragraphs of a block of lines: where one ends and the next starts, and how each is aligned.

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/RunningText.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

bool endsSentence(const TextLine& line)
{
    for (int i = line.glyphs.size() - 1; i >= 0; --i) {
        const char32_t c = line.glyphs[i].c;
        if (c == U'"' || c == U')' || c == U'\u201D' || c == U'\u2019' || line.glyphs[i].shift != Shift::Base)
            continue;
        return c == U'.' || c == U'!' || c == U'?' || c == U':' || c == U'\u3002' || c == U'\u061F' || c == U'\u06D4';
    }
    return false;
}

// Lines that each stand for themselves: runs of lines in one size, evenly spaced, none but the
// last ending a sentence, at most half of them ending within an em of the longest (not the full
// lines of running text), where one line ends so far short of the longest that the next line's
// first word would have fitted after it. No line breaker set such a run: it is a list of items without
// bullets (a slide's key figures). Marks the lines that start an item.
QVector<bool> listItems(const QVector<TextLine>& lines)
{
    QVector<bool> starts(lines.size(), false);
    int from = 0;
    while (from < lines.size()) {
        int to = from + 1; // one past the run's last line
        while (to < lines.size() && std::fabs(lines[to].size - lines[to - 1].size) <= layoutTuning().paragraphs.sizeChange * std::max(lines[to].size, lines[to - 1].size)
               && !lines[to].monospace && !lines[to - 1].monospace)
            ++to;
        bool list = to - from >= layoutTuning().paragraphs.leastListLines;
        float end = -1e9f; // where the longest line ends (a first line's indent aside)
        float leastPitch = 1e9f;
        float mostPitch = 0;
        for (int i = from; i < to && list; ++i) {
            end = std::max(end, lines[i].box.x1);
            list = i + 1 == to || !endsSentence(lines[i]);
            if (i > from) {
                const float pitch = lines[i].baseline - lines[i - 1].baseline;
                leastPitch = std::min(leastPitch, pitch);
                mostPitch = std::max(mostPitch, pitch);
            }
        }
        list = list && leastPitch > 0 && mostPitch <= layoutTuning().paragraphs.evenPitch * leastPitch;
        int full = 0;
        for (int i = from; i < to; ++i)
            full += end - lines[i].box.x1 < lines[i].size ? 1 : 0;
        list = list && 2 * full <= to - from;
        bool setByHand = false;
        for (int i = from; i + 1 < to && list && !setByHand; ++i)
            setByHand = end - lines[i].box.x1 > firstWordWidth(lines[i + 1]) + lines[i].size;
        for (int i = from + 1; i < to && setByHand; ++i)
            starts[i] = true;
        from = to;
    }
    return starts;
}

// The mean gap (points) between the words of a line, from the end of one word's ink to the start
// of the next; -1 for a line of one word.
float meanWordGap(const TextLine& line)
{
    float sum = 0;
    int gaps = 0;
    const Glyph* last = nullptr;
    bool spaced = false;
    for (const Glyph& glyph : line.glyphs) {
        if (glyph.isSpace()) {
            spaced = last != nullptr;
            continue;
        }
        if (spaced) {
            sum += std::max(0.0f, std::max(last->box.x0, glyph.box.x0) - std::min(last->box.x1, glyph.box.x1));
            ++gaps;
        }
        spaced = false;
        last = &glyph;
    }
    return gaps > 0 ? sum / gaps : -1;
}

// Whether the full lines of a paragraph were stretched to its edges: their word gaps are wider
// or narrower than those of its last line, which is set as the font sets it, or differ from one
// another. A line breaker that sets text ragged gives every line the same gaps. Lines without
// word gaps (Chinese, a line of one word) tell nothing: true.
bool wordGapsStretched(const QVector<TextLine>& lines)
{
    const float em = lines.front().size;
    const float last = meanWordGap(lines.back());
    float least = 1e9f;
    float most = -1;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const float gap = meanWordGap(lines[i]);
        if (gap < 0)
            continue;
        least = std::min(least, gap);
        most = std::max(most, gap);
    }
    if (most < 0)
        return true;
    const float stretch = layoutTuning().paragraphs.stretchedGap * em;
    return most - least > stretch || (last >= 0 && (most - last > stretch || last - least > stretch));
}

// Whether two or more lines before the last end at one place, to a point: a line breaker sets
// ragged lines each as long as its words, a justified paragraph's at its edge.
bool endTogether(const QVector<TextLine>& lines)
{
    if (lines.size() < 3)
        return false;
    float least = lines.front().box.x1;
    float most = least;
    for (int i = 1; i + 1 < lines.size(); ++i) {
        least = std::min(least, lines[i].box.x1);
        most = std::max(most, lines[i].box.x1);
    }
    return most - least < layoutTuning().paragraphs.sameEnd;
}

Align alignmentOf(const LaidParagraph& paragraph, const fz_rect& column)
{
    const QVector<TextLine>& lines = paragraph.lines;
    const float em = lines.front().size;
    const float middle = (column.x0 + column.x1) / 2;
    if (lines.size() == 1) {
        // A line near one edge stands there, even in a narrow table cell where it is also near
        // the middle; a line led by dots to its end (a table of contents' row, indented by its
        // level) starts where it stands.
        const fz_rect box = lines.front().box;
        const float before = box.x0 - column.x0;
        const float after = column.x1 - box.x1;
        if (width(box) > width(column) - 2 * em || hasLeader(lines.front()))
            return paragraph.rtl ? Align::Right : Align::Left;
        if (std::fabs((box.x0 + box.x1) / 2 - middle) < em && std::min(before, after) > em / 2)
            return Align::Center;
        if (after < em && before > after + em)
            return Align::Right;
        return Align::Left;
    }
    int full = 0;
    int centred = 0;
    int flushLeft = 0;
    int flushRight = 0;
    // Where the lines after the first start and those before the last end: a paragraph indented
    // in its column is flush there.
    float start = lines[1].box.x0;
    for (int i = 2; i < lines.size(); ++i)
        start = std::min(start, lines[i].box.x0);
    float end = lines[0].box.x1;
    for (int i = 1; i + 1 < lines.size(); ++i)
        end = std::max(end, lines[i].box.x1);
    if (paragraph.rtl) {
        start = column.x0;
        end = column.x1;
    }
    int inset = 0;    // lines away from both edges
    int oneSided = 0; // lines flush with one edge only
    for (int i = 0; i < lines.size(); ++i) {
        const fz_rect box = lines[i].box;
        const bool left = std::fabs(box.x0 - column.x0) < em;
        const bool right = std::fabs(box.x1 - column.x1) < em;
        const bool atStart = std::fabs(box.x0 - start) < em;
        const bool atEnd = std::fabs(box.x1 - end) < em;
        inset += box.x0 > column.x0 + em && box.x1 < column.x1 - em ? 1 : 0;
        oneSided += left != right ? 1 : 0;
        full += (atStart || i == 0 || paragraph.rtl) && atEnd && (!paragraph.rtl || left || i == 0) ? 1 : 0;
        centred += std::fabs((box.x0 + box.x1) / 2 - middle) < em ? 1 : 0;
        flushLeft += left ? 1 : 0;
        flushRight += right ? 1 : 0;
    }
    const int count = lines.size();
    // A centred title whose first line fills the column is still centred; a line flush with one
    // edge only is a left or right paragraph's (its first line indented).
    if (centred == count && flushLeft < count && inset > 0 && oneSided == 0)
        return Align::Center;
    // Justified where the lines were stretched to the edge, or where every line fills it (set
    // either way, the lines are the same).
    if (full >= count - 1 && (full == count || endTogether(lines) || wordGapsStretched(lines)))
        return Align::Justify;
    if (flushRight == count && flushLeft < count)
        return Align::Right;
    return Align::Left;
}

} // namespace

bool continuesBlock(const TextLine& previous, const TextLine& line)
{
    if (previous.vertical || line.vertical || previous.rtl != line.rtl)
        return false;
    const float larger = std::max(previous.size, line.size);
    const float smaller = std::min(previous.size, line.size);
    const float drop = line.baseline - previous.baseline;
    const bool overlap = std::min(previous.box.x1, line.box.x1) > std::max(previous.box.x0, line.box.x0);
    return overlap && drop > layoutTuning().lines.leastDrop * smaller && drop < layoutTuning().paragraphs.mostDrop * larger && smaller > layoutTuning().paragraphs.likeSizes * larger;
}

namespace {

// Lines of a paragraph each, one under the other, that start together while some of them end
// elsewhere are set flush left (a list's items), those that end together while some start
// elsewhere flush right, whatever the middle of each says.
void alignLinesAlone(QVector<LaidParagraph>& paragraphs)
{
    const auto alone = [&](int i) { return i >= 0 && i < paragraphs.size() && paragraphs[i].lines.size() == 1 && !paragraphs[i].rtl; };
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (!alone(i) || paragraphs[i].align != Align::Center)
            continue;
        const float tolerance = layoutTuning().paragraphs.sameEdgeEms * paragraphs[i].lines.front().size;
        // The run of lines alone around it that share its edge (left, then right), and how far
        // apart their other edges lie.
        const auto otherEdges = [&](bool left) {
            const auto edge = [&](int j) { return left ? paragraphs[j].box.x0 : paragraphs[j].box.x1; };
            const auto other = [&](int j) { return left ? paragraphs[j].box.x1 : paragraphs[j].box.x0; };
            float least = other(i);
            float most = other(i);
            for (int step : {-1, 1}) {
                for (int j = i + step; alone(j) && std::fabs(edge(j) - edge(i)) < tolerance; j += step) {
                    least = std::min(least, other(j));
                    most = std::max(most, other(j));
                }
            }
            return most - least;
        };
        if (otherEdges(true) > tolerance)
            paragraphs[i].align = Align::Left;
        else if (otherEdges(false) > tolerance)
            paragraphs[i].align = Align::Right;
    }
}

} // namespace

QVector<LaidParagraph> splitParagraphs(const QVector<TextLine>& lines, fz_rect column, fz_rect area)
{
    QVector<LaidParagraph> paragraphs;
    if (lines.isEmpty())
        return paragraphs;
    // The usual distance between baselines; wider gaps part paragraphs.
    QVector<float> pitches;
    for (int i = 1; i < lines.size(); ++i) {
        const float pitch = lines[i].baseline - lines[i - 1].baseline;
        if (pitch > 0)
            pitches.append(pitch);
    }
    std::sort(pitches.begin(), pitches.end());
    // Too few lines to know the block's leading: a usual one.
    const float usualPitch = pitches.size() < 2 ? layoutTuning().paragraphs.usualLeading * lines.front().size : pitches[pitches.size() / 2];
    int flushStart = 0;
    for (const TextLine& line : lines) {
        const float em = line.size;
        flushStart += (line.rtl ? std::fabs(line.box.x1 - column.x1) : std::fabs(line.box.x0 - column.x0)) < em ? 1 : 0;
    }
    // Indents and short last lines tell paragraphs apart only in text set flush to one side.
    const bool flush = flushStart * 2 >= lines.size();
    const QVector<bool> items = listItems(lines);

    LaidParagraph current;
    for (int i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        bool starts = current.lines.isEmpty();
        if (!starts) {
            const TextLine& previous = current.lines.back();
            const float em = std::max(line.size, previous.size);
            const float pitch = line.baseline - previous.baseline;
            const bool rtl = line.rtl;
            const float indent = rtl ? column.x1 - line.box.x1 : line.box.x0 - column.x0;
            const float previousIndent = rtl ? column.x1 - previous.box.x1 : previous.box.x0 - column.x0;
            const float room = rtl ? previous.box.x0 - column.x0 : column.x1 - previous.box.x1;
            if (line.monospace || previous.monospace || line.alone || previous.alone || hasLeader(line) || hasLeader(previous))
                starts = true; // code keeps its lines, a table of contents its rows
            else if (std::fabs(line.size - previous.size) > layoutTuning().paragraphs.sizeChange * em)
                starts = true; // a heading and its text
            else if (usualPitch > 0 && pitch > layoutTuning().paragraphs.widerPitch * usualPitch && pitch > layoutTuning().paragraphs.widerPitch * em)
                starts = true; // space between paragraphs
            else if (flush && !startsWithBullet(previous) && indent > layoutTuning().paragraphs.leastIndent * em && indent < layoutTuning().paragraphs.mostIndent * em
                     && previousIndent < layoutTuning().paragraphs.flushIndent * em
                     && i + 1 < lines.size()
                     && (rtl ? column.x1 - lines[i + 1].box.x1 : lines[i + 1].box.x0 - column.x0) < layoutTuning().paragraphs.flushIndent * em)
                starts = true; // a first line's indent
            else if (startsWithBullet(line) || items[i] || (startsWithNumber(line) && startsWithNumber(current.lines.front())))
                starts = true; // an item of a list, bulleted or numbered
            else if (flush && endsSentence(previous) && room > firstWordWidth(line) + em)
                starts = true; // the line before ended short of the column, with a sentence
            else if (flush && current.lines.size() == 1 && room > std::max(firstWordWidth(line) + em, layoutTuning().paragraphs.headingRoom * width(column))
                     && (rtl ? previous.box.x0 - line.box.x0 : line.box.x1 - previous.box.x1) > firstWordWidth(line) + em)
                starts = true; // a line alone that ends well short of the text under it: a heading
        }
        if (starts && !current.lines.isEmpty()) {
            paragraphs.append(current);
            current = LaidParagraph();
        }
        if (current.lines.isEmpty() && line.monospace) {
            // A line of code keeps its leading spaces: its indent.
            while (current.indent < line.glyphs.size() && line.glyphs[current.indent].isSpace())
                ++current.indent;
        }
        current.lines.append(line);
        current.rtl = current.rtl || line.rtl;
        current.box = fz_union_rect(current.box, line.box);
    }
    if (!current.lines.isEmpty())
        paragraphs.append(current);
    for (LaidParagraph& paragraph : paragraphs)
        paragraph.align = alignmentOf(paragraph, lines.size() == 1 ? area : column);
    alignLinesAlone(paragraphs);
    return paragraphs;
}

QVector<LaidParagraph> splitParagraphsInBox(const QVector<TextLine>& lines, fz_rect column, fz_rect area, fz_rect box)
{
    QVector<LaidParagraph> paragraphs;
    int from = 0;
    for (int i = 0; i < lines.size(); ++i) {
        bool broken = i + 1 == lines.size();
        if (!broken) {
            const TextLine& line = lines[i];
            const float room = line.rtl ? line.box.x0 - box.x0 : box.x1 - line.box.x1;
            broken = room > firstWordWidth(lines[i + 1]) + layoutTuning().paragraphs.brokenRoom * std::max(line.size, lines[i + 1].size);
        }
        if (broken) {
            paragraphs += splitParagraphs(lines.mid(from, i + 1 - from), column, area);
            from = i + 1;
        }
    }
    return paragraphs;
}

} // namespace p2w
