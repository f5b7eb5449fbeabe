// The flow across pages: where each page's body lies, paragraphs a column or page break cut joined
// again, the pages the document starts and the changes of the pages' format.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

bool endsSentence(const QString& text)
{
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char(')') || c == QChar(0x201D) || c == QChar(0x2019) || c.isSpace())
            continue;
        return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char(':')
               || c == QChar(0x3002) || c == QChar(0x061F) || c == QChar(0x06D4);
    }
    return true;
}

} // namespace

void DocumentBuilder::measureBodies()
{
    // Lines in the margins that are no running head or page number are the body's too (a title
    // near the page's top, the last lines of a full page).
    m_pageBottoms = QVector<float>(m_pages, -1);
    m_notesTops = QVector<float>(m_pages, -1);
    m_pageBodies = QVector<fz_rect>(m_pages, fz_empty_rect);
    for (const Item& item : m_items) {
        // A page number kept on a page without a body is no measure of the body.
        if (item.margin && isPageNumber(paragraphText(item.paragraph.lines), PageNumberForm::Framed))
            continue;
        // A box floating beside the text, or a footnote under it, is no measure of where the
        // text ends.
        if (!item.floats && !item.note)
            m_pageBottoms[item.page] = std::max(m_pageBottoms[item.page], item.box.y1);
        if (item.note)
            m_notesTops[item.page] = m_notesTops[item.page] < 0 ? item.box.y0 : std::min(m_notesTops[item.page], item.box.y0);
        m_pageBodies[item.page] = fz_union_rect(m_pageBodies[item.page], item.box);
    }
    // Pages by size (the sizes are few): each filed under the first page of its size.
    m_sizeOf = QVector<int>(m_pages);
    m_sizeBodies.clear();
    QVector<int> firsts;
    for (int page = 0; page < m_pages; ++page) {
        // The page is taken from the iterator before firsts grows: appending may move its items.
        const auto first = std::find_if(firsts.cbegin(), firsts.cend(), [&](int other) { return samePageSize(other, page); });
        m_sizeOf[page] = first != firsts.cend() ? *first : page;
        if (m_sizeOf[page] == page)
            firsts.append(page);
        m_sizeBodies[m_sizeOf[page]] = fz_union_rect(m_sizeBodies.value(m_sizeOf[page], fz_empty_rect), m_pageBodies[page]);
    }
}

void DocumentBuilder::joinBrokenParagraphs()
{
    QList<Item> kept;
    for (const Item& item : m_items) {
        // The paragraph this one may continue: the last before it, footnotes and boxes floating
        // beside the text in between skipped.
        int previousIndex = kept.size() - 1;
        while (previousIndex >= 0 && ((kept[previousIndex].note && !item.note) || kept[previousIndex].floats))
            --previousIndex;
        // Rows of text under a picture are lines of their own.
        if (previousIndex >= 0 && item.kind == FlowBlock::Paragraph && kept[previousIndex].kind == FlowBlock::Paragraph
            && item.underPicture.isEmpty() && kept[previousIndex].underPicture.isEmpty()) {
            Item& previous = kept[previousIndex];
            // The lines where the two meet (a paragraph may have grown long by joining).
            const QString before = paragraphText(previous.paragraph.lines.mid(previous.paragraph.lines.size() - 1));
            const QString after = paragraphText(item.paragraph.lines.mid(0, 1));
            // Cut by a column or page break: the next part starts higher than the last line
            // before it, or on a later page.
            const bool moved = item.page != previous.page || item.box.y0 < previous.box.y1 - previous.size;
            // A box goes on with its own paragraph only (a shaded note cut by a page break).
            const bool sameBox = previous.around.fill == item.around.fill && previous.around.frame == item.around.frame
                                 && previous.closesBox == item.opensBox;
            const bool sameText = previous.paragraph.rtl == item.paragraph.rtl && qAbs(previous.size - item.size) < 0.5 && sameBox;
            // A line of a table of contents ends its paragraph; a page number under a page's
            // text is no paragraph the next page goes on with.
            const bool leader = previous.paragraph.leaderEnd >= 0;
            if (moved && sameText && !leader && !isPageNumber(before, PageNumberForm::Framed) && !after.isEmpty() && after[0].isLower() && !endsSentence(before)) {
                previous.paragraph.lines += item.paragraph.lines;
                previous.paragraph.keptBoxes += item.paragraph.keptBoxes;
                previous.paragraph.firstWords += item.paragraph.firstWords;
                previous.paragraph.leaderEnd = std::max(previous.paragraph.leaderEnd, item.paragraph.leaderEnd);
                // It ends in the column its last part stands in: what follows it there flows on
                // from it, and its first column did not end short.
                if (item.columns >= 0 && item.columns == previous.columns)
                    previous.endColumn = item.endColumn;
                if (previous.startPage < 0)
                    previous.startPage = previous.page;
                previous.box = item.box;
                previous.around.padding.setBottom(item.around.padding.bottom());
                previous.aroundBox.y1 = item.aroundBox.y1;
                previous.closesBox = item.closesBox;
                previous.lastBaseline = item.lastBaseline;
                previous.page = item.page;
                continue;
            }
        }
        kept.append(item);
    }
    m_items = kept;
}

