#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace p2w {

namespace {

// The distance between the baselines of a paragraph's lines (the middle one of its lines'), as
// its lines are set apart; 0 for a paragraph of one line, or lines set further apart than text is
// (a paragraph in name only).
float linePitch(const QVector<TextLine>& lines)
{
    QVector<float> pitches;
    for (int i = 1; i < lines.size(); ++i)
        pitches.append(lines[i].baseline - lines[i - 1].baseline);
    if (pitches.isEmpty())
        return 0;
    std::sort(pitches.begin(), pitches.end());
    const float pitch = pitches[pitches.size() / 2];
    const float size = lines.front().size;
    return pitch > 0 && pitch <= documentTuning().paragraphs.mostPitch * size ? pitch : 0;
}

// The marks a glyph gives its run: the highlight behind it and the lines drawn with it.
void takeMarks(FlowRun& run, const Glyph& glyph)
{
    run.shading = glyph.background;
    run.underline = glyph.underline;
    run.underlineColor = glyph.underlineColor;
    run.strikeColor = glyph.strikeColor;
}

// A table most of whose letters are of a script read right to left (an Arabic or Hebrew table;
// figures read either way) is read from its rightmost column: its columns and cells go in that
// order, as a right-to-left table holds them, so that a word processor sets them back where the
// page has them.
FlowTable readRightToLeft(FlowTable table)
{
    int rtl = 0;
    int ltr = 0;
    for (const FlowCell& cell : table.cells) {
        for (const FlowBlock& block : cell.paragraphs) {
            for (const FlowRun& run : block.runs) {
                for (const QChar c : run.text) {
                    const QChar::Direction direction = c.direction();
                    rtl += direction == QChar::DirR || direction == QChar::DirAL ? 1 : 0;
                    ltr += direction == QChar::DirL ? 1 : 0;
                }
            }
        }
    }
    if (table.columnWidths.size() < 2 || rtl <= ltr)
        return table;
    table.rtl = true;
    const int columns = table.columnWidths.size();
    std::reverse(table.columnWidths.begin(), table.columnWidths.end());
    for (FlowCell& cell : table.cells)
        cell.column = columns - cell.column - cell.columnSpan;
    std::stable_sort(table.cells.begin(), table.cells.end(), [](const FlowCell& a, const FlowCell& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
    return table;
}

} // namespace

DocumentBuilder::DocumentBuilder(const Looks& looks)
    : m_looks(looks)
{
}

QList<FlowRun> DocumentBuilder::runsOf(const TextLine& line)
{
    QList<FlowRun> runs;
    for (const Glyph& glyph : line.glyphs) {
        if (glyph.isSpace()) {
            if (runs.isEmpty())
                continue;
            // The space after an index or exponent sits on the baseline.
            if (runs.back().shift != 0) {
                FlowRun base = runs.back();
                base.shift = 0;
                base.size = line.size;
                base.text.clear();
                runs.append(base);
            }
            // A space between highlighted or underlined words is marked so, one after them is not.
            FlowRun marked = runs.back();
            takeMarks(marked, glyph);
            if (!marked.sameMarks(runs.back())) {
                marked.text.clear();
                marked.image = -1;
                runs.append(marked);
            }
            runs.back().text += QLatin1Char(' ');
            continue;
        }
        if (glyph.figure >= 0) {
            // A picture in the line is a run of its own; one not drawn leaves nothing.
            if (m_page && m_pictures && glyph.figure < m_pictures->size() && !(*m_pictures)[glyph.figure].data.isEmpty()) {
                FlowRun picture;
                picture.size = line.size;
                picture.image = m_images.size();
                m_images.append((*m_pictures)[glyph.figure]);
                m_images.last().description = m_page->figures[glyph.figure].labelText;
                runs.append(picture);
            }
            continue;
        }
        FlowRun look;
        if (glyph.look >= 0) {
            const Look& font = m_looks[glyph.look];
            look.font = font.font;
            look.bold = font.bold;
            look.italic = font.italic;
        }
        // Raised and lowered text keeps the size of its line; the outputs make it smaller.
        look.shift = int(glyph.shift);
        look.color = glyph.color;
        takeMarks(look, glyph);
        look.size = glyph.shift == Shift::Base ? glyph.size : line.size;
        if (runs.isEmpty() || !runs.back().sameLook(look))
            runs.append(look);
        runs.back().text += glyphText(glyph.c);
    }
    return runs;
}

DocumentBuilder::Paragraph DocumentBuilder::convert(const LaidParagraph& laid, fz_rect container)
{
    Paragraph paragraph;
    paragraph.align = laid.align;
    paragraph.rtl = laid.rtl;
    paragraph.indent = laid.indent;
    paragraph.pitch = linePitch(laid.lines);
    paragraph.container = container;
    for (const TextLine& line : laid.lines)
        paragraph.lineBoxes.append(line.box);
    paragraph.em = laid.lines.isEmpty() ? 0 : laid.lines.front().size;
    for (const TextLine& line : laid.lines) {
        QList<FlowRun> runs = runsOf(line);
        if (runs.isEmpty())
            continue;
        if (hasLeader(line) && leaderToTab(runs))
            paragraph.leaderEnd = std::max(paragraph.leaderEnd, line.box.x1);
        QString text;
        for (const FlowRun& run : runs)
            text += run.text;
        learnWords(text);
        paragraph.lines.append(runs);
        paragraph.keptBoxes.append(line.box);
        paragraph.firstWords.append(firstWordWidth(line));
    }
    return paragraph;
}

int DocumentBuilder::tableOf(const FoundTable& found)
{
    Table table;
    for (int c = 0; c + 1 < found.columns.size(); ++c)
        table.flow.columnWidths.append(found.columns[c + 1] - found.columns[c]);
    table.flow.rows = found.rows.size() - 1;
    table.flow.borders = found.ruled ? FlowTable::Grid : FlowTable::None;
    // A drawn table's rows are as high as on the page; so are those of one found from the text's
    // alignment whose rows stand apart (a list of names set wide), from the top of each row's text
    // to the next row's.
    for (int r = 0; (found.ruled || found.shaded || rowsSetApart(found)) && r + 1 < found.rows.size(); ++r)
        table.flow.rowHeights.append(found.rows[r + 1] - found.rows[r]);
    for (const FoundTable::Cell& foundCell : found.cells) {
        FlowCell cell;
        static_cast<CellPlace&>(cell) = foundCell;
        cell.shading = foundCell.shading;
        cell.ruleAbove = foundCell.ruleAbove;
        cell.ruleBelow = foundCell.ruleBelow;
        table.flow.cells.append(cell);
        QList<Item> content;
        const int last = std::min<int>(foundCell.column + foundCell.columnSpan, found.columns.size() - 1);
        const fz_rect inside = fz_make_rect(found.columns[foundCell.column] + kCellPadding, found.box.y0,
                                            found.columns[last] - kCellPadding, found.box.y1);
        for (int p = 0; p <= foundCell.paragraphs.size(); ++p) {
            // The tables drawn in the cell, each where it stands among the paragraphs.
            for (int n = 0; n < foundCell.nested.size(); ++n) {
                if (foundCell.nestedAfter[n] != p)
                    continue;
                Item nested;
                nested.kind = FlowBlock::Table;
                nested.box = foundCell.nested[n].box;
                nested.table = tableOf(foundCell.nested[n]);
                content.append(nested);
            }
            if (p == foundCell.paragraphs.size())
                break;
            const LaidParagraph& laidParagraph = foundCell.paragraphs[p];
            Item paragraph;
            paragraph.box = laidParagraph.box;
            paragraph.size = laidParagraph.lines.front().size;
            paragraph.firstBaseline = laidParagraph.lines.front().baseline;
            paragraph.lastBaseline = laidParagraph.lines.back().baseline;
            paragraph.paragraph = convert(laidParagraph, inside);
            if (!paragraph.paragraph.lines.isEmpty())
                content.append(paragraph);
        }
        // A drawn table's text stands where it stood between the rulings.
        if (found.ruled || found.shaded)
            table.flow.cells.last().vertical = placeInCell(content, found.rows[foundCell.row], found.rows[foundCell.row + foundCell.rowSpan]);
        table.cellItems.append(content);
    }
    if (!found.ruled && !found.shaded)
        placeInTextRows(table);
    m_tables.append(table);
    return m_tables.size() - 1;
}

bool DocumentBuilder::rowsSetApart(const FoundTable& found)
{
    // Each row's distance to the next against the leading of its tallest cell's lines, the
    // table's usual one.
    QVector<float> shares;
    for (int r = 0; r + 2 < found.rows.size(); ++r) {
        float size = 0;
        int lines = 0;
        for (const FoundTable::Cell& cell : found.cells) {
            if (cell.row != r || cell.rowSpan != 1)
                continue;
            int cellLines = 0;
            for (const LaidParagraph& paragraph : cell.paragraphs) {
                cellLines += paragraph.lines.size();
                for (const TextLine& line : paragraph.lines)
                    size = std::max(size, line.size);
            }
            lines = std::max(lines, cellLines);
        }
        if (size > 0)
            shares.append((found.rows[r + 1] - found.rows[r]) / (documentTuning().paragraphs.naturalLeading * size * lines));
    }
    if (shares.isEmpty())
        return false;
    std::nth_element(shares.begin(), shares.begin() + shares.size() / 2, shares.end());
    return shares[shares.size() / 2] >= documentTuning().cells.rowsApart;
}

void DocumentBuilder::placeInTextRows(Table& table)
{
    // A table found from the text knows no rulings: each cell's text stands where it stood
    // among the row's text (numbers on the last line of a label wrapped above them).
    QVector<float> tops(table.flow.rows, 1e9f);
    QVector<float> bottoms(table.flow.rows, -1e9f);
    for (int i = 0; i < table.flow.cells.size(); ++i) {
        const QList<Item>& content = table.cellItems[i];
        const int row = table.flow.cells[i].row;
        if (content.isEmpty() || table.flow.cells[i].rowSpan != 1 || row < 0 || row >= table.flow.rows)
            continue;
        tops[row] = std::min(tops[row], blockTop(content.front()));
        bottoms[row] = std::max(bottoms[row], blockEnd(content.back()));
    }
    for (int i = 0; i < table.flow.cells.size(); ++i) {
        const int row = table.flow.cells[i].row;
        if (table.flow.cells[i].rowSpan == 1 && row >= 0 && row < table.flow.rows && tops[row] < bottoms[row])
            table.flow.cells[i].vertical = placeInCell(table.cellItems[i], tops[row], bottoms[row]);
    }
}

bool DocumentBuilder::itemOf(const PageLayout& page, const PageItem& laid, const QList<FlowImage>& pictures, Item* item,
                             fz_rect container)
{
    item->page = m_pages;
    item->box = laid.box;
    item->margin = laid.margin;
    item->note = laid.note;
    switch (laid.kind) {
    case PageItem::Paragraph:
        item->paragraph = convert(page.paragraphs[laid.index], container);
        item->size = page.paragraphs[laid.index].lines.front().size;
        item->firstBaseline = page.paragraphs[laid.index].lines.front().baseline;
        item->lastBaseline = page.paragraphs[laid.index].lines.back().baseline;
        return !item->paragraph.lines.isEmpty();
    case PageItem::Figure:
        if (laid.index >= pictures.size() || pictures[laid.index].data.isEmpty())
            return false;
        item->kind = FlowBlock::Image;
        item->image = m_images.size();
        m_images.append(pictures[laid.index]);
        m_images.last().description = page.figures[laid.index].labelText;
        return true;
    case PageItem::Table:
        item->kind = FlowBlock::Table;
        item->table = tableOf(page.tables[laid.index]);
        return true;
    case PageItem::Panel: {
        // A table with the panel's tint and frame around what it holds: one cell, or a cell for
        // each part it holds side by side (its text beside a picture).
        const FoundPanel& panel = page.panels[laid.index];
        QVector<float> edges = {panel.box.x0};
        QVector<fz_rect> boxes;
        for (const PageItem& inner : panel.items)
            boxes.append(inner.box);
        std::sort(boxes.begin(), boxes.end(), [](const fz_rect& a, const fz_rect& b) { return a.x0 < b.x0; });
        for (int i = 1; i < boxes.size(); ++i) {
            const float reach = std::accumulate(boxes.begin(), boxes.begin() + i, boxes.front().x1,
                                                [](float most, const fz_rect& box) { return std::max(most, box.x1); });
            if (boxes[i].x0 > reach)
                edges.append((reach + boxes[i].x0) / 2);
        }
        edges.append(panel.box.x1);
        Table table;
        table.flow.rows = 1;
        table.flow.borders = FlowTable::Frame;
        // As high as on the page: its text, and the room around it.
        table.flow.rowHeights.append(panel.box.y1 - panel.box.y0);
        table.flow.borderColor = panel.border;
        table.flow.shading = panel.fill;
        for (int c = 0; c + 1 < edges.size(); ++c) {
            QList<Item> content;
            const fz_rect inside = fz_make_rect(edges[c] + kCellPadding, panel.box.y0, edges[c + 1] - kCellPadding, panel.box.y1);
            for (const PageItem& inner : panel.items) {
                Item part;
                const float middle = (inner.box.x0 + inner.box.x1) / 2;
                if (middle >= edges[c] && middle < edges[c + 1] && itemOf(page, inner, pictures, &part, inside))
                    content.append(part);
            }
            table.flow.columnWidths.append(edges[c + 1] - edges[c]);
            FlowCell cell;
            cell.column = c;
            cell.vertical = placeInCell(content, panel.box.y0, panel.box.y1);
            table.flow.cells.append(cell);
            table.cellItems.append(content);
        }
        if (std::all_of(table.cellItems.begin(), table.cellItems.end(), [](const QList<Item>& content) { return content.isEmpty(); }))
            return false;
        item->kind = FlowBlock::Table;
        item->table = m_tables.size();
        m_tables.append(table);
        return true;
    }
    }
    return false;
}

QList<DocumentBuilder::Item> DocumentBuilder::boxedParagraphs(const PageLayout& page, const PageItem& laid, const QList<FlowImage>& pictures)
{
    const FoundPanel& panel = page.panels[laid.index];
    if (laid.floats || panel.items.isEmpty())
        return {};
    // A box with text of its column level with it (a form's field beside its label) stands
    // where it stood, apart from the text's flow.
    for (const PageItem& other : page.items) {
        const float level = std::min(other.box.y1, panel.box.y1) - std::max(other.box.y0, panel.box.y0);
        if (&other != &laid && other.columns == laid.columns && other.column == laid.column && !overlapX(other.box, panel.box)
            && level > 0.5f * std::min(other.box.y1 - other.box.y0, panel.box.y1 - panel.box.y0))
            return {};
    }
    QList<Item> items;
    float left = panel.box.x1;
    float right = panel.box.x0;
    float flushLeft = -1; // where the lines set flush left start
    for (const PageItem& inner : panel.items) {
        Item item;
        if (inner.kind != PageItem::Paragraph)
            return {};
        if (!itemOf(page, inner, pictures, &item))
            continue;
        const Align align = item.paragraph.align;
        for (const fz_rect& line : item.paragraph.lineBoxes) {
            left = std::min(left, line.x0);
            right = std::max(right, line.x1);
            // Paragraphs set in from one another (a list in a box) keep their indents only in a box of their own.
            if (align == Align::Left || align == Align::Justify) {
                if (flushLeft >= 0 && std::fabs(line.x0 - flushLeft) > documentTuning().paragraphs.leastIndent * item.size)
                    return {};
                flushLeft = flushLeft < 0 ? line.x0 : std::min(flushLeft, line.x0);
            }
        }
        // Paragraphs level with one another (a title and a telephone number beside it on one
        // bar) are no paragraphs one under the other.
        if (!items.isEmpty() && blockTop(item) < blockEnd(items.back()) - documentTuning().paragraphs.leastIndent * item.size)
            return {};
        item.margin = laid.margin;
        item.note = laid.note;
        items.append(item);
    }
    if (items.isEmpty())
        return {};
    // The room between the text and the box's edges; a box with a line's room or more above or
    // below its text (a field to be filled in, a note's box drawn taller than its text) stays a
    // box of its own.
    const QMarginsF room(left - panel.box.x0, blockTop(items.front()) - panel.box.y0, panel.box.x1 - right, panel.box.y1 - blockEnd(items.back()));
    const float line = documentTuning().paragraphs.naturalLeading;
    if (room.top() > line * items.front().size || room.bottom() > line * items.back().size)
        return {};
    // The box as written: as far from the text as the page has it, up to what a paragraph's
    // border keeps, the text where it stood. A box around text set flush left keeps its right
    // edge, and the room there is as on the left where the lines leave it (a ragged line tells
    // nothing of where the box's text may reach); around text set flush right the other way
    // round; around text set otherwise (centred) both edges, and the room the lines leave.
    const auto padding = [](double space) { return qBound(0.0, space - kBoxLine, kMostBoxPadding); };
    const auto allSet = [&](std::initializer_list<Align> aligns) {
        return std::all_of(items.begin(), items.end(), [&](const Item& item) {
            return std::find(aligns.begin(), aligns.end(), item.paragraph.align) != aligns.end();
        });
    };
    double padLeft = padding(room.left());
    double padRight = padding(room.right());
    fz_rect box = panel.box;
    if (allSet({Align::Left, Align::Justify})) {
        padRight = std::min(padLeft, padRight);
        box.x0 = std::max(box.x0, float(left - padLeft - kBoxLine));
    } else if (allSet({Align::Right})) {
        padLeft = std::min(padLeft, padRight);
        box.x1 = std::min(box.x1, float(right + padRight + kBoxLine));
    } else if (allSet({Align::Center})) {
        padLeft = padRight = std::min(padLeft, padRight);
    }
    const QMarginsF pads(padLeft, padding(room.top()), padRight, padding(room.bottom()));
    box.y0 = std::max(box.y0, float(blockTop(items.front()) - pads.top() - kBoxLine));
    box.y1 = std::min(box.y1, float(blockEnd(items.back()) + pads.bottom() + kBoxLine));
    FlowBox around;
    around.fill = panel.fill;
    around.frame = panel.border;
    around.padding = pads;
    for (Item& item : items) {
        item.around = around;
        item.aroundBox = box;
    }
    items.front().opensBox = true;
    items.back().closesBox = true;
    return items;
}

void DocumentBuilder::addPage(const PageLayout& page, const QList<FlowImage>& pictures, const PageGraphics& graphics)
{
    // The page's pictures, for those standing in its lines.
    m_page = &page;
    m_pictures = &pictures;
    m_pageSizes.append(QSizeF(page.mediabox.x1 - page.mediabox.x0, page.mediabox.y1 - page.mediabox.y0));
    const int firstColumns = m_columns.size();
    m_columns += page.columns;
    QSet<int> overText;
    const int firstItem = m_items.size();
    m_items += coveredItems(page, pictures, graphics, &overText);
    for (const PageItem& laid : page.items) {
        if (laid.kind == PageItem::Figure && overText.contains(laid.index))
            continue;
        // A box in the flow around paragraphs only (a heading set on a bar, a shaded note) is
        // their shading and border; any other item is one of the document's.
        QList<Item> items = laid.kind == PageItem::Panel ? boxedParagraphs(page, laid, pictures) : QList<Item>();
        Item item;
        if (items.isEmpty() && itemOf(page, laid, pictures, &item)) {
            turnedBox(page, laid, &item);
            items.append(item);
        }
        for (Item& each : items) {
            each.columns = laid.columns >= 0 ? firstColumns + laid.columns : -1;
            each.floats = each.floats || (laid.floats && each.kind != FlowBlock::Paragraph);
            each.column = laid.column;
            each.endColumn = laid.column;
            m_items.append(each);
        }
    }
    // A blank page stays a page: an empty paragraph holds its place, so the pages after it keep
    // their numbers.
    if (m_items.size() == firstItem) {
        Item blank;
        blank.page = m_pages;
        blank.blank = true;
        m_items.append(blank);
    }
    ++m_pages;
    m_page = nullptr;
    m_pictures = nullptr;
}

QString DocumentBuilder::paragraphText(const QList<QList<FlowRun>>& lines)
{
    QStringList texts;
    for (const QList<FlowRun>& line : lines) {
        QString text;
        for (const FlowRun& run : line)
            text += run.text;
        texts << text;
    }
    return texts.join(QLatin1Char(' '));
}

FlowBlock DocumentBuilder::blockOf(const Item& item) const
{
    if (item.kind == FlowBlock::Paragraph) {
        FlowBlock block = flowOf(item.paragraph);
        boxIndents(item, &block);
        return block;
    }
    FlowBlock block;
    block.kind = item.kind;
    block.image = item.image;
    block.table = item.table;
    block.leftIndent = item.indent;
    return block;
}

// The steps that join the pages into the document once every page is in, in their order: what
// each takes, and what must run before it.
const DocumentBuilder::Step DocumentBuilder::kSteps[] = {
    // The faces the looks are written in, from every page's widths: first, lines are measured in them.
    [](DocumentBuilder& b, FlowDocument&) { b.m_faces = b.m_looks.writtenFaces(); },
    // Running heads, feet and page numbers, out of the body into the header and footer: before
    // anything measures the body.
    [](DocumentBuilder& b, FlowDocument& d) {
        b.dropMarginLines();
        d.header = b.m_header;
        d.footer = b.m_footer;
        d.numbering = b.m_numbering;
    },
    // Where each page's body lies and ends: once the margin lines are out.
    [](DocumentBuilder& b, FlowDocument&) { b.measureBodies(); },
    // Boxes beside the text, before the block that anchors them: before the paragraphs beside them
    // are measured and broken paragraphs joined across them.
    [](DocumentBuilder& b, FlowDocument&) { b.placeFloats(); },
    // What each paragraph's indents are measured from (the bodies, the floats): before a broken
    // paragraph's parts are one.
    [](DocumentBuilder& b, FlowDocument&) { b.placeParagraphs(); },
    // Paragraphs a column or page break cut, joined again: the last step on the items.
    [](DocumentBuilder& b, FlowDocument&) { b.joinBrokenParagraphs(); },
    // The tables' cells as blocks: once the faces are known.
    [](DocumentBuilder& b, FlowDocument& d) { b.makeTables(d); },
    // The items as blocks, with the pages the document starts: once the items are final.
    [](DocumentBuilder& b, FlowDocument& d) { b.makeBlocks(d); },
    // Sections of columns and their column breaks: once the page breaks are marked.
    [](DocumentBuilder& b, FlowDocument& d) { d.sections = b.columnSections(d.blocks); },
    // The space above each block, from the one above it on its page.
    [](DocumentBuilder& b, FlowDocument& d) { spaceBlocks(b.m_items, d.blocks); },
    // The space above a page's first block: after spaceBlocks, which it overrides there.
    [](DocumentBuilder& b, FlowDocument& d) { b.spacePageTops(d.blocks); },
    // Floating boxes placed, their page breaks moved to their anchors: after the spacing.
    [](DocumentBuilder& b, FlowDocument& d) { b.setFloats(d.blocks); },
    // Pages' last paragraphs and large pictures at their place: after the floats, which stand out of the flow.
    [](DocumentBuilder& b, FlowDocument& d) { b.setPageFeet(d.blocks); },
    // Rows of text under a picture at their place: after the pages' tops are spaced.
    [](DocumentBuilder& b, FlowDocument& d) { b.placeUnderPicture(d.blocks); },
    // The pages' sizes and margins, a page of another format started by its section: after the
    // floats moved their page breaks.
    [](DocumentBuilder& b, FlowDocument& d) { b.setPageFormats(d); },
    // Each run in a reader font, and the fonts the document names: last, once every run is made.
    [](DocumentBuilder& b, FlowDocument& d) {
        b.setReaderFaces(d);
        d.fonts = b.m_looks.fonts().fontsNamed(d.fontNames());
    },
};

FlowDocument DocumentBuilder::finish()
{
    FlowDocument document;
    for (const Step step : kSteps)
        step(*this, document);
    return document;
}

void DocumentBuilder::makeTables(FlowDocument& document) const
{
    for (const Table& table : m_tables) {
        FlowTable flow = table.flow;
        // A cell's blocks are apart as in the source, and none below its last: the row is as
        // high as its text.
        for (int i = 0; i < flow.cells.size(); ++i) {
            for (const Item& item : table.cellItems[i])
                flow.cells[i].paragraphs.append(blockOf(item));
            spaceBlocks(table.cellItems[i], flow.cells[i].paragraphs);
            // A drawn table's rows are as high as on the page: its cells' paragraphs add no space
            // of their own; a panel's keep theirs apart.
            for (FlowBlock& block : flow.cells[i].paragraphs) {
                if (!flow.rowHeights.isEmpty() && flow.borders != FlowTable::Frame)
                    block.spaceBefore = 0;
            }
        }
        document.tables.append(readRightToLeft(flow));
    }
}

void DocumentBuilder::makeBlocks(FlowDocument& document) const
{
    document.images = m_images;
    QVector<bool> starts = pageStarts();
    startPicturePages(starts);
    for (int i = 0; i < m_items.size(); ++i) {
        document.blocks.append(blockOf(m_items[i]));
        document.blocks.last().pageBreakBefore = starts[i];
    }
}

} // namespace p2w
