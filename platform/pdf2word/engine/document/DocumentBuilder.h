#pragma once

// Builds the flowing document from the laid-out pages. Pages are kept as items of text runs,
// pictures and tables, not glyphs, until every page is in; finish() then runs the document's steps
// in their order (kSteps, DocumentBuilder.cpp), each in the file of its topic:
// - DocumentMargins.cpp: running heads, feet and page numbers (margin lines that repeat, or that
//   are numbers) leave the body, and the most frequent of each go to the header and footer;
// - DocumentPages.cpp: where each page's body lies, paragraphs a column or page break cut joined
//   again, where pages start and change their format (the flow across pages);
// - DocumentFloats.cpp, CoveredText.cpp: boxes floating beside the text, pictures and paragraphs
//   kept at their place on the page, text under a picture;
// - DocumentColumns.cpp: items in columns as sections of columns;
// - DocumentParagraphs.cpp, DocumentWords.cpp, DocumentLines.cpp, DocumentSpacing.cpp,
//   DocumentFonts.cpp: each paragraph's indents, its lines joined (words split by a line-end
//   hyphen joined unless the document spells them with it), its short lines and leaders, the
//   space above it, its runs' reader fonts.

#include "platform/pdf2word/engine/layout/PageLayout.h"
#include "platform/pdf2word/engine/model/FlowDocument.h"
#include "platform/pdf2word/engine/read/PageReader.h"

#include <QHash>
#include <QSet>

namespace p2w {

class DocumentBuilder
{
public:
    explicit DocumentBuilder(const Looks& looks);

    // pictures holds the page's figures as pictures, in the order of page.figures; graphics the
    // page's, whose pictures may cover text (a scan over its recognised words).
    void addPage(const PageLayout& page, const QList<FlowImage>& pictures, const PageGraphics& graphics = PageGraphics());
    // The document: blocks, pictures and tables in reading order.
    FlowDocument finish();

private:
    struct Paragraph
    {
        QList<QList<FlowRun>> lines;
        Align align = Align::Left;
        bool rtl = false;
        int indent = 0;
        float pitch = 0; // between its lines' baselines, as in the source; 0 for one line
        // Where its lines stand on the page (those of its first part, where a break cut it), and
        // the size of its first.
        QVector<fz_rect> lineBoxes;
        // Of each of its lines as in lines (its later parts' too): where it stands, and how wide
        // its first word is.
        QVector<fz_rect> keptBoxes;
        QVector<float> firstWords;
        // Where its line whose leader became a tab ends (a table of contents' page number); -1 for none.
        float leaderEnd = -1;
        float em = 0;
        // The edges its indents are measured from (a column, a cell or box inside its padding);
        // empty for none.
        fz_rect container = fz_empty_rect;
        // Boxes floating beside it: its lines beside them tell nothing of its indents.
        QVector<fz_rect> floatsBeside;
        // The parts of the written text area left and right of its container that the source's
        // text does not reach (a margin wider than the document keeps): indents of their own.
        float padLeft = 0;
        float padRight = 0;
    };
    struct Item
    {
        FlowBlock::Kind kind = FlowBlock::Paragraph;
        Paragraph paragraph;
        int image = -1;
        int table = -1;
        int page = 0;       // where it ends, for a paragraph a page break cut
        int startPage = -1; // where such a paragraph starts; -1 for one on a single page
        fz_rect box = fz_empty_rect;
        bool margin = false;
        bool note = false;
        float size = 0;
        float firstBaseline = 0; // of a paragraph's first and last lines
        float lastBaseline = 0;
        int columns = -1; // index into m_columns of the columns it stands in; -1 for none
        int column = 0;
        int endColumn = 0;     // the column it ends in: a later one where a column's foot cut it
        bool floats = false;   // a box beside the running text, set at its place
        bool fromPage = false; // a floating box read last on its page, after the text beside it: placed from the page's top
        bool atPlace = false;  // a picture beside others without text after it, set at its place on the page
        float indent = 0;      // a table's or picture's left edge from its container's, in the flow
        bool overText = false; // a picture set at its place over text that lies under it
        bool blank = false;    // the empty paragraph of a page that shows nothing
        bool turned = false;   // a box holding a line turned on its side apart from the rest (a stamp along the margin)
        // A row of text under such a picture, its pieces left to right; empty for any other item.
        QVector<TextLine> underPicture;
        // A paragraph in a box of paragraphs (aroundBox: where it stands on the page), its text
        // as far from the box's edges as on the page; the first and last of the box open and
        // close it.
        FlowBox around;
        fz_rect aroundBox = fz_empty_rect;
        bool opensBox = false;
        bool closesBox = false;
    };
    // What the running heads or feet of one side of the pages tell: how far they stand from the
    // page's edge, and the numbers their page numbers show.
    class MarginFacts
    {
    public:
        // A line of that side, on a page of that size (foot: at the page's foot).
        void learn(const Item& item, const QSizeF& page, bool foot);
        void learnNumber(const QString& text, const Item& item, double pageWidth);
        // How the pages are numbered: from the number most of them show for their place.
        FlowNumbering numbering() const;
        // Where the side's page number stands, else its first line: left, in the middle or right.
        Align align() const;
        // Where its first page number's middle stood, as a share of the page's width; -1 for none.
        double numberMiddle() const;