bool DocumentBuilder::samePageSize(int a, int b) const
{
    const QSizeF& one = m_pageSizes[a];
    const QSizeF& other = m_pageSizes[b];
    return std::fabs(one.width() - other.width()) < documentTuning().pages.sameSizePoints && std::fabs(one.height() - other.height()) < documentTuning().pages.sameSizePoints;
}

QMarginsF DocumentBuilder::sourceMargins(int page) const
{
    const fz_rect body = page < m_sizeOf.size() ? m_sizeBodies.value(m_sizeOf[page], fz_empty_rect) : fz_empty_rect;
    if (fz_is_empty_rect(body))
        return FlowDocument().margins;
    const QSizeF& size = m_pageSizes[page];
    const auto clamped = [](double margin) { return qBound(documentTuning().pages.leastMargin, margin, documentTuning().pages.mostMargin); };
    // The last line's glyphs end above its line's foot: the text area reaches a little lower.
    return QMarginsF(clamped(body.x0), clamped(body.y0), clamped(size.width() - body.x1),
                     clamped(size.height() - body.y1 - documentTuning().pages.lastLineRoom));
}

QList<FlowPageFormat> DocumentBuilder::pageChanges() const
{
    QList<FlowPageFormat> changes;
    for (int i = 1; i < m_items.size(); ++i) {
        const int page = m_items[i].page;
        if (!samePageSize(m_items[i - 1].page, page))
            changes.append({i, m_pageSizes[page], sourceMargins(page)});
    }
    return changes;
}

void DocumentBuilder::setPageFormats(FlowDocument& document) const
{
    const int firstPage = m_items.isEmpty() ? 0 : m_items.front().page;
    if (!m_pageSizes.isEmpty())
        document.pageSize = m_pageSizes[firstPage];
    document.margins = m_pageSizes.isEmpty() ? document.margins : sourceMargins(firstPage);
    document.pageChanges = pageChanges();
    // A page of another format starts a page of its own.
    for (const FlowPageFormat& change : document.pageChanges)
        document.blocks[change.first].pageBreakBefore = false;
}

QVector<bool> DocumentBuilder::pageStarts() const
{
    QVector<bool> starts(m_items.size(), false);
    // How much room each page's text left free: from where its body ends to the top of its
    // footnotes, else to where the text area of pages of its size ends (a slide's text stops well
    // above its page's end); and how much the document's pages of its size usually leave (the
    // sizes are few: each page is filed under the first page of its size).
    QVector<float> free(m_pages, -1);
    QHash<int, QVector<float>> frees;
    QHash<int, double> textBottoms;
    for (int page = 0; page < m_pages; ++page) {
        if (!textBottoms.contains(m_sizeOf[page]))
            textBottoms.insert(m_sizeOf[page], m_pageSizes[page].height() - sourceMargins(page).bottom());
        const double limit = m_notesTops[page] >= 0 ? m_notesTops[page] : textBottoms[m_sizeOf[page]];
        // A page that shows nothing but its number leaves it all free, and says nothing of how
        // full the others are.
        if (m_pageBottoms[page] < 0) {
            free[page] = float(limit - sourceMargins(page).top());
            continue;
        }
        free[page] = float(limit - m_pageBottoms[page]);
        frees[m_sizeOf[page]].append(free[page]);
    }
    for (QVector<float>& group : frees)
        std::sort(group.begin(), group.end());
    for (int i = 1; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int before = m_items[i - 1].page;
        const QVector<float>& others = frees[m_sizeOf[before]];
        // Only where the reading goes on to a later page (a paragraph a page break cut is one again,
        // on the page it ends on, and the footnotes of the page it started on follow it).
        // A paragraph the page break cut starts on the page before: the reading went on there.
        if (item.page <= before || item.startPage == before || free[before] < 0 || others.size() < 2)
            continue;
        // The page ended well short of the others, or with room for the next page's first item
        // (a box floating beside the text takes no room) and a few lines of the text after it (a
        // heading is not left alone at a page's foot).
        int first = i;
        while (first + 1 < m_items.size() && m_items[first].floats && m_items[first + 1].page == item.page)
            ++first;
        const Item& opening = m_items[first];
        const bool textAfter = first + 1 < m_items.size() && m_items[first + 1].page == item.page && m_items[first + 1].size > 0;
        const double lineSize = textAfter ? m_items[first + 1].size : opening.size > 0 ? opening.size
                                                                                       : documentTuning().pages.usualLineSize;
        const bool room = free[before] > (opening.box.y1 - opening.box.y0) + documentTuning().pages.linesToSpare * lineSize;
        // A table or picture the page had no room for whole, where it left room for a few lines,
        // was moved to the next page whole (a float, a table kept in one piece); a table that
        // ends the page goes on there instead.
        const bool whole = opening.kind != FlowBlock::Paragraph && m_items[i - 1].kind != FlowBlock::Table
                           && free[before] > documentTuning().pages.linesToSpare * lineSize && free[before] < opening.box.y1 - opening.box.y0;
        // A page that shows nothing but its number is a page of its own.
        const bool empty = m_pageBottoms[item.page] < 0;
        starts[i] = free[before] > others[(others.size() - 1) / 4] + documentTuning().pages.shortPage * m_pageSizes[before].height() || room
                    || whole || empty;
    }
    return starts;
}

} // namespace p2w
