#include "platform/pdf2word/engine/layout/PageLayout.h"

#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/RegionParts.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"

namespace p2w {

namespace {

// One place in a region's reading order: a line, a footnote's line, or an obstacle.
struct Element
{
    enum Kind {
        Line,
        Note,
        Box
    };
    Kind kind = Line;
    int index = 0; // into the region's lines, its notes, or its obstacles
};

// The order the region's elements are read in: its lines and obstacles as the reading order
// takes them; the footnotes, ordered among themselves, after them all.
QVector<Element> elementOrder(const QVector<TextLine>& lines, const QVector<Obstacle>& obstacles, const QVector<TextLine>& notes,
                              const fz_cookie* cookie)
{
    QVector<fz_rect> lineBoxes;
    lineBoxes.reserve(lines.size());
    for (const TextLine& line : lines)
        lineBoxes.append(line.box);
    QVector<fz_rect> obstacleBoxes;
    obstacleBoxes.reserve(obstacles.size());
    for (const Obstacle& obstacle : obstacles)
        obstacleBoxes.append(obstacle.box);
    QVector<Element> order;
    for (int index : readingOrder(lineBoxes, obstacleBoxes, cookie))
        order.append(index < lines.size() ? Element{Element::Line, index} : Element{Element::Box, index - lines.size()});
    if (!notes.isEmpty()) {
        QVector<fz_rect> noteBoxes;
        for (const TextLine& note : notes)
            noteBoxes.append(note.box);
        for (int index : readingOrder(noteBoxes, {}, cookie))
            order.append({Element::Note, index});
    }
    return order;
}

// Gathers lines in reading order into blocks, runs of lines down one column, and splits each
// block into paragraphs, which go to the page's paragraphs and the region's items.
class ParagraphGatherer
{
public:
    ParagraphGatherer(PageLayout& page, QVector<PageItem>& items, fz_rect textArea)
        : m_page(page)
        , m_items(items)
        , m_textArea(textArea)
    {
    }

    // A line joins the open block if it continues it and is of the same kind (footnote or
    // not); else that block is closed first.
    void addLine(const TextLine& line, bool note)
    {
        if (!m_block.isEmpty() && (!continuesBlock(m_block.back(), line) || note != m_inNotes))
            closeBlock();
        m_inNotes = note;
        m_block.append(line);
        m_blockBox = fz_union_rect(m_blockBox, line.box);
    }

    // Splits the open block into paragraphs; an obstacle or the region's end closes it.
    void closeBlock()
    {
        if (m_block.isEmpty())
            return;
        for (const LaidParagraph& paragraph : splitParagraphs(m_block, m_blockBox, m_textArea))
            addParagraph(paragraph);
        m_block.clear();
        m_blockBox = fz_empty_rect;
    }

    // A row of centred blocks: each line as it is set, block by block.
    void addRow(const FoundBlockRow& row)
    {
        for (const QVector<TextLine>& rowBlock : row.blocks) {
            for (const TextLine& line : rowBlock) {
                LaidParagraph paragraph;
                paragraph.lines = {line};
                paragraph.align = Align::Center;
                paragraph.rtl = line.rtl;
                paragraph.box = line.box;
                addParagraph(paragraph);
            }
        }
    }

private:
    // A paragraph goes to the page's list, and as an item (a footnote's if the block is one) to
    // the region's.
    void addParagraph(const LaidParagraph& paragraph)
    {
        PageItem item;
        item.kind = PageItem::Paragraph;
        item.note = m_inNotes;
        item.index = m_page.paragraphs.size();
        item.box = paragraph.box;
        m_page.paragraphs.append(paragraph);
        m_items.append(item);
    }