        double distance = -1; // points from the page's edge to its nearest line's edge; -1 for none
        QString numberBefore; // the text around the first page number
        QString numberAfter;

    private:
        QMap<int, int> m_starts; // the first page's number each page number tells, counted
        int m_numbers = 0;
        int m_romans = 0;
        double m_numberMiddle = -1; // the first page number's middle, as a share of its page's width
        double m_lineMiddle = -1;   // the first line's
    };
    // One side of the pages' margins, the top or the foot: what its running heads, feet and page
    // numbers tell, and the document's header or footer they make.
    struct MarginSide
    {
        MarginSide(FlowMargin& margin, bool foot)
            : margin(margin)
            , foot(foot)
        {
        }
        FlowMargin& margin; // the document's header or footer
        const bool foot;
        MarginFacts facts;
        int numbers = 0;           // page numbers on this side
        bool onFirstPage = false;  // whether the first page has a line on this side
        QHash<QString, int> heads; // pages per running text (marginKey)
        QStringList texts;         // the running texts, left to right...
        QVector<double> middles;   // ...and where their middles stood, as shares of the page's width
    };
    struct Table
    {
        FlowTable flow; // cells without paragraphs yet
        QList<QList<Item>> cellItems;
    };

    // A step of finish(): what it takes of the builder, what it makes of the document.
    using Step = void (*)(DocumentBuilder&, FlowDocument&);
    // The steps in their order, each with what it takes and what must run before it.
    static const Step kSteps[];

    // Pages in (DocumentBuilder.cpp).
    // The page's item as the document's; false when it leaves nothing (a picture not drawn).
    // container: what holds it, as for convert().
    bool itemOf(const PageLayout& page, const PageItem& laid, const QList<FlowImage>& pictures, Item* item,
                fz_rect container = fz_empty_rect);
    FlowBlock blockOf(const Item& item) const;
    // A paragraph of one line turned on its side that stands beside all the page's other items (a
    // stamp along the margin) as a box floating at its place, its line turned as on the page;
    // false for any other item.
    bool turnedBox(const PageLayout& page, const PageItem& laid, Item* item);
    // The table as the document's, with the tables nested in its cells; its index in m_tables.
    int tableOf(const FoundTable& found);
    // Whether the rows of a table found from the text's alignment stand further apart than their
    // text's leading (DocumentTuning::Cells::rowsApart).
    static bool rowsSetApart(const FoundTable& found);
    // Each cell of a table found from the text's alignment set at the top, middle or bottom of
    // its row as its text stood among the row's.
    static void placeInTextRows(Table& table);
    // The paragraphs of a panel in the flow that holds only paragraphs, set flush with one
    // another (or centred) one under the other, each on the panel's box; empty for any other
    // panel.
    QList<Item> boxedParagraphs(const PageLayout& page, const PageItem& laid, const QList<FlowImage>& pictures);
    // container: what holds the paragraph, empty where the page decides it later.
    Paragraph convert(const LaidParagraph& laid, fz_rect container = fz_empty_rect);
    QList<FlowRun> runsOf(const TextLine& line);
    // The text of a paragraph's lines, a space between each.
    static QString paragraphText(const QList<QList<FlowRun>>& lines);
    // The tables' cells as blocks, apart as in the source.
    void makeTables(FlowDocument& document) const;
    // The items as blocks, each page the document starts marked with a page break.
    void makeBlocks(FlowDocument& document) const;

