#include "platform/pdf2word/engine/layout/RegionParts.h"

#include "platform/pdf2word/engine/layout/FigureSteps.h"
#include "platform/pdf2word/engine/layout/RunningText.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

namespace p2w {

namespace {

// Moves what lies inside each panel out of region into the panel's own region.
QVector<Region> takePanelContents(const QVector<FoundPanel>& panels, Region& region)
{
    QVector<Region> contents(panels.size());
    auto panelOf = [&](const fz_rect& box) {
        for (int p = 0; p < panels.size(); ++p) {
            if (centreInside(box, panels[p].box))
                return p;
        }
        return -1;
    };
    QVector<TextLine> lines;
    for (const TextLine& line : region.lines) {
        const int p = panelOf(line.box);
        (p < 0 ? lines : contents[p].lines).append(line);
    }
    region.lines = lines;
    QVector<Shape> shapes;
    for (const Shape& shape : region.graphics.shapes) {
        const int p = panelOf(shape.box);
        (p < 0 ? shapes : contents[p].graphics.shapes).append(shape);
    }
    region.graphics.shapes = shapes;
    QVector<Rule> rules;
    for (const Rule& rule : region.graphics.rules) {
        const int p = panelOf(fz_make_rect(rule.x0, rule.y0, rule.x1, rule.y1));
        (p < 0 ? rules : contents[p].graphics.rules).append(rule);
    }
    region.graphics.rules = rules;
    QVector<FoundTable> tables;
    for (const FoundTable& table : region.drawnTables) {
        const int p = panelOf(table.box);
        (p < 0 ? tables : contents[p].drawnTables).append(table);
    }
    region.drawnTables = tables;
    return contents;
}

template <typename Found>
void appendBoxes(QVector<fz_rect>& boxes, const QVector<Found>& found)
{
    for (const Found& each : found)
        boxes.append(each.box);
}

template <typename Found>
void appendObstacles(QVector<Obstacle>& obstacles, Obstacle::Kind kind, const QVector<Found>& found)
{
    for (int i = 0; i < found.size(); ++i)
        obstacles.append({kind, i, found[i].box});
}

// What the steps work on: the region, whose lines and shapes each takes its finds out of, and
// the parts found so far.
struct RegionWork
{
    Region& region;
    RegionParts& parts;
    const fz_rect area;
    const bool wholePage;
    const int firstFigure;
    const fz_cookie* const cookie;
    QVector<FoundTable> ruled; // the ruled tables found in this region, until they are shaded
};

void ruledTables(RegionWork& work)
{
    work.ruled = findTables(work.region.graphics, work.region.lines);
}

void ruledTableShading(RegionWork& work)
{
    shadeRuledCells(work.ruled, work.region.graphics.shapes, work.area);
    work.region.drawnTables += work.ruled;
}

void shadedTables(RegionWork& work)
{
    work.region.drawnTables += findShadedTables(work.region.graphics.shapes, work.region.lines, work.area);
}

void panels(RegionWork& work)
{
    work.parts.panels = findPanels(work.region.graphics.shapes, work.region.lines, work.area);
}

void panelContents(RegionWork& work)
{
    work.parts.panelContents = takePanelContents(work.parts.panels, work.region);
}

void figures(RegionWork& work)
{
    work.parts.figures = findFigures(work.region.graphics, work.region.drawnTables, work.region.lines, work.area, work.cookie);
}

void inlineFigures(RegionWork& work)
{
    placeInlineFigures(work.parts.figures, work.region.lines, work.firstFigure, &work.parts.inlineFigures);
}

void splitLines(RegionWork& work)
{
    joinSplitLines(work.region.lines);
}

void blockRows(RegionWork& work)
{
    QVector<fz_rect> drawn;
    appendBoxes(drawn, work.parts.figures);
    appendBoxes(drawn, work.region.drawnTables);
    appendBoxes(drawn, work.parts.panels);
    work.parts.rows = findBlockRows(work.region.lines, drawn);
}

void textTables(RegionWork& work)
{
    QVector<FoundTable> found = findTextTables(work.region.lines);
    ruleTextTables(found, work.region.graphics.rules);
    work.parts.tables = work.region.drawnTables + found;
}

void footnotes(RegionWork& work)
{
    if (work.wholePage)
        work.parts.notes = takeFootnotes(work.region.lines, work.region.graphics.rules, work.area);
}

using RegionStep = void (*)(RegionWork&);

// The steps in their order: what each takes out of the region, and why it runs where it does.
// (Highlights and check boxes are marked once on the whole page before, layOutPage.)
const RegionStep kRegionSteps[] = {
    // Grids of rulings, their text into the cells: first, so no later step reads a cell's text.
    ruledTables,
    // The fills inside those grids, as their cells' shading: before the shaded tables take them.
    ruledTableShading,
    // Fills side by side and the text on them: before the panels, which would take them for boxes.
    shadedTables,
    // Tinted or framed boxes around text (their shapes): around the tables found so far.
    panels,
    // What lies inside each panel, into the panel's region: before any step below looks at text.
    panelContents,
    // Drawings and pictures with their labels' lines: after the drawn tables, which no figure takes.
    figures,
    // Small figures between a line's words, back into the line: once the figures are known.
    inlineFigures,
    // Justified lines split at wide word gaps, one line again: before anything lines up.
    splitLines,
    // Rows of centred blocks side by side: before the tables from alignment, which would read
    // side-by-side authors line by line.
    blockRows,
    // Tables from the text's alignment, their lines: after every drawn part is out of the text.
    textTables,
    // Lines under a footnote rule, on the whole page only: last, so they are read after the
    // columns above them, whichever column they stand under.
    footnotes,
};

} // namespace

QVector<Obstacle> RegionParts::obstacles() const
{
    QVector<Obstacle> all;
    appendObstacles(all, Obstacle::Figure, figures);
    appendObstacles(all, Obstacle::Table, tables);
    appendObstacles(all, Obstacle::Panel, panels);
    appendObstacles(all, Obstacle::BlockRow, rows);
    return all;
}

RegionParts findRegionParts(Region& region, fz_rect area, bool wholePage, int firstFigure, const fz_cookie* cookie)
{
    RegionParts parts;
    RegionWork work{region, parts, area, wholePage, firstFigure, cookie, {}};
    for (RegionStep step : kRegionSteps)
        step(work);
    return parts;
}

} // namespace p2w
