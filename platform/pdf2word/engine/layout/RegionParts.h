#pragma once

// What a region of the page holds besides its running text, found by the layout's steps in their
// order before its lines are read.

#include "platform/pdf2word/engine/layout/PageLayout.h"

namespace p2w {

// What lies in a region of the page (the page, or a panel's inside): its lines and graphics, and
// the drawn tables (ruled or shaded) found in it, those of a panel before the panel around them.
struct Region
{
    QVector<TextLine> lines;
    PageGraphics graphics;
    QVector<FoundTable> drawnTables;
};

// What a region's text flows around: the reading order takes it as a box no column may jump across.
struct Obstacle
{
    enum Kind {
        Figure,
        Table,
        Panel,
        BlockRow
    };
    Kind kind = Figure;
    int index = 0; // into the region parts' list of its kind
    fz_rect box = fz_empty_rect;
};

// What a region's text flows around, found before its lines are read: figures, tables, panels
// (with what lies inside each) and rows of centred blocks; and, on the whole page, its footnotes.
struct RegionParts
{
    QVector<FoundFigure> figures;
    QVector<FoundFigure> inlineFigures; // standing in lines, by the index their glyphs give
    QVector<FoundTable> tables;
    QVector<FoundPanel> panels;
    QVector<Region> panelContents;
    QVector<FoundBlockRow> rows;
    QVector<TextLine> notes;

    // The figures, tables, panels and block rows, in that order.
    QVector<Obstacle> obstacles() const;
};

// Runs the layout's steps on a region, each taking the lines and shapes of what it finds out of
// the region; what is left of its lines is running text. Footnotes are sought on the whole page
// only. The pictures standing in lines will be the page's figures from firstFigure on.
RegionParts findRegionParts(Region& region, fz_rect area, bool wholePage, int firstFigure, const fz_cookie* cookie);

} // namespace p2w