    // Running heads, feet and page numbers (DocumentMargins.cpp).
    void dropMarginLines();
    // Which items are margin lines that leave the body (running heads, page numbers); the pages
    // with a body besides them in *pagesWithBody.
    QVector<bool> marginLinesToDrop(QSet<int>* pagesWithBody) const;
    // The running texts of a side that stand on as many pages as the most frequent one, left to
    // right, with the side's size, distance and alignment, into its margin.
    void takeRunningTexts(MarginSide& side, QHash<QString, Item>& firstOf) const;
    // The side's text: its running texts (and its page number where numbered) at their stops.
    static void setMarginText(MarginSide& side, bool numbered);
    // Where a middle (a share of the page's width) stands across the page: left, middle or right.
    static Align placeAcross(double middle);
    // The tabs before each piece of a running head, left to right by where their middles stood
    // (shares of the page's width), that reach its stop (left, middle, right); 0 after the first
    // where a piece stays at the stop of the one before.
    static QVector<int> marginTabs(const QVector<double>& middles);

    // The flow across pages (DocumentPages.cpp).
    // Where each page's body ends, and where the pages' bodies lie, once the running heads and
    // page numbers are out.
    void measureBodies();
    void joinBrokenParagraphs();
    // The margins of the source's pages of a page's size: how far their body keeps from the edges.
    QMarginsF sourceMargins(int page) const;
    // Whether two pages are of one size and orientation.
    bool samePageSize(int a, int b) const;
    // The formats of the pages the blocks (m_items') stand on, where they change.
    QList<FlowPageFormat> pageChanges() const;
    // The size and margins of the document's first page, and each change of the pages' format
    // (which starts a page of its own).
    void setPageFormats(FlowDocument& document) const;
    // Whether each item starts a page: the first of a page after a page that ended well short of
    // where the document's pages end (a chapter's last page, a slide).
    QVector<bool> pageStarts() const;

    // Boxes floating beside the text, blocks at their place on the page (DocumentFloats.cpp).
    // Each box floating beside the text goes before the first block beside or below it on its
    // page, which anchors it; one without such a block stays a block of its own.
    void placeFloats();
    // A floating box with no block after it on its page to anchor it: a picture stays at its place
    // on the page, anything else is a block of its own.
    static Item unanchored(Item box);
    // The place of each floating block: from the page's left edge and from the top of the block
    // after it, which anchors it.
    void setFloats(QList<FlowBlock>& blocks) const;
    // Where a box holding a line turned along the margin stands from the page's left edge: where
    // its line stood, but wholly in the margin it stood in.
    float turnedX(const Item& box) const;
    // The last paragraphs of pages, set low apart from the text above them, and the pictures
    // larger than the text area keep their place.
    void setPageFeet(QList<FlowBlock>& blocks) const;

    // Text under a picture (CoveredText.cpp).
    // The page's figures that are pictures over text: each set at its place in front of it, the
    // text under it (the page's pictures' covered lines inside the figures) row by row after them,
    // before the page's other items.
    // Adds the figures so set to figures.
    QList<Item> coveredItems(const PageLayout& page, const QList<FlowImage>& pictures, const PageGraphics& graphics, QSet<int>* figures);
    // Each row of text under a picture at its place and size: its pieces at tab stops, its
    // baseline where the page has it, from the top of its page's text area.
    void placeUnderPicture(QList<FlowBlock>& blocks) const;
    // A page with text under a picture starts a page of its own, and so does the page after it.
    void startPicturePages(QVector<bool>& starts) const;

    // Columns (DocumentColumns.cpp).
    // The runs of blocks set in columns (the blocks are m_items'), each column that starts where
    // the column before it ended short marked with a column break.
    QList<FlowSection> columnSections(QList<FlowBlock>& blocks) const;
    // Whether the column an item in columns stands in ends short of the others, or with a box:
    // what follows does not flow on from it.
    bool endsColumnShort(const Item& item) const;
    // Whether the columns b go on from the columns a on the next page: as many, as wide.
    bool continuesColumns(int a, int b) const;

