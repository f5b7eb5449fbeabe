// Each paragraph as a block: what its indents are measured from, its indents, its lines joined.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace p2w {

void DocumentBuilder::placeParagraphs()
{
    QHash<int, QVector<fz_rect>> floating; // by page
    for (const Item& item : m_items) {
        if (item.floats)
            floating[item.page].append(item.box);
    }
    // Where each column's items lie, without the running heads and page numbers read in it.
    QHash<QPair<int, int>, fz_rect> columns;
    for (const Item& item : m_items) {
        if (item.columns >= 0) {
            const QPair<int, int> key(item.columns, item.column);
            columns.insert(key, fz_union_rect(columns.value(key, fz_empty_rect), item.box));
        }
    }
    for (Item& item : m_items) {
        if (item.kind != FlowBlock::Paragraph && item.floats)
            continue;
        if (item.kind == FlowBlock::Paragraph && !fz_is_empty_rect(item.paragraph.container))
            continue;
        const fz_rect container = item.columns >= 0 ? columns.value(qMakePair(item.columns, item.column)) : m_pageBodies[item.page];
        // Where the source's body keeps further from the page's edges than the document's margins
        // may, the text keeps there too.
        float padLeft = 0;
        float padRight = 0;
        if (item.columns < 0) {
            const fz_rect body = m_sizeBodies.value(m_sizeOf[item.page], fz_empty_rect);
            const QMarginsF margins = sourceMargins(item.page);
            padLeft = std::max(0.0, body.x0 - margins.left());
            padRight = std::max(0.0, m_pageSizes[item.page].width() - body.x1 - margins.right());
        }
        if (item.kind != FlowBlock::Paragraph) {
            // A table or picture stands where it stood, as far in as it fits.
            const float indent = std::min(item.box.x0 - container.x0, width(container) - width(item.box)) + padLeft;
            item.indent = indent > documentTuning().paragraphs.leastBoxIndent ? indent : 0;
            continue;
        }
        item.paragraph.container = container;
        item.paragraph.padLeft = padLeft;
        item.paragraph.padRight = padRight;
        for (const fz_rect& box : floating.value(item.page)) {
            if (item.box.y1 > box.y0 && item.box.y0 < box.y1)
                item.paragraph.floatsBeside.append(box);
        }
    }
}

void DocumentBuilder::boxIndents(const Item& item, FlowBlock* block)
{
    const fz_rect container = item.paragraph.container;
    if (item.around.isEmpty() || fz_is_empty_rect(container))
        return;
    // The written text area's edges, where the page's are.
    const double areaLeft = container.x0 - item.paragraph.padLeft;
    const double areaRight = container.x1 + item.paragraph.padRight;
    const QMarginsF& padding = item.around.padding;
    block->leftIndent = item.aroundBox.x0 + kBoxLine + padding.left() - areaLeft;
    block->rightIndent = areaRight - (item.aroundBox.x1 - kBoxLine - padding.right());
    block->firstLineIndent = std::max(block->firstLineIndent, -block->leftIndent);
    block->around = item.around;
}

