#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"

namespace p2w {

QVector<bool> DocumentBuilder::shortLines(const Paragraph& paragraph, const FlowBlock& block)
{
    const int count = paragraph.lines.size();
    QVector<bool> breaks(count, false);
    // A justified line that ends short is stretched by a break after it; right-to-left lines and
    // lines of no known container tell nothing.
    const fz_rect container = paragraph.container;
    if (count < 2 || paragraph.keptBoxes.size() != count || paragraph.align == Align::Justify || paragraph.rtl || paragraph.em <= 0
        || fz_is_empty_rect(container))
        return breaks;
    // The edges of the paragraph's lines on the page, as its indents have them.
    const float left = container.x0 + float(block.leftIndent) - paragraph.padLeft;
    const float right = container.x1 - float(block.rightIndent) + paragraph.padRight;
    for (int i = 0; i + 1 < count; ++i) {
        const fz_rect& line = paragraph.keptBoxes[i];
        const fz_rect& next = paragraph.keptBoxes[i + 1];
        // Lines beside a floating box are shorter for it; a line the next does not follow down
        // the same page ended with a column or page.
        const bool beside = std::any_of(paragraph.floatsBeside.begin(), paragraph.floatsBeside.end(),
                                        [&](const fz_rect& box) { return line.y1 > box.y0 && line.y0 < box.y1; });
        const QList<FlowRun>& runs = paragraph.lines[i];
        const QString end = runs.isEmpty() ? QString() : runs.back().text;
        if (beside || next.y1 <= line.y1 || end.isEmpty() || end.back() == QLatin1Char('-') || end.back() == QChar(0x00AD))
            continue;
        const float first = i == 0 ? float(block.firstLineIndent) : 0;
        float room = 0;
        switch (paragraph.align) {
        case Align::Center:
            room = (right - left - first) - (line.x1 - line.x0);
            break;
        case Align::Right:
            room = line.x0 - (left + first);
            break;
        default:
            room = right - line.x1;
            break;
        }
        breaks[i] = room > paragraph.firstWords[i + 1] + documentTuning().paragraphs.shortLineEms * paragraph.em;
    }
    return breaks;
}

} // namespace p2w
