#pragma once

// The layout of one page in reading order: paragraphs (their lines still apart, so that words
// split at line ends can be joined once the whole document is known), figures and tables.

#include "platform/pdf2word/engine/model/LayoutTerms.h"
#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

namespace p2w {

struct LaidParagraph
{
    QVector<TextLine> lines; // top to bottom
    Align align = Align::Left;
    bool rtl = false;
    int indent = 0; // a line of code's indent, in characters
    fz_rect box = fz_empty_rect;
};

// A table: the grid its rulings draw, or that the text's alignment shows, and the text of each
// cell.
struct FoundTable
{
    struct Cell : CellPlace
    {
        QVector<LaidParagraph> paragraphs;
        int shading = -1; // 0xRRGGBB of the cell's fill; -1 for none
        // A rule along its top, its bottom (a table without rulings: a statement's lines around
        // its totals): 0 none, 1 a single line, 2 a double one.
        int ruleAbove = 0;
        int ruleBelow = 0;
        // Ruled tables drawn inside the cell, each after as many of its paragraphs as stand above it.
        QVector<FoundTable> nested;
        QVector<int> nestedAfter;
    };
    fz_rect box = fz_empty_rect;
    QVector<float> columns; // x of each column's left edge, and the right edge of the last
    QVector<float> rows;    // y of each row's top, and the bottom of the last
    QVector<Cell> cells;    // row by row, left to right; spanned places have no cell
    bool ruled = true;      // drawn with rulings; false for one found from the text's alignment
    bool shaded = false;    // drawn as shaded cells without rulings
};

// A region drawn as one picture: drawn shapes and pictures, with the labels set in it.
struct FoundFigure
{
    fz_rect box = fz_empty_rect;
    bool withText = true;     // the labels are drawn into the picture (and left out of the text)
    QVector<fz_rect> labels;  // where the labels stand
    QString labelText;        // the labels' words, for the picture's description
    int imageShape = -1;      // a lone picture that can be taken as it is stored (index of its shape)
    bool lonePicture = false; // a picture alone, drawn without what lies over or under it
};

struct PageItem
{
    enum Kind {
        Paragraph,
        Figure,
        Table,
        Panel
    };
    Kind kind = Paragraph;
    int index = 0; // into paragraphs, figures, tables or panels
    fz_rect box = fz_empty_rect;
    bool margin = false; // a line in the top or bottom margin (running head, page number)
    bool note = false;   // a footnote
    int columns = -1;    // the columns it stands in (index into PageLayout::columns); -1 for none
    int column = 0;      // which of them, from the left
    bool floats = false; // a box beside running text: set at its place, the text flowing around it
};

// A tinted or framed box around text (a sidebar, an infobox, a heading's bar): its text stays
// text, laid out inside it, with the pictures and tables it holds in their places.
struct FoundPanel
{
    fz_rect box = fz_empty_rect;
    int fill = -1;           // 0xRRGGBB of its tint; -1 for none
    int border = -1;         // 0xRRGGBB of its frame; -1 for none
    QVector<PageItem> items; // its content in reading order
};

// Blocks of centred lines side by side, their first lines on one baseline (a title block's
// authors): read as one piece, block by block from the left, each line a paragraph of its own.
struct FoundBlockRow
{
    fz_rect box = fz_empty_rect;
    QVector<QVector<TextLine>> blocks; // left to right, each top to bottom
};

// Columns side by side that part of the page stands in: running text in two or three columns, or
// a box beside the text. The reading goes down one column and on at the top of the next.
struct FoundColumns
{
    fz_rect box = fz_empty_rect;
    QVector<fz_rect> columns; // left to right, each around what stands in it
};

struct PageLayout
{
    fz_rect mediabox = fz_empty_rect;
    QVector<PageItem> items; // reading order
    QVector<LaidParagraph> paragraphs;
    QVector<FoundFigure> figures;
    QVector<FoundTable> tables;
    QVector<FoundPanel> panels;
    QVector<FoundColumns> columns;
};

// Lays out a page from its lines and graphics. The work that grows faster than the lines stops
// early when the cookie is aborted (the page's time limit, or a stop), with a partial result.
PageLayout layOutPage(QVector<TextLine> lines, const PageGraphics& graphics, fz_rect mediabox,
                      const fz_cookie* cookie = nullptr);

// The steps of laying out, each in its own file, are declared by topic: TableSteps.h, FigureSteps.h
// and TextSteps.h.

} // namespace p2w
