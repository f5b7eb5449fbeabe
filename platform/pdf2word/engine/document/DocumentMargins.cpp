// Running heads, feet and page numbers: margin lines that repeat on two pages or more, or that are
// page numbers, leave the body; the most frequent of each side go to the document's header and
// footer, at their distance from the page's edge and their place across it, and the pages count
// on from the number their page numbers tell.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <QMap>

#include <algorithm>

namespace p2w {

namespace {

// The text of a margin line with its numbers blanked: a running head with its page number is
// the same on every page.
QString marginKey(const QString& text)
{
    QString key;
    for (const QChar c : text.simplified().toLower())
        key += c.isDigit() ? QLatin1Char('#') : c;
    return key;
}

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

QVector<bool> DocumentBuilder::marginLinesToDrop(QSet<int>* pagesWithBody) const
{
    // The body's size: running heads are set no larger.
    QMap<int, int> linesBySize;
    for (const Item& item : m_items) {
        if (item.kind == FlowBlock::Paragraph)
            linesBySize[qRound(item.size * 2)] += item.paragraph.lines.size();
    }
    const int bodyHalfPoints = mostFrequent(linesBySize);
    QHash<QString, QSet<int>> pagesByKey;
    for (const Item& item : m_items) {
        if (item.margin)
            pagesByKey[marginKey(paragraphText(item.paragraph.lines))].insert(item.page);
    }
    QVector<bool> drop(m_items.size(), false);
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.margin) {
            const QString text = paragraphText(item.paragraph.lines);
            const bool repeated = pagesByKey.value(marginKey(text)).size() >= 2 && item.size * 2 <= bodyHalfPoints * documentTuning().pages.largestHeadSize;
            drop[i] = repeated || isPageNumber(text, PageNumberForm::Framed);
        }
        if (!drop[i])
            pagesWithBody->insert(item.page);
    }
    return drop;
}

void DocumentBuilder::dropMarginLines()
{
    QSet<int> pagesWithBody;
    const QVector<bool> drop = marginLinesToDrop(&pagesWithBody);
    QList<Item> kept;
    MarginSide top(m_header, false);
    MarginSide foot(m_footer, true);
    QHash<QString, Item> firstOf; // the first line of each running text, on either side
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // A page of nothing but a margin line keeps it: it is the page's text.
        if (!drop[i] || !pagesWithBody.contains(item.page)) {
            kept.append(item);
            continue;
        }
        MarginSide& side = item.box.y0 > m_pageSizes[item.page].height() / 2 ? foot : top;
        const QString text = paragraphText(item.paragraph.lines);
        side.onFirstPage = side.onFirstPage || item.page == 0;
        side.facts.learn(item, m_pageSizes[item.page], side.foot);
        if (isPageNumber(text, PageNumberForm::Framed)) {
            ++side.numbers;
            side.facts.learnNumber(text, item, m_pageSizes[item.page].width());
            continue;
        }
        const QString key = marginKey(text);
        ++side.heads[key];
        if (!firstOf.contains(key))
            firstOf.insert(key, item);
    }
    m_items = kept;
    takeRunningTexts(top, firstOf);
    takeRunningTexts(foot, firstOf);
    // The page number goes to the side that shows it more often, the foot where both do alike.
    MarginSide* numbered = top.numbers + foot.numbers == 0 ? nullptr : foot.numbers >= top.numbers ? &foot
                                                                                                   : &top;
    if (numbered) {
        numbered->margin.pageNumber = true;
        numbered->margin.numberBefore = numbered->facts.numberBefore;
        numbered->margin.numberAfter = numbered->facts.numberAfter;
        m_numbering = numbered->facts.numbering();
    }
    setMarginText(top, numbered == &top);
    setMarginText(foot, numbered == &foot);
}

void DocumentBuilder::takeRunningTexts(MarginSide& side, QHash<QString, Item>& firstOf) const
{
    // The running texts of a side that stand on as many pages as the most frequent one are all
    // the running head ("date  title" across the top), left to right.
    int most = 0;
    for (int count : side.heads)
        most = std::max(most, count);
    QList<const Item*> running;
    for (auto it = side.heads.cbegin(); it != side.heads.cend(); ++it) {
        if (it.value() == most)
            running.append(&firstOf[it.key()]);
    }
    // Side by side on one page, the first that shows them: heads that take turns (a left
    // page's and a right page's) are not one head.
    int firstPage = m_pages;
    for (const Item* item : running)
        firstPage = std::min(firstPage, item->page);
    running.erase(std::remove_if(running.begin(), running.end(), [&](const Item* item) { return item->page != firstPage; }), running.end());
    std::sort(running.begin(), running.end(), [](const Item* a, const Item* b) { return a->box.x0 < b->box.x0; });
    for (const Item* item : running) {
        side.texts << paragraphText(item->paragraph.lines);
        side.middles << (item->box.x0 + item->box.x1) / 2 / m_pageSizes[item->page].width();
        side.margin.size = std::max<double>(side.margin.size, item->size);
    }
    // A title page without a running head keeps none (a paper's first page).
    side.margin.onFirstPage = side.onFirstPage || m_pages < 2;
    side.margin.distance = side.facts.distance;
    side.margin.align = side.facts.align();
}

void DocumentBuilder::setMarginText(MarginSide& side, bool numbered)
{
    // Pieces side by side, the page number after the running text among them, go to the stops
    // they stood at; one piece alone stands where the margin's alignment puts it.
    QVector<double> places = side.middles;
    if (numbered && !side.texts.isEmpty())
        places << side.facts.numberMiddle();
    const QVector<int> tabs = places.size() > 1 ? marginTabs(places) : QVector<int>(places.size(), 0);
    QString text;
    for (int k = 0; k < side.texts.size(); ++k)
        text += (k > 0 && tabs[k] == 0 ? QStringLiteral(" ") : QString(tabs[k], QLatin1Char('\t'))) + side.texts[k];
    side.margin.text = text;
    if (numbered && !side.texts.isEmpty())
        side.margin.numberTabs = tabs.last();
}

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
