// The layout's figures and panels on page models built by hand: drawings with their labels,
// charts, diagrams and posters whose drawings stay pictures, tinted and framed boxes laid out
// inside, and the same groups found in every process.

#include "platform/pdf2word/engine/layout/FigureSteps.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "tests/platform/pdf2word/engine/LaidPages.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using LaidPages::paragraphText;
using PageModels::column;
using PageModels::fill;
using PageModels::frame;
using PageModels::line;
using PageModels::prose;
using PageModels::rule;
using PageModels::shape;

class Pdf2WordLayoutFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    // Figure finding: drawn shapes with their short labels are one figure, the labels inside it;
    // a paragraph beside the drawing stays text.
    void drawingWithLabelsIsOneFigure()
    {
        PageGraphics graphics;
        for (int bar = 0; bar < 4; ++bar)
            graphics.shapes << shape(100 + 24 * bar, 300 - 20 * bar, 120 + 24 * bar, 400);
        QVector<TextLine> lines = {line(QStringLiteral("Q1"), 102, 410, 8), line(QStringLiteral("Q4"), 174, 410, 8)};
        lines += column(300, 300, 8);
        const QVector<FoundFigure> figures = findFigures(graphics, {}, lines, PageModels::a4());
        QCOMPARE(figures.size(), 1);
        QVERIFY(figures[0].withText);
        QCOMPARE(figures[0].labels.size(), 2);
        QCOMPARE(figures[0].labelText, QStringLiteral("Q1 Q4"));
        QCOMPARE(lines.size(), 8);
    }

    // A bar chart's top grid line stands above the highest bar and touches nothing: it joins the
    // chart of its grid, with its number and the title above it.
    void chartKeepsItsTopGridLine()
    {
        PageGraphics graphics;
        for (int v = 0; v <= 4; ++v)
            graphics.shapes << shape(100, 397 - 33 * v, 460, 403 - 33 * v, Shape::Path, true);
        graphics.shapes << shape(100, 265, 460, 271, Shape::Path, true); // 500, alone
        for (int bar = 0; bar < 4; ++bar)
            graphics.shapes << fill(120 + 80 * bar, 290 + 20 * bar, 160 + 80 * bar, 400, 0x4472C4);
        QVector<TextLine> lines = {line(QStringLiteral("Passengers"), 250, 258, 11), line(QStringLiteral("500"), 90, 271, 8),
                                   line(QStringLiteral("400"), 90, 304, 8)};
        const QVector<FoundFigure> figures = findFigures(graphics, {}, lines, PageModels::a4());
        QCOMPARE(figures.size(), 1);
        QVERIFY(figures.front().box.y0 < 255);
        QCOMPARE(figures.front().labelText, QStringLiteral("Passengers 500 400"));
        QVERIFY(lines.isEmpty());
    }

    // Boxes joined by an arrow are one diagram, its labels in the picture: no panels, no table
    // of their sides. A hairline frame around text is a panel; one around a legend's swatch is
    // not. A poster's charts stand apart from the backdrop behind its text: each is a figure; a
    // background picture stored in strips under the page's text is none.
    void diagramsAndPostersKeepTheirDrawings()
    {
        PageGraphics graphics;
        graphics.shapes << frame(100, 100, 200, 140, &graphics) << frame(260, 100, 360, 140, &graphics);
        graphics.shapes << shape(200, 119, 250, 121, Shape::Path, true) << shape(250, 115, 260, 125); // the arrow
        graphics.rules << rule(200, 120, 250, 120);
        QVector<TextLine> lines = {line(QStringLiteral("Sample taken"), 120, 124), line(QStringLiteral("Split"), 297, 124)};
        PageLayout page = layOutPage(lines, graphics, PageModels::a4());
        QVERIFY(page.panels.isEmpty() && page.tables.isEmpty());
        QCOMPARE(page.figures.size(), 1);
        QCOMPARE(page.figures.front().labelText, QStringLiteral("Sample taken Split"));

        graphics = PageGraphics();
        graphics.shapes << frame(72, 300, 300, 360, &graphics) << frame(400, 300, 480, 340, &graphics) << fill(405, 315, 415, 325, 0x99CCFF);
        lines = {line(QStringLiteral("A note in a box"), 80, 320), line(QStringLiteral("with two lines"), 80, 334),
                 line(QStringLiteral("2024"), 420, 324)};
        page = layOutPage(lines, graphics, PageModels::a4());
        QCOMPARE(page.panels.size(), 1);
        QCOMPARE(page.panels.front().border, 0);
        QVERIFY(page.panels.front().box.x1 <= 301);

        graphics = PageGraphics();
        graphics.shapes << fill(0, 0, 595, 350, 0x3465A4); // the backdrop
        for (int bar = 0; bar < 4; ++bar)
            graphics.shapes << fill(120 + 40 * bar, 320 - 25 * bar, 140 + 40 * bar, 420, 0xC0504D);
        graphics.shapes << shape(110, 420, 280, 421, Shape::Path, true); // the axis
        lines = prose(40, 60, 3);
        lines << line(QStringLiteral("Q1"), 122, 430, 8) << line(QStringLiteral("Q4"), 242, 430, 8);
        const QVector<FoundFigure> figures = findFigures(graphics, {}, lines, PageModels::a4());
        QCOMPARE(figures.size(), 1);
        QCOMPARE(figures.front().labelText, QStringLiteral("Q1 Q4"));
        QVERIFY(figures.front().box.y0 > 200);
        QCOMPARE(lines.size(), 3);

        // A background picture stored in strips as wide as the page, under its text and a chart.
        graphics = PageGraphics();
        for (int strip = 0; strip < 9; ++strip)
            graphics.shapes << shape(0, 93.5f * strip, 595, 93.5f * (strip + 1), Shape::Picture);
        for (int bar = 0; bar < 4; ++bar)
            graphics.shapes << fill(120 + 40 * bar, 520 - 25 * bar, 140 + 40 * bar, 620, 0xC0504D);
        graphics.shapes << shape(110, 620, 280, 621, Shape::Path, true); // the axis
        lines = prose(72, 100, 8);
        QCOMPARE(findFigures(graphics, {}, lines, PageModels::a4()).size(), 1);
    }

    // A table of tinted cells (each cell filled, an empty one too) that no table step took is no
    // picture: its words stay text. A bar chart with its figures on its bars, each bar ending at
    // its own place, stays a figure.
    void tintedCellsAreNoPicture()
    {
        PageGraphics graphics;
        QVector<TextLine> lines;
        const char* const rows[][3] = {{"Town", "Visitors", "Staff"}, {"Lyon", "1,000", "10"}, {"Brest", "1,137", ""}, {"Metz", "1,274", "12"}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                graphics.shapes << fill(72 + 100 * c, 100 + 16 * r, 171 + 100 * c, 115 + 16 * r, r == 0 ? 0x1F3864 : 0xDEEAF6);
                if (*rows[r][c])
                    lines << line(QLatin1String(rows[r][c]), 76 + 100 * c, 111 + 16 * r);
            }
        }
        QVERIFY(findFigures(graphics, {}, lines, PageModels::a4()).isEmpty());
        QCOMPARE(lines.size(), 11);

        graphics = PageGraphics();
        lines.clear();
        const char* const values[] = {"1,000", "2,400", "1,300", "3,100"};
        for (int bar = 0; bar < 4; ++bar) {
            graphics.shapes << fill(120, 100 + 20 * bar, 200 + 60 * (bar % 3), 115 + 20 * bar, 0x4472C4);
            lines << line(QStringLiteral("Q%1").arg(bar + 1), 100, 111 + 20 * bar) << line(QLatin1String(values[bar]), 130, 111 + 20 * bar);
        }
        QCOMPARE(findFigures(graphics, {}, lines, PageModels::a4()).size(), 1);
    }

    // Panels: a tinted box's text stays text, laid out inside it with the picture it holds; the
    // box is no figure. A heading on a dark bar is a panel of its own.
    void tintedBoxIsAPanelWithItsTextAndPicture()
    {
        PageGraphics graphics;
        Shape sidebar = shape(400, 100, 560, 500);
        sidebar.rectangle = sidebar.filled = true;
        sidebar.color = 0xDBE8F5;
        Shape bar = shape(72, 80, 380, 96);
        bar.rectangle = bar.filled = true;
        graphics.shapes << sidebar << bar << shape(410, 300, 550, 400, Shape::Picture);
        QVector<TextLine> lines = column(72, 120, 10, 60);
        lines << line(QStringLiteral("Filing status"), 76, 92, 10);
        lines << line(QStringLiteral("Key figures"), 410, 120, 14) << line(QStringLiteral("38 boats in the fleet"), 410, 150);
        const PageLayout page = layOutPage(lines, graphics, PageModels::a4());
        QVERIFY(page.figures.size() == 1 && page.figures[0].imageShape == 2);
        QCOMPARE(page.panels.size(), 2);
        const FoundPanel& side = page.panels[0].fill == 0xDBE8F5 ? page.panels[0] : page.panels[1];
        QCOMPARE(side.items.size(), 3);
        QCOMPARE(side.items[0].kind, PageItem::Paragraph);
        QCOMPARE(side.items[2].kind, PageItem::Figure);
        QCOMPARE(paragraphText(page.paragraphs[side.items[0].index]), QStringLiteral("Key figures"));
    }

    // A box shaded a band at a time, one band under the next, is one panel.
    void bandsMakeOnePanel()
    {
        QVector<Shape> shapes;
        QVector<TextLine> lines;
        for (int band = 0; band < 5; ++band) {
            shapes << fill(67, 500 + 12 * band, 529, 512 + 12 * band, 0xD9D9D9);
            lines << line(QStringLiteral("a line of the box's text, set in its band"), 72, 510 + 12 * band);
        }
        const QVector<FoundPanel> panels = findPanels(shapes, lines, PageModels::a4());
        QCOMPARE(panels.size(), 1);
        QVERIFY(std::fabs(panels.front().box.y1 - 560) < 1);
    }

    // A form's answer box drawn as a word processor draws a one-cell table (each side a hairline
    // of its own, the corners small squares) is a framed panel around its answer; a cell of a grid
    // drawn in colours, which other lines meet, is none.
    void boxDrawnInPiecesIsAFramedPanel()
    {
        // Hairlines around (x0, y0) to (x1, y1): four sides and four corners, filled in colour.
        const auto pieces = [](float x0, float y0, float x1, float y1, int color) {
            QVector<Shape> sides = {fill(x0 + 0.5f, y0, x1 - 0.5f, y0 + 0.5f, color), fill(x0 + 0.5f, y1 - 0.5f, x1 - 0.5f, y1, color),
                                    fill(x0, y0 + 0.5f, x0 + 0.5f, y1 - 0.5f, color), fill(x1 - 0.5f, y0 + 0.5f, x1, y1 - 0.5f, color)};
            for (float x : {x0, x1 - 0.5f}) {
                for (float y : {y0, y1 - 0.5f})
                    sides << fill(x, y, x + 0.5f, y + 0.5f, color);
            }
            for (Shape& side : sides)
                side.thin = true;
            return sides;
        };
        QVector<Shape> shapes = pieces(93, 163, 529, 178, 0);
        shapes += pieces(93, 300, 300, 330, 0x00AEEE);
        shapes << fill(300, 315, 400, 315.5f, 0);
        shapes.last().thin = true;
        const QVector<TextLine> lines = {line(QStringLiteral("1. Tender Number:"), 75, 155), line(QStringLiteral("1295"), 99, 174),
                                         line(QStringLiteral("in a grid"), 99, 320)};
        const QVector<FoundPanel> panels = findPanels(shapes, lines, PageModels::a4());
        QCOMPARE(panels.size(), 1);
        QVERIFY(std::fabs(panels.front().box.x0 - 93) < 1 && std::fabs(panels.front().box.y1 - 178) < 1);
        QCOMPARE(panels.front().border, 0);
        QCOMPARE(panels.front().fill, -1);
    }

    // The same page gives the same tables and figures, in the same order, whatever order a hash
    // keeps its groups in (Qt seeds it anew in every process): several drawings, grids of rulings
    // and groups of tinted cells on one page, found under different seeds.
    void groupsComeOutAlikeInEveryProcess()
    {
        PageGraphics graphics;
        for (int drawing = 0; drawing < 6; ++drawing) {
            const float x = 72 + 80 * (drawing % 3);
            const float y = 420 + 140 * (drawing / 3);
            for (int bar = 0; bar < 3; ++bar)
                graphics.shapes << shape(x + 16 * bar, y + 60 - 15 * bar, x + 12 + 16 * bar, y + 80);
        }
        for (int grid = 0; grid < 3; ++grid) {
            const float top = 80 + 100 * grid;
            for (float y : {top, top + 20, top + 40})
                graphics.rules << rule(72, y, 272, y);
            for (float x : {72.0f, 172.0f, 272.0f})
                graphics.rules << rule(x, top, x, top + 40);
        }
        QVector<Shape> fills;
        for (int group = 0; group < 4; ++group) {
            for (int row = 0; row < 2; ++row) {
                for (int cell = 0; cell < 2; ++cell) {
                    Shape fill = shape(320 + 60 * cell, 80 + 90 * group + 22 * row, 378 + 60 * cell, 100 + 90 * group + 22 * row);
                    fill.rectangle = fill.filled = true;
                    fill.color = 0xD9E2F3;
                    fills << fill;
                }
            }
        }
        const auto found = [&](int seed) {
            qSetGlobalQHashSeed(seed);
            QStringList result;
            QVector<TextLine> lines;
            for (const FoundTable& table : findTables(graphics, lines))
                result << QStringLiteral("table %1,%2").arg(table.box.x0).arg(table.box.y0);
            QVector<Shape> shapes = fills;
            for (const FoundTable& table : findShadedTables(shapes, lines, PageModels::a4()))
                result << QStringLiteral("shaded %1,%2").arg(table.box.x0).arg(table.box.y0);
            for (const FoundFigure& figure : findFigures(graphics, {}, lines, PageModels::a4()))
                result << QStringLiteral("figure %1,%2").arg(figure.box.x0).arg(figure.box.y0);
            return result;
        };
        const QStringList first = found(1);
        QVERIFY(first.size() >= 3);
        for (int seed = 2; seed < 10; ++seed)
            QCOMPARE(found(seed), first);
        qSetGlobalQHashSeed(-1);
    }
};

QTEST_GUILESS_MAIN(Pdf2WordLayoutFiguresTest)
#include "test_pdf2wordlayoutfigures.moc"
