#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <cmath>

namespace p2w {

namespace {
} // namespace

float DocumentBuilder::blockTop(const Item& item)
{
    if (item.opensBox)
        return item.aroundBox.y0;
    if (item.kind != FlowBlock::Paragraph)
        return item.box.y0;
    const float leading = item.paragraph.pitch > 0 ? item.paragraph.pitch : documentTuning().paragraphs.naturalLeading * item.size;
    return item.firstBaseline + documentTuning().paragraphs.descent * item.size - leading;
}

float DocumentBuilder::blockEnd(const Item& item)
{
    if (item.closesBox)
        return item.aroundBox.y1;
    if (item.kind != FlowBlock::Paragraph)
        return item.box.y1;
    return item.lastBaseline + documentTuning().paragraphs.descent * item.size;
}

CellAlign DocumentBuilder::placeInCell(const QList<Item>& content, float top, float bottom)
{
    if (content.isEmpty())
        return CellAlign::Top;
    const Item& last = content.back();
    const float end = blockEnd(last);
    const float above = blockTop(content.front()) - top;
    const float below = bottom - end;
    const float size = content.front().size > 0 ? content.front().size : documentTuning().pages.usualLineSize;
    // A cell hardly taller than its text tells nothing: its text stands at the top, as a word
    // processor sets it by default.
    const float room = above + below;
    if (room < documentTuning().cells.leastRoomLines * documentTuning().paragraphs.naturalLeading * size)
        return CellAlign::Top;
    if (std::fabs(above - below) <= documentTuning().cells.middleShare * room)
        return CellAlign::Middle;
    return above >= documentTuning().cells.bottomRatio * below ? CellAlign::Bottom : CellAlign::Top;
}

void DocumentBuilder::spacePageTops(QList<FlowBlock>& blocks) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // The document's first page, a page after a break or one of another size; on any other
        // the text flows on from the page before.
        const bool opensPage = i == 0 || blocks[i].pageBreakBefore || !samePageSize(m_items[i - 1].page, item.page);
        if (item.floats || !opensPage)
            continue;
        // As far down from the top of the text area as it stood (a title set low, a chapter's
        // first page), but never so far that the block leaves its page, a table's least so should
        // it print a line higher (its rows are at least as high as their text); on a page the
        // text fills, as far as still leaves a line's room under the text, which may print a
        // little higher than on the page.
        const QMarginsF margins = sourceMargins(item.page);
        const double textBottom = m_pageSizes[item.page].height() - margins.bottom();
        const double lineSize = documentTuning().pages.usualLineSize;
        const double grows = item.kind == FlowBlock::Table ? lineSize : 0;
        const double room = textBottom - margins.top() - (item.box.y1 - item.box.y0) - grows;
        const double spare = m_pageBottoms[item.page] < 0 ? lineSize : textBottom - m_pageBottoms[item.page];
        const double space = blockTop(item) - margins.top() - qMax(0.0, lineSize - spare);
        if (space > 0)
            blocks[i].spaceBefore = qBound(0.0, space, qMax(0.0, room));
    }
}

void DocumentBuilder::spaceBlocks(const QList<Item>& items, QList<FlowBlock>& blocks)
{
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        blocks[i].spaceBefore = 0;
        // A box floating beside the text takes no room in it: the block after it is spaced from
        // the one before it.
        int before = i - 1;
        while (before >= 0 && items[before].floats)
            --before;
        if (item.floats || before < 0)
            continue;
        const Item& previous = items[before];
        // Only below the block before on the same page, wherever across it (a centred title
        // under a line at the left, an abstract under a title block), but not from the foot of
        // one column to the next one's.
        const bool nextColumn = previous.columns >= 0 && previous.columns == item.columns && previous.endColumn != item.column;
        if (previous.page != item.page || item.box.y0 < previous.box.y1 - 2 || nextColumn)
            continue;
        // From where the block before ends to where this one's first line (as tall as its
        // leading) starts; under columns, from where the longest of them ends.
        float end = blockEnd(previous);
        for (int j = before - 1; j >= 0 && previous.columns >= 0 && item.columns != previous.columns; --j) {
            if (items[j].columns == previous.columns && items[j].page == previous.page && !items[j].floats)
                end = std::max(end, blockEnd(items[j]));
        }
        blocks[i].spaceBefore = qBound(0.0f, blockTop(item) - end, documentTuning().paragraphs.mostSpace);
    }
}

} // namespace p2w