    PageLayout& m_page;
    QVector<PageItem>& m_items;
    const fz_rect m_textArea;
    QVector<TextLine> m_block;
    fz_rect m_blockBox = fz_empty_rect;
    bool m_inNotes = false;
};

void layOutRegion(PageLayout& page, Region region, fz_rect area, bool wholePage, QVector<PageItem>& items,
                  const fz_cookie* cookie);

// Puts an obstacle in the page's lists and, as an item, in the region's: a panel with its own
// content laid out inside it, a row of blocks as its lines.
void placeObstacle(PageLayout& page, RegionParts& parts, const Obstacle& obstacle, ParagraphGatherer& text,
                   QVector<PageItem>& items, const fz_cookie* cookie)
{
    PageItem item;
    item.box = obstacle.box;
    switch (obstacle.kind) {
    case Obstacle::BlockRow:
        text.addRow(parts.rows[obstacle.index]);
        return;
    case Obstacle::Figure:
        item.kind = PageItem::Figure;
        item.index = page.figures.size();
        page.figures.append(parts.figures[obstacle.index]);
        break;
    case Obstacle::Table:
        item.kind = PageItem::Table;
        item.index = page.tables.size();
        page.tables.append(parts.tables[obstacle.index]);
        break;
    case Obstacle::Panel: {
        FoundPanel& panel = parts.panels[obstacle.index];
        layOutRegion(page, parts.panelContents[obstacle.index], panel.box, false, panel.items, cookie);
        item.kind = PageItem::Panel;
        item.index = page.panels.size();
        page.panels.append(panel);
        break;
    }
    }
    items.append(item);
}

// Lays out a region (the page, or a panel's inside) into the page's lists; the region's items go
// to items in reading order. Footnotes are sought on the whole page only.
void layOutRegion(PageLayout& page, Region region, fz_rect area, bool wholePage, QVector<PageItem>& items,
                  const fz_cookie* cookie)
{
    RegionParts parts = findRegionParts(region, area, wholePage, page.figures.size(), cookie);
    // The pictures standing in lines are the page's figures next, as their glyphs name them.
    page.figures += parts.inlineFigures;
    const QVector<TextLine>& lines = region.lines;
    const QVector<Obstacle> obstacles = parts.obstacles();
    fz_rect textArea = fz_empty_rect;
    for (const TextLine& line : lines)
        textArea = fz_union_rect(textArea, line.box);
    ParagraphGatherer text(page, items, textArea);
    for (const Element& element : elementOrder(lines, obstacles, parts.notes, cookie)) {
        switch (element.kind) {
        case Element::Line:
            text.addLine(lines[element.index], false);
            break;
        case Element::Note:
            text.addLine(parts.notes[element.index], true);
            break;
        case Element::Box:
            text.closeBlock();
            placeObstacle(page, parts, obstacles[element.index], text, items, cookie);
            break;
        }
    }
    text.closeBlock();
}

} // namespace

PageLayout layOutPage(QVector<TextLine> lines, const PageGraphics& graphics, fz_rect mediabox, const fz_cookie* cookie)
{
    PageLayout page;
    page.mediabox = mediabox;
    Region region;
    region.lines = lines;
    region.graphics = graphics;
    // Shapes keep their place in the page's list, which the pictures are drawn from.
    for (int i = 0; i < region.graphics.shapes.size(); ++i)
        region.graphics.shapes[i].id = i;
    // On the whole page, before the regions' steps: fills behind words become their highlight,
    // small squares their line's check boxes, and leave the shapes the later steps see.
    markHighlights(region.graphics.shapes, region.lines);
    markCheckBoxes(region.graphics.shapes, region.lines);
    layOutRegion(page, region, mediabox, true, page.items, cookie);

    // Single lines in the top or bottom margin may be running heads or page numbers; the
    // document decides once it has seen every page.
    const float height = mediabox.y1 - mediabox.y0;
    for (PageItem& item : page.items) {
        if (item.kind != PageItem::Paragraph || page.paragraphs[item.index].lines.size() > 2)
            continue;
        item.margin = item.box.y1 < mediabox.y0 + layoutTuning().paragraphs.marginShare * height || item.box.y0 > mediabox.y1 - layoutTuning().paragraphs.marginShare * height;
    }
    findColumns(page);
    return page;
}

} // namespace p2w