    // Paragraphs as blocks (DocumentParagraphs.cpp).
    // What each body paragraph's indents are measured from: its column, else the page's body;
    // and the boxes floating beside it; where each table or picture stands in it.
    void placeParagraphs();
    FlowBlock flowOf(const Paragraph& paragraph) const;
    // The block's indents, as the paragraph stands in its container.
    static void indent(const Paragraph& paragraph, FlowBlock* block);
    // A boxed paragraph's indents: its text where the page has it inside the box, the box where
    // the page has it.
    static void boxIndents(const Item& item, FlowBlock* block);

    // Words split at line ends (DocumentWords.cpp).
    void learnWords(const QString& line);
    // How the text of two lines meets: the first line's text (a hyphen removed), and the
    // separator to put between them ("" or " ").
    QString joinAfter(QString& before, const QString& after) const;

    // Lines kept as lines, leaders (DocumentLines.cpp).
    // Which of the paragraph's lines (block: its indents) the page ended short on purpose, with
    // room for the next line's first word (a title's or an address's lines), or ended where the
    // document's fonts would set the next line's first word on it too: kept as lines.
    // fit: how much narrower than its faces the paragraph is set.
    QVector<bool> shortLines(const Paragraph& paragraph, const FlowBlock& block, double fit) const;
    // How much narrower than its faces the paragraph is set so that each of its lines fits
    // between its indents as on the page (1: as its faces set it).
    double fitScale(const Paragraph& paragraph, const FlowBlock& block) const;
    // How wide the runs print in the fonts they are written in (their first characters only,
    // where given); -1 where a font's widths are not known.
    double printedWidth(const QList<FlowRun>& runs, int characters = -1) const;
    // A leader in a line's runs (dots from a heading to its page) as a tab; false where the line
    // has none, or nothing after it.
    static bool leaderToTab(QList<FlowRun>& runs);
    // A paragraph whose leader became a tab keeps a tab stop where its page number ends.
    static void setLeaderTab(const Paragraph& paragraph, FlowBlock* block);

    // Space between blocks (DocumentSpacing.cpp).
    // The space above each of the blocks (those of items: the body's, or a cell's) as in the
    // source, where it follows the one before down the same page and column.
    static void spaceBlocks(const QList<Item>& items, QList<FlowBlock>& blocks);
    // Where a block's first line starts, as tall as its leading (a picture, table or box: its
    // top), and where its last line's foot is (its bottom).
    static float blockTop(const Item& item);
    static float blockEnd(const Item& item);
    // Where a cell's content (its items) stands between the cell's top and bottom on the page.
    static CellAlign placeInCell(const QList<Item>& content, float top, float bottom);
    // The space above the first block of each page the document starts (its first, and those
    // after a page break) as in the source: a title set low on its page stays low.
    void spacePageTops(QList<FlowBlock>& blocks) const;

    // Fonts (DocumentFonts.cpp).
    // Each run's font as a reader has it, as wide as the page set it (ReaderFonts.h).
    void setReaderFaces(FlowDocument& document) const;

    const Looks& m_looks;
    const PageLayout* m_page = nullptr;           // the page being added
    const QList<FlowImage>* m_pictures = nullptr; // and its figures' pictures
    QList<Item> m_items;
    QList<FlowImage> m_images;
    QList<Table> m_tables;
    QVector<QSizeF> m_pageSizes; // of every page, in order
    FlowMargin m_header;
    FlowMargin m_footer;
    FlowNumbering m_numbering;
    QHash<QString, WrittenFace> m_faces; // the face each look is written in (Looks::faceKey)
    int m_pages = 0;
    QVector<FoundColumns> m_columns;  // of every page, in order
    QVector<float> m_pageBottoms;     // where each page's body ends, its footnotes aside; -1 for a page without one
    QVector<float> m_notesTops;       // where each page's footnotes start; -1 for a page without any
    QVector<fz_rect> m_pageBodies;    // where each page's body lies
    QVector<int> m_sizeOf;            // of each page, the first page of its size
    QHash<int, fz_rect> m_sizeBodies; // by the first page of each size: where the bodies of its pages lie
    QHash<int, fz_rect> m_sizeFlows;  // the same without their pictures
    QHash<int, float> m_sizeWidest;   // the widest item of those
    QSet<QString> m_words;            // words seen whole inside lines, in lower case
    QSet<QString> m_compounds;        // words seen with a hyphen inside a line, in lower case
};

} // namespace p2w
