// Boxes floating beside the text, anchored by the block beside or below them (a line turned along
// the margin among them, in the margin), and what keeps its place on the page: a page's last
// paragraph set low apart, a picture larger than the text area, pictures side by side with no
// text after them.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>

namespace p2w {

bool DocumentBuilder::turnedBox(const PageLayout& page, const PageItem& laid, Item* item)
{
    if (!turnedInMargin(page, laid))
        return false;
    // Read up where its last glyph stands above its first.
    const TextLine& line = page.paragraphs[laid.index].lines.front();
    const float rise = (line.glyphs.front().box.y0 + line.glyphs.front().box.y1) - (line.glyphs.back().box.y0 + line.glyphs.back().box.y1);
    Table table;
    table.flow.columnWidths.append(width(laid.box) + 2 * kCellPadding);
    table.flow.rows = 1;
    table.flow.rowHeights.append(laid.box.y1 - laid.box.y0);
    table.flow.borders = FlowTable::Frame;
    table.flow.borderColor = -1;
    FlowCell cell;
    cell.turn = rise > 0 ? TextTurn::Up : TextTurn::Down;
    table.flow.cells.append(cell);
    table.cellItems.append({*item});
    item->kind = FlowBlock::Table;
    item->table = m_tables.size();
    item->paragraph = Paragraph();
    item->floats = true;
    item->turned = true;
    m_tables.append(table);
    return true;
}

float DocumentBuilder::turnedX(const Item& box) const
{
    const QMarginsF margins = sourceMargins(box.page);
    const double pageWidth = m_pageSizes[box.page].width();
    const double boxWidth = m_tables[box.table].flow.columnWidths.front();
    const double left = box.box.x0 - kCellPadding;
    if (box.box.x1 <= margins.left())
        return float(qBound(0.0, left, margins.left() - boxWidth));
    if (box.box.x0 >= pageWidth - margins.right())
        return float(qBound(pageWidth - margins.right(), left, pageWidth - boxWidth));
    return float(left);
}

DocumentBuilder::Item DocumentBuilder::unanchored(Item box)
{
    box.atPlace = box.kind == FlowBlock::Image;
    box.floats = false;
    return box;
}

void DocumentBuilder::placeFloats()
{
    // A picture or a tinted or framed box standing beside a paragraph of its page (side by side,
    // level with it for half the height of the lower of the two: a logo beside a title, an
    // infobox read before the text beside it) floats beside it too; a picture beside a paragraph
    // of one line only (a paragraph beside a picture of its own is no running text around it).
    for (Item& box : m_items) {
        const bool panel = box.kind == FlowBlock::Table && m_tables[box.table].flow.borders == FlowTable::Frame;
        if ((box.kind != FlowBlock::Image && !panel) || box.floats || box.columns >= 0)
            continue;
        for (const Item& text : m_items) {
            if (text.kind != FlowBlock::Paragraph || text.page != box.page || text.columns >= 0
                || (!panel && text.paragraph.lines.size() != 1) || overlapX(text.box, box.box))
                continue;
            const float level = std::min(text.box.y1, box.box.y1) - std::max(text.box.y0, box.box.y0);
            if (level > documentTuning().paragraphs.besideShare * std::min(text.box.y1 - text.box.y0, box.box.y1 - box.box.y0)) {
                box.floats = true;
                break;
            }
        }
    }
    QList<Item> placed;
    QList<Item> floating; // boxes of the page not yet placed
    // The text a box floats beside anchors it.
    const auto anchorOf = [](const Item& box, const Item& block) {
        return !block.floats && block.kind == FlowBlock::Paragraph && block.page == box.page && block.box.y1 > box.box.y0;
    };
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // Each box waiting goes before the first block beside or below it.
        for (int f = 0; f < floating.size();) {
            if (anchorOf(floating[f], item)) {
                placed.append(floating.takeAt(f));
                // A line turned along the margin stands in no column: it goes where its anchor does.
                if (placed.last().turned) {
                    placed.last().columns = item.columns;
                    placed.last().column = item.column;
                    placed.last().endColumn = item.column;
                }
                continue;
            }
            if (floating[f].page != item.page) {
                placed.append(unanchored(floating.takeAt(f)));
                continue;
            }
            ++f;
        }
        if (!item.floats) {
            placed.append(item);
            continue;
        }
        // A box read after the text beside it goes back before the first block beside or below
        // it; where it is the last of its page, it is placed from the page's top, anchored by a
        // paragraph of its own there: after the text, its anchor would follow the text that
        // fills its page onto the next.
        bool later = false;
        for (int j = i + 1; j < m_items.size() && m_items[j].page == item.page && !later; ++j)
            later = m_items[j].kind == FlowBlock::Paragraph && !m_items[j].floats;
        int at = placed.size();
        while (at > 0 && anchorOf(item, placed[at - 1]))
            --at;
        if (at < placed.size()) {
            Item box = item;
            box.fromPage = !later;
            placed.insert(at, box);
        } else {
            floating.append(item);
        }
    }
    for (const Item& alone : floating)
        placed.append(unanchored(alone));
    m_items = placed;
}

