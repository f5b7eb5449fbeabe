#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/CjkCharacters.h"

#include <QRegularExpression>

#include <cmath>

namespace p2w {

double DocumentBuilder::printedWidth(const QList<FlowRun>& runs, int characters) const
{
    double width = 0;
    for (const FlowRun& run : runs) {
        if (characters == 0)
            break;
        const WrittenFace face = m_faces.value(Looks::faceKey(run.font, run.bold, run.italic));
        if (run.image >= 0 || face.family.isEmpty())
            return -1;
        const QString text = characters < 0 ? run.text : run.text.left(characters);
        const double part = m_looks.textWidth(text, face.family, run.bold, run.italic, run.size, face.scale);
        if (part < 0)
            return -1;
        width += part;
        if (characters > 0)
            characters -= text.size();
    }
    return width;
}

double DocumentBuilder::fitScale(const Paragraph& paragraph, const FlowBlock& block) const
{
    const int count = paragraph.lines.size();
    const fz_rect container = paragraph.container;
    // Lines of code keep their spaces, a leader's line its tab; right-to-left lines and lines of no
    // known container tell nothing.
    if (paragraph.keptBoxes.size() != count || paragraph.rtl || paragraph.indent > 0 || paragraph.leaderEnd >= 0 || paragraph.em <= 0
        || fz_is_empty_rect(container))
        return 1;
    const float left = container.x0 + float(block.leftIndent) - paragraph.padLeft;
    const float right = container.x1 - float(block.rightIndent) + paragraph.padRight;
    double widest = 0; // the largest share of its room a line takes, printed
    for (int i = 0; i < count; ++i) {
        const fz_rect& line = paragraph.keptBoxes[i];
        // Lines beside a floating box are shorter for it.
        if (std::any_of(paragraph.floatsBeside.begin(), paragraph.floatsBeside.end(),
                        [&](const fz_rect& box) { return line.y1 > box.y0 && line.y0 < box.y1; }))
            continue;
        QString text;
        for (const FlowRun& run : paragraph.lines[i])
            text += run.text;
        // A space at the line's end takes no room.
        int characters = text.size();
        while (characters > 0 && text[characters - 1].isSpace())
            --characters;
        const double printed = printedWidth(paragraph.lines[i], characters);
        const double room = right - left - (i == 0 ? block.firstLineIndent : 0);
        if (printed < 0 || room <= 0)
            return 1;
        widest = std::max(widest, printed / room);
    }
    // A line that would not fit where the page set it (a face a little wider than the page's, a
    // line breaker that shrank the word gaps) would push a word onto a line of its own: the
    // paragraph is set as much narrower, rounded down to the whole percent a word processor keeps,
    // but no more than a little (more is no line of its width).
    if (widest <= 1 || widest > 1 / (1 - documentTuning().paragraphs.mostNarrower))
        return 1;
    return std::floor(100 / widest) / 100;
}

QVector<bool> DocumentBuilder::shortLines(const Paragraph& paragraph, const FlowBlock& block, double fit) const
{
    const int count = paragraph.lines.size();
    QVector<bool> breaks(count, false);
    // Right-to-left lines and lines of no known container tell nothing.
    const fz_rect container = paragraph.container;
    if (count < 2 || paragraph.keptBoxes.size() != count || paragraph.rtl || paragraph.em <= 0 || fz_is_empty_rect(container))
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
        // Ended short on the page: the next line's first word would have fitted (a justified
        // line that ends short is none: it would be stretched).
        breaks[i] = paragraph.align != Align::Justify
                    && room > paragraph.firstWords[i + 1] + documentTuning().paragraphs.shortLineEms * paragraph.em;
        // Or set in the document's fonts, the line and the next one's first word fit where the
        // page broke it (a line breaker that weighs the whole paragraph, as TeX's, or a face a
        // little narrower than the page's).
        const QList<FlowRun>& after = paragraph.lines[i + 1];
        QString nextText;
        for (const FlowRun& run : after)
            nextText += run.text;
        // Chinese and Japanese break between any two characters: the next one's first character.
        const int word = !nextText.isEmpty() && isCjk(nextText.at(0).unicode()) ? 0 : nextText.indexOf(QLatin1Char(' '));
        const double printed = fit * printedWidth(runs);
        const double nextWord = fit * printedWidth(after, word < 0 ? nextText.size() : word + 1);
        breaks[i] = breaks[i] || (printed >= 0 && nextWord >= 0 && printed + nextWord <= right - left - first);
    }
    return breaks;
}

bool DocumentBuilder::leaderToTab(QList<FlowRun>& runs)
{
    QString text;
    for (const FlowRun& run : runs)
        text += run.text;
    // The last run of dots (spaced or not) between a heading and what follows it.
    static const QRegularExpression leader(QStringLiteral(" *(?:[.\\x{2026}] *){4,}"));
    int from = -1;
    int to = -1;
    for (QRegularExpressionMatchIterator it = leader.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > 0 && match.capturedEnd() < text.size()) {
            from = match.capturedStart();
            to = match.capturedEnd();
        }
    }
    if (from < 0)
        return false;
    // The runs without the dots; a tab where they began, in the look of the run they began in,
    // after the space that ends the heading.
    const QString tab = text[from] == QLatin1Char(' ') ? QStringLiteral(" \t") : QStringLiteral("\t");
    int at = 0;
    for (FlowRun& run : runs) {
        const int start = at;
        const int end = at + run.text.size();
        at = end;
        const int cutFrom = qBound(start, from, end) - start;
        const int cutTo = qBound(start, to, end) - start;
        if (cutTo <= cutFrom)
            continue;
        run.text.replace(cutFrom, cutTo - cutFrom, from >= start && from < end ? tab : QString());
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const FlowRun& run) { return run.text.isEmpty() && run.image < 0; }),
               runs.end());
    return true;
}

void DocumentBuilder::setLeaderTab(const Paragraph& paragraph, FlowBlock* block)
{
    if (paragraph.leaderEnd < 0 || fz_is_empty_rect(paragraph.container))
        return;
    // From the text area's left edge; its right indent leaves the stop inside the lines.
    const float areaLeft = paragraph.container.x0 - paragraph.padLeft;
    const float areaRight = paragraph.container.x1 + paragraph.padRight;
    block->leaderTab = paragraph.leaderEnd - areaLeft;
    block->rightIndent = std::min<double>(block->rightIndent, std::max(0.0f, areaRight - paragraph.leaderEnd));
    if (block->align == Align::Justify)
        block->align = Align::Left;
}

} // namespace p2w
