#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <algorithm>

namespace p2w {

namespace {

// The value of small roman numerals written the usual way ("iv", "xii"); -1 for letters that are
// no such number ("iiii", "civil").
int romanValue(const QString& letters)
{
    for (int value = 1; value < 1000; ++value) {
        if (romanNumeral(value) == letters)
            return value;
    }
    return -1;
}

} // namespace

void DocumentBuilder::MarginFacts::learn(const Item& item, const QSizeF& page, bool foot)
{
    if (m_lineMiddle < 0 && page.width() > 0)
        m_lineMiddle = (item.box.x0 + item.box.x1) / 2 / page.width();
    const double from = foot ? page.height() - item.box.y1 : item.box.y0;
    if (from >= 0 && (distance < 0 || from < distance))
        distance = from;
}

void DocumentBuilder::MarginFacts::learnNumber(const QString& text, const Item& item, double pageWidth)
{
    QString before;
    QString after;
    const QString shown = pageNumberText(text, &before, &after).toLower();
    bool figures = false;
    int value = shown.toInt(&figures);
    if (!figures)
        value = romanValue(shown);
    if (value < 0)
        return;
    ++m_starts[value - item.page];
    m_romans += figures ? 0 : 1;
    // The first page number's place and the text around it ("- 8 -", "Page 3 of 9").
    if (m_numbers == 0) {
        m_numberMiddle = pageWidth > 0 ? (item.box.x0 + item.box.x1) / 2 / pageWidth : -1;
        numberBefore = before;
        numberAfter = after;
    }
    ++m_numbers;
}

FlowNumbering DocumentBuilder::MarginFacts::numbering() const
{
    FlowNumbering numbering;
    if (m_starts.isEmpty())
        return numbering;
    // The first page's number most pages tell; one before the first tells of no numbering.
    numbering.first = std::max(1, mostFrequent(m_starts));
    numbering.roman = m_romans * 2 > m_numbers;
    return numbering;
}

Align DocumentBuilder::MarginFacts::align() const
{
    return placeAcross(m_numberMiddle >= 0 ? m_numberMiddle : m_lineMiddle);
}

namespace {

// The third of the page a middle (a share of the page's width) stands in: 0 left, 1 middle, 2 right.
int thirdOf(double middle)
{
    return middle < 1.0 / 3 ? 0 : middle > 2.0 / 3 ? 2
                                                   : 1;
}

} // namespace

double DocumentBuilder::MarginFacts::numberMiddle() const
{
    return m_numberMiddle;
}

Align DocumentBuilder::placeAcross(double middle)
{
    const Align thirds[] = {Align::Left, Align::Center, Align::Right};
    return middle < 0 ? Align::Center : thirds[thirdOf(middle)];
}

QVector<int> DocumentBuilder::marginTabs(const QVector<double>& middles)
{
    // Each piece at the stop of the third it stood in, each at a later stop than the one before.
    QVector<int> tabs;
    int stop = 0;
    for (int k = 0; k < middles.size(); ++k) {
        int wanted = middles[k] < 0 ? 1 : thirdOf(middles[k]);
        if (k > 0)
            wanted = std::max(wanted, std::min(2, stop + 1));
        tabs << wanted - (k > 0 ? stop : 0);
        stop = wanted;
    }
    return tabs;
}

} // namespace p2w
