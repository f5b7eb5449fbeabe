/*
 * Splits lines that run a label into its numbers, or neighbouring columns' numbers into one
 * another, into separate entries, and recognises table-of-contents rows. partEntries finds the run
 * of number words a line ends in and cuts it after a leader or at each gutter-wide gap, trimming
 * each cut with pieceOf. isContentsRow then checks a row's pieces for a leader followed by a page
 * number.
 */
#include "platform/pdf2word/engine/layout/Leaders.h"

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/Numbers.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <QChar>

namespace p2w {

namespace {

// Starts from a copy of the whole line so its other fields carry over, keeps glyphs [from, to)
// with outer spaces trimmed, then calls measure() on the result.
TextLine pieceOf(const TextLine& line, int from, int to)
{
    TextLine piece = line;
    piece.glyphs = line.glyphs.mid(from, to - from);
    while (!piece.glyphs.isEmpty() && piece.glyphs.back().isSpace())
        piece.glyphs.removeLast();
    while (!piece.glyphs.isEmpty() && piece.glyphs.front().isSpace())
        piece.glyphs.removeFirst();
    piece.measure();
    return piece;
}

} // namespace

QVector<int> partEntries(QVector<TextLine>& lines)
{
    QVector<TextLine> result;
    QVector<int> origins;
    for (int i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const QVector<std::pair<int, int>> words = line.vertical ? QVector<std::pair<int, int>>() : wordsFrom(line.glyphs, 0);
        const auto gapBefore = [&](int w) { return line.glyphs[words[w].first].box.x0 - line.glyphs[words[w - 1].second - 1].box.x1; };
        const float gutter = layoutTuning().gutters.leastGutterEms * line.size;
        // The numbers the line ends in: after its leader, or after a gutter's width of space.
        int tail = words.size();
        // Walks back over the number words at the line's end: for "Wages . . . 12 14", tail stops
        // at the first word after "Wages" that is not a number.
        while (tail > 0 && isNumberEntry(line.glyphs, words[tail - 1]))
            --tail;
        const int leader = leaderEnd(line);
        // Numbers that start before the leader's end belong to the label, so tail moves past them.
        while (tail < words.size() && tail > 0 && words[tail].first < leader)
            ++tail;
        QVector<int> cuts; // the words that start a new piece
        // A leader cuts only before two numbers or more; a single number after a leader, such as a
        // page number, stays with its title.
        const bool afterLeader = leader >= 0 && tail < words.size() && words[tail].first >= leader && words.size() - tail >= 2;
        if (afterLeader || (tail > 0 && tail < words.size() && gapBefore(tail) >= gutter))
            cuts.append(tail);
        // The gap before tail is judged above, so this loop starts one word later; when tail is 0
        // it starts at word 2, and word 1 is handled below.
        for (int w = std::max(tail, 1) + 1; w < words.size(); ++w) {
            if (gapBefore(w) >= gutter)
                cuts.append(w);
        }
        // Prepended so that cuts stay in ascending word order.
        if (tail == 0 && words.size() > 1 && gapBefore(1) >= gutter)
            cuts.prepend(1);
        int from = 0;
        for (int cut : cuts) {
            result << pieceOf(line, from, words[cut].first);
            origins << i;
            from = words[cut].first;
        }
        // A line with no cuts is kept whole and untrimmed.
        result << (cuts.isEmpty() ? line : pieceOf(line, from, line.glyphs.size()));
        origins << i;
    }
    // Replaces the input, with origins running parallel to the new lines.
    lines = result;
    return origins;
}

bool isContentsRow(const QVector<const TextLine*>& pieces)
{
    for (int k = 0; k < pieces.size(); ++k) {
        const int end = leaderEnd(*pieces[k]);
        if (end < 0)
            continue;
        // When the leader is in the last piece, the page number must follow it inside that piece.
        if (k + 1 == pieces.size())
            return end < pieces[k]->glyphs.size() && isPageNumber(pieceOf(*pieces[k], end, pieces[k]->glyphs.size()).text(), PageNumberForm::DigitsOrNumerals);
        // Otherwise the leader must end its piece and exactly one more piece, the page number, may
        // follow.
        return k + 2 == pieces.size() && end == pieces[k]->glyphs.size() && isPageNumber(pieces[k + 1]->text(), PageNumberForm::DigitsOrNumerals);
    }
    return false;
}

} // namespace p2w