// The indents of a paragraph that stands where its lines stand in what holds it: the left edge
// and the first line's apart; the right edge of a paragraph of several lines clearly narrower
// than its column (a quotation) or of one set to the right; a centred one's middle. Right to left
// paragraphs keep their container's edges.
void DocumentBuilder::indent(const Paragraph& paragraph, FlowBlock* block)
{
    const fz_rect container = paragraph.container;
    const float em = paragraph.em;
    if (fz_is_empty_rect(container) || paragraph.rtl || em <= 0)
        return;
    // Where the lines not beside a floating box start (the first apart) and end.
    const auto besideFloat = [&](const fz_rect& line) {
        return std::any_of(paragraph.floatsBeside.begin(), paragraph.floatsBeside.end(),
                           [&](const fz_rect& box) { return line.y1 > box.y0 && line.y0 < box.y1; });
    };
    int lines = 0;
    float left = 1e9f;
    float right = -1e9f;
    float firstLeft = -1;
    float middles = 0; // the lines' middles, added up
    for (int i = 0; i < paragraph.lineBoxes.size(); ++i) {
        const fz_rect& line = paragraph.lineBoxes[i];
        if (besideFloat(line))
            continue;
        ++lines;
        middles += (line.x0 + line.x1) / 2;
        if (i == 0)
            firstLeft = line.x0;
        if (i > 0 || paragraph.lineBoxes.size() == 1)
            left = std::min(left, line.x0);
        right = std::max(right, line.x1);
    }
    if (lines == 0)
        return;
    if (left > right)
        left = firstLeft;
    const float room = container.x1 - container.x0;
    const float before = left - container.x0;
    const float after = container.x1 - right;
    if (paragraph.align == Align::Center) {
        // Shifted from the middle: the indent on the far side keeps its lines' middle where it
        // was (lines of different lengths each centred).
        const float shift = 2 * (middles / lines - (container.x0 + container.x1) / 2);
        if (std::fabs(shift) > documentTuning().paragraphs.leastIndent * em)
            (shift > 0 ? block->leftIndent : block->rightIndent) = std::fabs(shift);
    } else if (paragraph.align == Align::Right) {
        if (after > documentTuning().paragraphs.leastIndent * em)
            block->rightIndent = after;
    } else {
        if (before > documentTuning().paragraphs.leastIndent * em)
            block->leftIndent = before;
        if (lines > 1 && firstLeft >= 0 && std::fabs(firstLeft - left) > documentTuning().paragraphs.leastIndent * em)
            block->firstLineIndent = firstLeft - left;
        if (lines > 1 && after > documentTuning().paragraphs.narrowerBy * em)
            block->rightIndent = after;
    }
    // A hanging first line starts no further left than the container's edge.
    if (block->firstLineIndent < 0)
        block->leftIndent = std::max<double>(block->leftIndent, -block->firstLineIndent);
    block->leftIndent += paragraph.padLeft;
    block->rightIndent += paragraph.padRight;
    // A line as long as its edge allows still fits where the reader's face sets it a little wider,
    // or a word processor rounds its widths up: a ragged paragraph's line that reaches the edge
    // itself, into the margin beyond it (a justified paragraph's lines end where the page's did,
    // stretched to the edge).
    if (paragraph.align == Align::Left)
        block->rightIndent -= documentTuning().paragraphs.edgeSlackEms * em;
    else if (paragraph.align == Align::Justify)
        block->rightIndent = std::max(0.0, block->rightIndent - documentTuning().paragraphs.edgeSlackEms * em);
    // The lines keep room for a few words.
    const double least = std::max<double>(documentTuning().paragraphs.leastLineEms * em, 0.2 * room);
    const double left0 = block->leftIndent + std::max(0.0, block->firstLineIndent);
    const double excess = left0 + block->rightIndent - (room - least);
    if (excess > 0) {
        const double total = left0 + block->rightIndent;
        const double scale = total > 0 ? std::max(0.0, 1 - excess / total) : 0;
        block->leftIndent *= scale;
        block->rightIndent *= scale;
        block->firstLineIndent *= scale;
    }
}

FlowBlock DocumentBuilder::flowOf(const Paragraph& paragraph) const
{
    FlowBlock block;
    block.align = paragraph.align;
    block.rtl = paragraph.rtl;
    // A paragraph of one line is as high as the leading its place was measured with, whatever
    // the font's own: the blocks under it stay where they stood.
    block.lineSpacing = paragraph.pitch > 0 ? paragraph.pitch : documentTuning().paragraphs.naturalLeading * paragraph.em;
    indent(paragraph, &block);
    setLeaderTab(paragraph, &block);
    const QVector<bool> breaks = shortLines(paragraph, block);
    for (int l = 0; l < paragraph.lines.size(); ++l) {
        const QList<FlowRun>& line = paragraph.lines[l];
        if (block.runs.isEmpty() && !line.isEmpty() && paragraph.indent > 0) {
            // A line of code keeps its indent as spaces.
            FlowRun indent = line.front();
            indent.text = QString(qMin(paragraph.indent, 80), QLatin1Char(' '));
            block.runs.append(indent);
        }
        if (!block.runs.isEmpty() && !line.isEmpty()) {
            FlowRun& last = block.runs.back();
            last.text += l > 0 && breaks[l - 1] ? QStringLiteral("\n") : joinAfter(last.text, line.front().text);
        }
        for (const FlowRun& run : line) {
            if (!block.runs.isEmpty() && block.runs.back().sameLook(run))
                block.runs.back().text += run.text;
            else
                block.runs.append(run);
        }
    }
    return block;
}

} // namespace p2w