void DocumentBuilder::setFloats(QList<FlowBlock>& blocks) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_items[i].floats)
            continue;
        // Anchored to the first block after it that does not float (placeFloats made sure of one),
        // or, placed from the page's top, by a paragraph of its own.
        int anchor = i + 1;
        while (anchor < m_items.size() && m_items[anchor].floats)
            ++anchor;
        if (m_items[i].fromPage) {
            blocks[i].floats = true;
            blocks[i].floatFromPage = true;
            blocks[i].floatX = m_items[i].turned ? turnedX(m_items[i]) : m_items[i].box.x0;
            blocks[i].floatY = m_items[i].box.y0;
            continue;
        }
        if (anchor == m_items.size())
            continue;
        blocks[i].floats = true;
        // The page it opens starts with its anchor, which holds it.
        blocks[anchor].pageBreakBefore = blocks[anchor].pageBreakBefore || blocks[i].pageBreakBefore;
        blocks[i].pageBreakBefore = false;
        // A line turned along the margin stays in the margin, clear of the text area.
        blocks[i].floatX = m_items[i].turned ? turnedX(m_items[i]) : m_items[i].box.x0;
        // Never above its anchor: it would push the text before the anchor aside.
        blocks[i].floatY = std::max(0.0f, m_items[i].box.y0 - m_items[anchor].box.y0);
    }
}

void DocumentBuilder::setPageFeet(QList<FlowBlock>& blocks) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // A picture larger than the text area (a page's scan, a picture to the page's edges), or
        // beside others with no text after it, stands where it stood, as large, rather than
        // shrunk into the margins or set under the others.
        if (item.kind != FlowBlock::Image || item.floats)
            continue;
        const QSizeF& page = m_pageSizes[item.page];
        const QMarginsF margins = sourceMargins(item.page);
        if (item.atPlace || width(item.box) > page.width() - margins.left() - margins.right() + 1
            || item.box.y1 - item.box.y0 > page.height() - margins.top() - margins.bottom() + 1) {
            blocks[i].pageY = std::max(0.0f, item.box.y0);
            blocks[i].floatX = std::max(0.0f, item.box.x0);
            blocks[i].spaceBefore = 0;
            // Text set above and below a picture that reaches into the margins would not fit on
            // its page (and a reader's layout trips on it): it stands in front, unwrapped.
            blocks[i].overText = item.box.y0 < margins.top() || item.box.y1 > page.height() - margins.bottom();
        }
    }
    // What stands out of the flow takes no room in it: a box floating beside the text, a picture
    // at its place on the page.
    const auto outOfFlow = [&](int i) { return m_items[i].floats || blocks[i].pageY >= 0; };
    for (int i = 1; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // The last block of its page in the flow, a paragraph below the page's middle (a footnote
        // too), but for a row of text under a picture, which has its place already.
        int next = i + 1;
        while (next < m_items.size() && m_items[next].page == item.page && outOfFlow(next))
            ++next;
        const bool last = next == m_items.size() || m_items[next].page != item.page;
        if (!last || item.kind != FlowBlock::Paragraph || item.box.y0 < m_pageSizes[item.page].height() / 2
            || !item.underPicture.isEmpty())
            continue;
        // With the paragraphs right above it, a line's pitch apart or less (the lines of an
        // address, a footer's lines each a paragraph), apart from the text above them by more than
        // a few of its lines.
        int first = i;
        while (first > 0 && m_items[first - 1].page == item.page && !outOfFlow(first - 1) && m_items[first - 1].kind == FlowBlock::Paragraph
               && m_items[first].box.y0 - m_items[first - 1].box.y1 < item.size)
            --first;
        float above = -1;
        for (int j = first - 1; j >= 0 && m_items[j].page == item.page; --j) {
            if (!outOfFlow(j))
                above = std::max(above, m_items[j].box.y1);
        }
        if (above < 0 || m_items[first].box.y0 - above < documentTuning().paragraphs.footGapLines * item.size)
            continue;
        for (int j = first; j <= i; ++j) {
            blocks[j].pageY = blockTop(m_items[j]);
            blocks[j].spaceBefore = 0;
        }
    }
}

} // namespace p2w
