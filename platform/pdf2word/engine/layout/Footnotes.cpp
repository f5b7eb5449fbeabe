// Footnotes: the lines under a footnote rule.

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <algorithm>

namespace p2w {

// Moves every line starting at or below the first qualifying footnote rule out of lines and
// returns them, or returns none and leaves lines alone. A rule qualifies when it is horizontal, in
// the page's lower half and of a length within the tuned bounds, with enough lines above it and
// notes below clearly smaller than the text above.
QVector<TextLine> takeFootnotes(QVector<TextLine>& lines, const QVector<Rule>& rules, fz_rect mediabox)
{
    QVector<TextLine> notes;
    const float pageWidth = mediabox.x1 - mediabox.x0;
    const float middle = (mediabox.y0 + mediabox.y1) / 2;
    for (const Rule& rule : rules) {
        const float length = rule.x1 - rule.x0;
        if (!rule.horizontal() || rule.y0 < middle || length < layoutTuning().paragraphs.shortestNoteRule || length > layoutTuning().paragraphs.noteRuleShare * pageWidth)
            continue;
        QVector<float> sizesAbove;
        float smallestBelow = 1e9f;
        float largestBelow = 0;
        int below = 0;
        for (const TextLine& line : lines) {
            if (line.box.y0 >= rule.y1) {
                // A digits-only folio is left out of the counts here, yet it still moves into the
                // notes below, since that split goes by position alone.
                if (isPageNumber(line.text(), PageNumberForm::Digits))
                    continue; // the folio under the notes
                ++below;
                largestBelow = std::max(largestBelow, line.size);
                smallestBelow = std::min(smallestBelow, line.size);
            } else {
                sizesAbove.append(line.size);
            }
        }
        if (below == 0 || sizesAbove.size() < layoutTuning().paragraphs.linesAboveNotes)
            continue;
        std::sort(sizesAbove.begin(), sizesAbove.end());
        // This is the median size above, the upper one for an even count: for sizes 9, 10, 12, 12
        // it is 12.
        if (largestBelow >= layoutTuning().paragraphs.noteSize * sizesAbove[sizesAbove.size() / 2])
            continue;
        QVector<TextLine> kept;
        for (const TextLine& line : lines)
            (line.box.y0 >= rule.y1 ? notes : kept).append(line);
        lines = kept;
        // Only the first qualifying rule, in the order of rules, splits the lines.
        break;
    }
    return notes;
}

} // namespace p2w
