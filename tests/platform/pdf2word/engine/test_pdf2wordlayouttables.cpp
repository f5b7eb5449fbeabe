// The layout's tables on page models built by hand: grids of rulings with the columns and rows
// their text shows, shaded cells, tables from the text's alignment with their header, and the
// running text and lists that only line up like tables.

#include "platform/pdf2word/engine/layout/RunningText.h"
#include "platform/pdf2word/engine/layout/TableSteps.h"
#include "tests/platform/pdf2word/engine/LaidPages.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using LaidPages::cellShading;
using LaidPages::cellText;
using LaidPages::paragraphText;
using PageModels::column;
using PageModels::fill;
using PageModels::grid;
using PageModels::justified;
using PageModels::line;
using PageModels::prose;
using PageModels::rule;
using PageModels::sentences;
using PageModels::shape;
using PageModels::texts;

namespace {

// A statement of comprehensive income as a word processor sets it without rulings, at 10 points
// with a line's pitch between its rows: labels wrapped in their column, each row's note and
// numbers (right-aligned) beside its label's last line, or beside its first (atFoot false).
QVector<TextLine> statement(bool atFoot)
{
    struct Row
    {
        QStringList label;
        const char* note;
        const char* current;
        const char* prior;
    };
    const Row rows[] = {{{QStringLiteral("Profit for the year")}, "", "12,345", "10,987"},
                        {{QStringLiteral("Other comprehensive income")}, "", "", ""},
                        {{QStringLiteral("Remeasurement of the defined benefit pension plans")}, "24", "(1,234)", "567"},
                        {{QStringLiteral("Income tax relating to items that will not be"), QStringLiteral("reclassified to profit or loss")}, "11", "308", "(142)"},
                        {{QStringLiteral("Total items that will not be reclassified to profit")}, "", "(926)", "425"},
                        {{QStringLiteral("Exchange differences on translation of foreign"),
                          QStringLiteral("operations, net of the hedges of net investment in"), QStringLiteral("foreign operations")},
                         "",
                         "2,076",
                         "(1,068)"},
                        {{QStringLiteral("Cash flow hedges and the effective portion of changes"), QStringLiteral("in the fair value of the hedging instruments")},
                         "25",
                         "(340)",
                         "1,122"},
                        {{QStringLiteral("Total comprehensive income for the year attributable"), QStringLiteral("to the owners of the parent")},
                         "",
                         "13,240",
                         "11,186"}};
    QVector<TextLine> lines = {line(QStringLiteral("Note"), 350, 100), line(QStringLiteral("2023"), 410, 100), line(QStringLiteral("2022"), 470, 100)};
    float baseline = 126;
    for (const Row& row : rows) {
        const float numbers = atFoot ? baseline + 13 * (row.label.size() - 1) : baseline;
        for (const QString& text : row.label) {
            lines << line(text, 72, baseline);
            baseline += 13;
        }
        if (*row.note)
            lines << line(QLatin1String(row.note), 350, numbers);
        for (const auto& amount : {std::make_pair(row.current, 430), std::make_pair(row.prior, 490)}) {
            if (*amount.first)
                lines << line(QLatin1String(amount.first), amount.second - 5 * int(strlen(amount.first)), numbers);
        }
    }
    return lines;
}

// The row of the table whose first cell starts with text; -1 for none.
int rowStarting(const FoundTable& table, const QString& text)
{
    for (int r = 0; r + 1 < table.rows.size(); ++r) {
        if (cellText(table, r, 0).startsWith(text))
            return r;
    }
    return -1;
}

} // namespace

class Pdf2WordLayoutTablesTest : public QObject
{
    Q_OBJECT

private slots:
    // Table finding: a ruled grid with text becomes a table whose cells hold their text, the text
    // outside stays in the lines; a grid around a drawing (a chart's) is no table.
    void ruledGridBecomesATable()
    {
        PageGraphics graphics;
        grid({72, 222, 372}, {100, 120, 140}, &graphics);
        QVector<TextLine> lines = {line(QStringLiteral("Name"), 80, 114), line(QStringLiteral("Weight"), 230, 114),
                                   line(QStringLiteral("Salt"), 80, 134), line(QStringLiteral("12.5"), 230, 134),
                                   line(QStringLiteral("Below the table"), 72, 170)};
        QVector<FoundTable> tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables[0].cells.size(), 4);
        QCOMPARE(paragraphText(tables[0].cells[3].paragraphs.value(0)), QStringLiteral("12.5"));
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Below the table")}));

        Shape bar = shape(100, 105, 110, 139);
        bar.filled = bar.rectangle = true;
        graphics.shapes << bar;
        lines = {line(QStringLiteral("Name"), 80, 114)};
        QVERIFY(findTables(graphics, lines).isEmpty());
    }

    // A spreadsheet's comment cell, justified in its narrow column: its lines of few words, which
    // the reader split at their wide gaps, are whole lines of one paragraph again (not a paragraph
    // for each piece, as lines broken by hand would be).
    void justifiedLinesOfACellStayWhole()
    {
        PageGraphics graphics;
        grid({50, 100, 270}, {100, 170}, &graphics);
        const QStringList words = {QStringLiteral("harbour"), QStringLiteral("board"), QStringLiteral("met"), QStringLiteral("again")};
        QVector<TextLine> lines = {line(QStringLiteral("1"), 60, 112)};
        for (int r = 0; r < 5; ++r) {
            const float baseline = 112 + 11 * r;
            if (r == 1)
                lines += justified({QStringLiteral("up"), QStringLiteral("at"), QStringLiteral("be")}, 104, 162, baseline, true);
            else if (r == 3)
                lines += justified({QStringLiteral("harbour"), QStringLiteral("councillors")}, 104, 162, baseline, true);
            else
                lines += justified(r == 4 ? QStringList({QStringLiteral("the"), QStringLiteral("end.")}) : words, 104, r == 4 ? 40 : 162, baseline);
        }
        const QVector<FoundTable> tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables[0].cells.size(), 2);
        const FoundTable::Cell& comment = tables[0].cells[1];
        QCOMPARE(comment.paragraphs.size(), 1);
        QCOMPARE(comment.paragraphs[0].lines.size(), 5);
        QCOMPARE(comment.paragraphs[0].lines[1].text(), QStringLiteral("up at be"));
        QCOMPARE(comment.paragraphs[0].lines[3].text(), QStringLiteral("harbour councillors"));
    }

    // A ruled table as real producers draw it: each cell filled, its paragraph filled again
    // inside it, is one table with each cell's fill (no box per cell); a frame ruled only under
    // its header and down its first column holds its numbers' columns and rows, but a cell of a
    // wrapped entry, or of a form's label over its value, stays one cell; a body whose rows span
    // the header's columns while their text keeps to them has those columns, and a form's group
    // of lines ruled only around it its rows, whatever seal is stamped over it. A grid with bars
    // on it and its cells mostly empty is a chart, no table.
    void ruledTablesKeepTheirCellsRowsAndShading()
    {
        PageGraphics graphics;
        QVector<TextLine> lines;
        const float xs[] = {72, 172, 272, 372};
        const float ys[] = {100, 120, 140, 160};
        for (float y : ys)
            graphics.rules << rule(72, y, 372, y);
        for (float x : xs)
            graphics.rules << rule(x, 100, x, 160);
        const char* const cells[][3] = {{"Cluster", "Population", "Sample"}, {"Sciences", "1269", "101"}, {"Humanities", "1168", "95"}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int color = r == 0 ? 0xB3B3B3 : 0xF3F3F3;
                graphics.shapes << fill(xs[c] + 1, ys[r] + 1, xs[c + 1] - 1, ys[r + 1] - 1, color)
                                << fill(xs[c] + 5, ys[r] + 3, xs[c + 1] - 5, ys[r + 1] - 3, color);
                lines << line(QLatin1String(cells[r][c]), xs[c] + 8, ys[r] + 14);
            }
        }
        PageLayout page = layOutPage(lines, graphics, PageModels::a4());
        QCOMPARE(page.tables.size(), 1);
        QVERIFY(page.panels.isEmpty() && page.figures.isEmpty());
        QCOMPARE(page.tables.front().cells.size(), 9);
        QCOMPARE(cellText(page.tables.front(), 2, 1), QStringLiteral("1168"));
        QCOMPARE(cellShading(page.tables.front(), 0, 2), 0xB3B3B3);
        QCOMPARE(cellShading(page.tables.front(), 1, 0), 0xF3F3F3);

        // Ruled above, under the header and below, with a line after the first column.
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 500, 100) << rule(72, 116, 500, 116) << rule(72, 176, 500, 176) << rule(200, 100, 200, 176);
        lines = {line(QStringLiteral("answers"), 76, 112), line(QStringLiteral("Freq."), 220, 112), line(QStringLiteral("Percent"), 320, 112),
                 line(QStringLiteral("Cum."), 420, 112)};
        const char* const numbers[][4] = {{"0", "138", "6.9", "6.9"}, {"1", "178", "8.8", "15.7"}, {"2", "626", "31.1", "46.8"}, {"3", "1070", "53.2", "100.0"}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                lines << line(QLatin1String(numbers[r][c]), c == 0 ? 76 : 120 + 100 * c, 128 + 12 * r);
        }
        QVector<FoundTable> tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 4);
        QCOMPARE(tables.front().rows.size() - 1, 5);
        QCOMPARE(cellText(tables.front(), 0, 3), QStringLiteral("Cum."));
        QCOMPARE(cellText(tables.front(), 3, 2), QStringLiteral("31.1"));
        QCOMPARE(cellText(tables.front(), 4, 0), QStringLiteral("3"));
        // The same frame around an entry that wraps in its cell beside its numbers.
        lines = {line(QStringLiteral("the harbour board met"), 76, 128), line(QStringLiteral("again"), 76, 140),
                 line(QStringLiteral("138"), 220, 128), line(QStringLiteral("178"), 220, 140)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 2);
        QCOMPARE(cellText(tables.front(), 1, 0), QStringLiteral("the harbour board met again"));

        // A form's boxes: a small label over each value, one entry.
        lines = {line(QStringLiteral("Your first name"), 76, 112, 6.5), line(QStringLiteral("Last name"), 220, 112, 6.5),
                 line(QStringLiteral("Marta"), 76, 126), line(QStringLiteral("Lindqvist"), 220, 126)};
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 500, 100) << rule(72, 132, 500, 132) << rule(72, 100, 72, 132) << rule(200, 100, 200, 132)
                       << rule(500, 100, 500, 132);
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Last name Lindqvist"));

        // Rulings between the header's cells only; each body row spans them.
        graphics = PageGraphics();
        for (float y : {100.0f, 116.0f, 130.0f, 144.0f})
            graphics.rules << rule(72, y, 372, y);
        graphics.rules << rule(72, 100, 72, 144) << rule(372, 100, 372, 144) << rule(172, 100, 172, 116) << rule(272, 100, 272, 116);
        lines = {line(QStringLiteral("Country"), 80, 112), line(QStringLiteral("Male"), 180, 112), line(QStringLiteral("Female"), 280, 112),
                 line(QStringLiteral("Austria"), 80, 126), line(QStringLiteral("12"), 180, 126), line(QStringLiteral("14"), 280, 126),
                 line(QStringLiteral("Belgium"), 80, 140), line(QStringLiteral("13"), 180, 140), line(QStringLiteral("15"), 280, 140)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(cellText(tables.front(), 2, 1), QStringLiteral("13"));
        QCOMPARE(cellText(tables.front(), 1, 2), QStringLiteral("14"));

        // A form's group of numbered lines ruled only around it, each line's number and amount
        // in a ruled box of its own: a description in each row.
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 500, 100) << rule(72, 160, 500, 160) << rule(72, 100, 72, 160) << rule(120, 100, 120, 160)
                       << rule(400, 100, 400, 160) << rule(420, 100, 420, 160) << rule(500, 100, 500, 160);
        for (float y : {120.0f, 140.0f})
            graphics.rules << rule(400, y, 500, y);
        lines = {line(QStringLiteral("Income"), 76, 112)};
        const char* const formLines[][3] = {{"1 Wages, salaries, tips . . . . . .", "1", "48,200"},
                                            {"2 Taxable interest . . . . . . . .", "2", "312"},
                                            {"3 Add lines 1 and 2 . . . . . . . .", "3", "48,512"}};
        for (int r = 0; r < 3; ++r) {
            lines << line(QLatin1String(formLines[r][0]), 124, 114 + 20 * r) << line(QLatin1String(formLines[r][1]), 405, 114 + 20 * r)
                  << line(QLatin1String(formLines[r][2]), 430, 114 + 20 * r);
        }
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(cellText(tables.front(), 1, 1), QStringLiteral("2 Taxable interest . . . . . . . ."));
        QCOMPARE(cellText(tables.front(), 2, 3), QStringLiteral("48,512"));
        QCOMPARE(cellText(tables.front(), 0, 0), QStringLiteral("Income"));

        // An invoice's grid with a seal stamped over its top edge and a circled mark on a ruling
        // inside: still a table (an arrow touching boxes is a diagram's).
        graphics.shapes << shape(300, 60, 420, 130) << shape(392, 128, 422, 152);
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);

        // A bar chart: grid lines, bars stroked along them, one label.
        graphics = PageGraphics();
        for (int k = 0; k <= 4; ++k)
            graphics.rules << rule(100, 100 + 40 * k, 500, 100 + 40 * k);
        for (float x : {100.0f, 300.0f, 500.0f})
            graphics.rules << rule(x, 100, x, 260);
        for (int bar = 0; bar < 2; ++bar) {
            graphics.shapes << fill(100 + 200 * bar, 180, 300 + 200 * bar, 260, 0x4F81BD);
            graphics.rules << rule(100 + 200 * bar, 180, 100 + 200 * bar, 260);
        }
        lines = {line(QStringLiteral("Sales"), 180, 230)};
        QVERIFY(findTables(graphics, lines).isEmpty());
    }

    // A spreadsheet's table of shaded cells: a header fill and bands every other row, drawn a
    // row at a time, make a grid with the text's gutters; each cell keeps its fill, the white
    // rows none, and the fills leave the drawing. A column tinted alone takes the labels and
    // numbers beside it into its table; a tinted sidebar of prose is no table.
    void shadedCellsAreATableWithTheirShading()
    {
        QVector<Shape> shapes = {fill(72, 100, 372, 120, 0x1F4E79), fill(72, 140, 372, 160, 0xDDEBF7), fill(72, 180, 372, 200, 0xDDEBF7)};
        const char* const rows[][3] = {{"Name", "Role", "Room"},
                                       {"Mara Petrov", "Lock keeper", "A22"},
                                       {"Rosa Kowalski", "Accounts clerk", "C20"},
                                       {"Vera Quist", "Diver", "B16"},
                                       {"Elin Nygaard", "Harbour master", "C22"}};
        QVector<TextLine> lines;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c)
                lines << line(QLatin1String(rows[r][c]), 76 + 110 * c, 114 + 20 * r);
        }
        QVector<FoundTable> tables = findShadedTables(shapes, lines, PageModels::a4());
        QCOMPARE(tables.size(), 1);
        const FoundTable& table = tables.front();
        QCOMPARE(table.columns.size() - 1, 3);
        QCOMPARE(table.rows.size() - 1, 5);
        QVERIFY(table.shaded && !table.ruled);
        QCOMPARE(cellText(table, 2, 1), QStringLiteral("Accounts clerk"));
        QCOMPARE(cellShading(table, 0, 2), 0x1F4E79);
        QCOMPARE(cellShading(table, 1, 0), -1);
        QCOMPARE(cellShading(table, 2, 1), 0xDDEBF7);
        QVERIFY(shapes.isEmpty() && lines.isEmpty());

        // The current year tinted alone, one fill down its column.
        shapes = {fill(296, 100, 356, 180, 0xE2EFDA)};
        const char* const statement[][3] = {{"Sales of fish", "48,213", "45,102"},
                                            {"Harbour fees", "6,120", "5,874"},
                                            {"Boat repairs", "3,307", "3,544"},
                                            {"Total revenue", "57,640", "54,520"}};
        for (int r = 0; r < 4; ++r) {
            const float baseline = 114 + 18 * r;
            lines << line(QLatin1String(statement[r][0]), 72, baseline);
            lines << line(QLatin1String(statement[r][1]), 350 - 5 * int(strlen(statement[r][1])), baseline);
            lines << line(QLatin1String(statement[r][2]), 430 - 5 * int(strlen(statement[r][2])), baseline);
        }
        tables = findShadedTables(shapes, lines, PageModels::a4());
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 3);
        QCOMPARE(cellText(tables.front(), 3, 0), QStringLiteral("Total revenue"));
        QCOMPARE(cellText(tables.front(), 3, 1), QStringLiteral("57,640"));
        QCOMPARE(cellShading(tables.front(), 3, 1), 0xE2EFDA);
        QCOMPARE(cellShading(tables.front(), 3, 2), -1);

        shapes = {fill(400, 100, 560, 500, 0xDBE8F5)};
        lines = prose(410, 120, 8);
        QVERIFY(findShadedTables(shapes, lines, PageModels::a4()).isEmpty());
        QCOMPARE(shapes.size(), 1);
    }

    // A word processor's table style: each cell filled twice (the cell, then its text area inside
    // the padding) in its row's colour, white hairlines between the cells (the paper), a dark
    // header band. The grid of fills is one table, each cell with its fill and the fills drawn
    // again gone with it; the list's item just above it is no row of it, whether the cells are
    // filled once or twice.
    void wordTableStyleIsOneTable()
    {
        const float xs[] = {72.5f, 222.9f, 373.1f, 523.0f};
        const char* const rows[][3] = {{"Heading 1", "Heading 2", "Heading 3"}, {"Line 1", "Lark", "Otter"}, {"Line 2", "Weasel", "Badger"}};
        for (const bool twice : {true, false}) {
            QVector<Shape> shapes;
            QVector<TextLine> lines = {line(QStringLiteral("2."), 90, 237), line(QStringLiteral("Numbered item"), 108, 237)};
            for (int r = 0; r < 3; ++r) {
                const float top = 241.8f + 15.5f * r;
                const int color = r == 0 ? 0x4472C4 : 0xD9E2F3;
                for (int c = 0; c < 3; ++c) {
                    shapes << fill(xs[c], top, xs[c + 1] - 0.5f, top + 15, color);
                    if (twice)
                        shapes << fill(xs[c] + 5.3f, top, xs[c + 1] - 6, top + 13.5f, color);
                    lines << line(QLatin1String(rows[r][c]), xs[c] + 5.4f, top + 11);
                }
            }
            const QVector<FoundTable> tables = findShadedTables(shapes, lines, PageModels::a4());
            QCOMPARE(tables.size(), 1);
            const FoundTable& table = tables.front();
            QCOMPARE(table.columns.size() - 1, 3);
            QCOMPARE(table.rows.size() - 1, 3);
            QCOMPARE(cellText(table, 0, 0), QStringLiteral("Heading 1"));
            QCOMPARE(cellText(table, 2, 2), QStringLiteral("Badger"));
            QCOMPARE(cellShading(table, 0, 1), 0x4472C4);
            QCOMPARE(cellShading(table, 2, 2), 0xD9E2F3);
            QVERIFY(shapes.isEmpty());
            QCOMPARE(texts(lines), QStringList({QStringLiteral("2."), QStringLiteral("Numbered item")}));
        }
    }

    // A report's table of shaded cells under a box of the same tint holding a picture: the box is
    // no cell of the table, and stays for the panels; the heads in the header's band, wrapped and
    // centred on its height, are one row.
    void shadedTableKeepsItsHeaderAndLeavesBoxesOut()
    {
        QVector<Shape> shapes = {fill(72, 40, 523, 96, 0xF1D1C0), shape(400, 45, 500, 90, Shape::Picture), fill(72, 100, 523, 128, 0xCC2229)};
        QVector<TextLine> lines = {line(QStringLiteral("The train travels through the states."), 80, 60),
                                   line(QStringLiteral("Halt"), 220, 111), line(QStringLiteral("Persons"), 360, 111),
                                   line(QStringLiteral("State"), 80, 117), line(QStringLiteral("stations"), 220, 121),
                                   line(QStringLiteral("trained"), 360, 121)};
        const char* const rows[][3] = {{"Delhi", "8", "3,665"}, {"Gujarat", "6", "3,810"}, {"Kerala", "9", "3,559"}, {"Total", "23", "11,034"}};
        for (int r = 0; r < 4; ++r) {
            const float top = 128 + 16 * r;
            shapes << fill(72, top, 523, top + 16, r % 2 ? 0xF7E6DB : 0xF1D1C0);
            for (int c = 0; c < 3; ++c)
                lines << line(QLatin1String(rows[r][c]), 80 + 140 * c, top + 12);
        }
        const QVector<FoundTable> tables = findShadedTables(shapes, lines, PageModels::a4());
        QCOMPARE(tables.size(), 1);
        const FoundTable& table = tables.front();
        QCOMPARE(table.rows.size() - 1, 5);
        QVERIFY(table.box.y0 >= 99);
        QCOMPARE(cellText(table, 0, 0), QStringLiteral("State"));
        QCOMPARE(cellText(table, 0, 1), QStringLiteral("Halt stations"));
        QCOMPARE(cellText(table, 4, 2), QStringLiteral("11,034"));
        QCOMPARE(cellShading(table, 0, 2), 0xCC2229);
        QCOMPARE(shapes.size(), 2);
        QCOMPARE(texts(lines), QStringList({QStringLiteral("The train travels through the states.")}));
    }

    // Tables from alignment: a statement's labels and right-aligned numbers over many rows are a
    // table, each number in its label's row, its first rows too when a number is missing there,
    // and columns read as one piece where they stand close are parted at their gutters; two
    // columns of running text are not.
    void alignedNumbersAreATableRunningTextIsNot()
    {
        QVector<TextLine> lines;
        const char* const rows[][3] = {{"Sales of fish", "48,213", "45,102"}, {"Harbour fees", "6,120", "5,874"}, {"Boat repairs", "3,307", "3,544"}, {"Total revenue", "57,640", "54,520"}};
        lines << line(QStringLiteral("Revenue"), 72, 100);
        for (int r = 0; r < 4; ++r) {
            const float baseline = 114 + 14 * r;
            lines << line(QLatin1String(rows[r][0]), 72, baseline);
            for (int c = 1; c < 3; ++c) {
                const QString number = QLatin1String(rows[r][c]);
                lines << line(number, 300 + 80 * c - 5 * number.size(), baseline); // right-aligned
            }
        }
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        const FoundTable& table = tables.front();
        QCOMPARE(table.columns.size() - 1, 3);
        QVERIFY(!table.ruled);
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.row == 4 && cell.column == 1) {
                QCOMPARE(paragraphText(cell.paragraphs.value(0)), QStringLiteral("57,640"));
                QCOMPARE(cell.paragraphs.value(0).align, Align::Right);
            }
        }
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Revenue")})); // the heading above it

        // First rows with a number missing are rows of the body, not a header over it.
        lines.clear();
        for (int r = 0; r < 4; ++r) {
            const float baseline = 114 + 14 * r;
            lines << line(QLatin1String(rows[r][0]), 72, baseline);
            for (int c = r < 2 ? 2 : 1; c < 3; ++c) {
                const QString number = QLatin1String(rows[r][c]);
                lines << line(number, 300 + 80 * c - 5 * number.size(), baseline);
            }
        }
        tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 4);
        QCOMPARE(cellText(tables.front(), 0, 0), QStringLiteral("Sales of fish"));
        QCOMPARE(cellText(tables.front(), 1, 0), QStringLiteral("Harbour fees"));
        QCOMPARE(cellText(tables.front(), 0, 2), QStringLiteral("45,102"));
        for (const FoundTable::Cell& cell : tables.front().cells) {
            if (cell.row == 0 && cell.column == 2)
                QCOMPARE(cell.paragraphs.value(0).align, Align::Right);
        }

        // Columns standing close, read as one piece: a row's numbers, or its label and numbers.
        lines = {line(QStringLiteral("Item"), 82, 100), line(QStringLiteral("2023"), 146, 100), line(QStringLiteral("2024"), 188, 100),
                 line(QStringLiteral("Fuel sales"), 54, 125), line(QStringLiteral("Boat repairs"), 54, 175),
                 line(QStringLiteral("1,756"), 140, 175), line(QStringLiteral("26,326"), 182, 175)};
        lines << joinedPieces({line(QStringLiteral("15,433"), 140, 125), line(QStringLiteral("45,214"), 182, 125)})
              << joinedPieces({line(QStringLiteral("Slipway charges"), 54, 150), line(QStringLiteral("10,151"), 140, 150),
                               line(QStringLiteral("14,917"), 182, 150)});
        tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QVERIFY(lines.isEmpty());
        QCOMPARE(tables.front().columns.size() - 1, 3);
        QCOMPARE(cellText(tables.front(), 1, 2), QStringLiteral("45,214"));
        QCOMPARE(cellText(tables.front(), 2, 0), QStringLiteral("Slipway charges"));
        QCOMPARE(cellText(tables.front(), 2, 1), QStringLiteral("10,151"));

        lines = column(72, 100, 8, 40) + column(300, 100, 8, 40);
        QVERIFY(findTextTables(lines).isEmpty());
        QCOMPARE(lines.size(), 16);
    }

    // A statement's header over its numbers: a year centred over two columns spans them, a label
    // set on two lines is one cell, and the header's first cells, beside both its rows, reach
    // down to the body. Drawn with rules between its rows and a band behind its header, it is
    // a table, no figure; a chart whose bars hold their labels stays a figure.
    void tablesWithoutRulingsKeepTheirHeader()
    {
        QVector<TextLine> lines = {line(QStringLiteral("2007"), 248, 137, 8), line(QStringLiteral("2006"), 305, 137, 8),
                                   line(QStringLiteral("Sample"), 144, 144, 8), line(QStringLiteral("Country"), 97, 148, 8),
                                   line(QStringLiteral("unit"), 150, 153, 8)};
        for (int year = 0; year < 2; ++year)
            lines << line(QStringLiteral("n"), 237 + 57 * year, 160, 8) << line(QStringLiteral("% Pos"), 257 + 57 * year, 160, 8);
        const char* const rows[][6] = {{"Austria", "Single", "109", "0.9", "93", "1.1"},
                                       {"Germany", "Single", "123", "0.8", "290", "0.7"},
                                       {"Spain", "Single", "36", "0", "40", "0"}};
        const float at[] = {89, 149, 234, 264, 291, 321};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 6; ++c)
                lines << line(QLatin1String(rows[r][c]), at[c], 178 + 14 * r, 8);
        }
        const QVector<TextLine> statement = lines;
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QVERIFY2(lines.isEmpty(), qPrintable(PageModels::texts(lines).join(QLatin1Char('|'))));
        const FoundTable& table = tables.front();
        QCOMPARE(table.columns.size() - 1, 6);
        QCOMPARE(table.rows.size() - 1, 5);
        QCOMPARE(cellText(table, 0, 0), QStringLiteral("Country"));
        QCOMPARE(cellText(table, 0, 1), QStringLiteral("Sample unit"));
        QCOMPARE(cellText(table, 0, 2), QStringLiteral("2007"));
        QCOMPARE(cellText(table, 1, 3), QStringLiteral("% Pos"));
        QCOMPARE(cellText(table, 4, 4), QStringLiteral("40"));
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.row == 0 && cell.column < 2)
                QCOMPARE(cell.rowSpan, 2);
            if (cell.row == 0 && cell.column >= 2)
                QCOMPARE(cell.columnSpan, 2);
        }

        // A title and its unit over the header, the title over the gutter right of the labels:
        // a long label below reaching under it stays a row of the one table.
        lines = {line(QStringLiteral("Budget 2024"), 150, 100), line(QStringLiteral("(In thousands)"), 330, 100),
                 line(QStringLiteral("Ministry"), 72, 114), line(QStringLiteral("Revenue"), 250, 114), line(QStringLiteral("Capital"), 320, 114),
                 line(QStringLiteral("Total"), 375, 114)};
        const char* const labels[] = {"Posts", "Telecoms", "Fisheries", "MINISTRY OF COMMUNICATIONS", "Culture", "Defence"};
        for (int r = 0; r < 6; ++r) {
            const float baseline = 128 + 12 * r;
            lines << line(QLatin1String(labels[r]), 72, baseline) << line(QStringLiteral("%1,704").arg(r + 1), 255, baseline)
                  << line(QStringLiteral("%1,41").arg(r + 2), 330, baseline) << line(QStringLiteral("%1,115").arg(r + 3), 370, baseline);
        }
        tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QStringList rowLabels;
        for (int r = 0; r + 1 < tables.front().rows.size(); ++r)
            rowLabels << cellText(tables.front(), r, 0);
        QVERIFY2(rowLabels.contains(QStringLiteral("Posts")) && rowLabels.contains(QStringLiteral("Defence")), qPrintable(rowLabels.join(QLatin1Char('|'))));
        const int longRow = int(rowLabels.indexOf(QStringLiteral("MINISTRY OF COMMUNICATIONS")));
        QVERIFY(longRow > 0);
        QCOMPARE(cellText(tables.front(), longRow, 1), QStringLiteral("4,704"));

        PageGraphics graphics;
        graphics.shapes << fill(85, 126, 345, 167, 0xFF7D26);
        graphics.shapes.back().rectangle = false; // a band with rounded corners
        for (int r = -1; r < 3; ++r) {
            // A rule stroked with a wide cap: its box reaches 5 points around it.
            graphics.shapes << shape(80, 176 + 14 * r, 350, 186 + 14 * r, Shape::Path, true);
            graphics.rules << rule(85, 181 + 14 * r, 345, 181 + 14 * r);
        }
        PageLayout page = layOutPage(statement, graphics, PageModels::a4());
        QVERIFY(page.figures.isEmpty());
        QCOMPARE(page.tables.size(), 1);

        graphics = PageGraphics();
        lines.clear();
        for (int tick = 0; tick < 4; ++tick) {
            graphics.shapes << shape(110 + 96 * tick, 125, 111 + 96 * tick, 195, Shape::Path, true); // grid lines
            graphics.rules << rule(110.5f + 96 * tick, 125, 110.5f + 96 * tick, 195);
        }
        for (int bar = 0; bar < 3; ++bar) {
            graphics.shapes << fill(110, 130 + 25 * bar, 230 + 20 * bar, 140 + 25 * bar, 0xCCFFFF)
                            << fill(230 + 20 * bar, 130 + 25 * bar, 400, 140 + 25 * bar, 0x00FFFF);
            graphics.rules << rule(110, 130 + 25 * bar, 400, 130 + 25 * bar) << rule(110, 140 + 25 * bar, 400, 140 + 25 * bar);
            lines << line(QString::number(2001 + bar), 80, 138 + 25 * bar, 8) << line(QStringLiteral("30.5"), 160, 138 + 25 * bar, 8)
                  << line(QStringLiteral("49.0"), 300, 138 + 25 * bar, 8);
        }
        page = layOutPage(lines, graphics, PageModels::a4());
        QVERIFY(page.tables.isEmpty());
        QCOMPARE(page.figures.size(), 1);
    }

    // Labels whose leaders lead to numbers in several columns are a table, the leaders in the
    // labels' cells, also where a leader runs into its numbers in one line; a table of contents,
    // each title's leader leading to its page, keeps each row as one line. Numbers set with
    // currency signs of any kind stand right.
    void numbersAfterLeadersAreATable()
    {
        const char* const rows[][3] = {{"All ages . . . . . . . . .", "281,093", "140,510"},
                                       {"Under 5 years . . . . . .", "\u00A519,175", "\u20B99,810"},
                                       {"5 to 14 years . . . . . .", "41,025", "20,902"}};
        QVector<TextLine> lines;
        for (int r = 0; r < 3; ++r) {
            lines << line(QString::fromUtf8(rows[r][0]), 72, 100 + 14 * r) << line(QString::fromUtf8(rows[r][1]), 300, 100 + 14 * r)
                  << line(QString::fromUtf8(rows[r][2]), 380, 100 + 14 * r);
        }
        lines << joinedPieces({line(QStringLiteral("Total population ....."), 72, 142), line(QStringLiteral("76.9"), 300, 142),
                               line(QStringLiteral("80.0"), 380, 142)});
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QVERIFY2(lines.isEmpty(), qPrintable(texts(lines).join(QLatin1Char('|'))));
        const FoundTable& table = tables.front();
        QCOMPARE(table.columns.size() - 1, 3);
        QCOMPARE(table.rows.size() - 1, 4);
        QCOMPARE(cellText(table, 3, 0), QStringLiteral("Total population ....."));
        QCOMPARE(cellText(table, 3, 2), QStringLiteral("80.0"));
        QCOMPARE(cellText(table, 1, 1), QString::fromUtf8("\u00A519,175"));
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.column > 0)
                QCOMPARE(cell.paragraphs.value(0).align, Align::Right);
        }

        lines = {line(QStringLiteral("Introduction . . . . . . . ."), 72, 100), line(QStringLiteral("1"), 400, 100),
                 line(QStringLiteral("Figures in columns . . . . ."), 72, 114), line(QStringLiteral("7"), 400, 114),
                 line(QStringLiteral("Leaders ......................"), 72, 128), line(QStringLiteral("12"), 395, 128)};
        QVERIFY(findTextTables(lines).isEmpty());
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.front().text(), QStringLiteral("Introduction . . . . . . . . 1"));
    }

    // A statement without rulings whose labels fill their column as running text does: each label
    // is its row's first cell, wrapped over two or three lines, with the numbers beside its last
    // line (or its first), and a section's label alone is a row of its own; rules across its
    // columns of numbers are those cells' borders, single or double, but not a line struck
    // through its text or a number's underline.
    void statementLabelsKeepTheirNumbersAndRules()
    {
        for (bool atFoot : {true, false}) {
            QVector<TextLine> lines = statement(atFoot);
            QVector<FoundTable> tables = findTextTables(lines);
            QCOMPARE(tables.size(), 1);
            QVERIFY2(lines.isEmpty(), qPrintable(texts(lines).join(QLatin1Char('|'))));
            const FoundTable& table = tables.front();
            QCOMPARE(table.columns.size() - 1, 4);
            QCOMPARE(table.rows.size() - 1, 9);
            const int exchange = rowStarting(table, QStringLiteral("Exchange"));
            QCOMPARE(cellText(table, exchange, 0),
                     QStringLiteral("Exchange differences on translation of foreign operations, net of the hedges of net investment in foreign operations"));
            QCOMPARE(cellText(table, exchange, 2), QStringLiteral("2,076"));
            const int hedges = rowStarting(table, QStringLiteral("Cash flow"));
            QCOMPARE(cellText(table, hedges, 1), QStringLiteral("25"));
            QCOMPARE(cellText(table, hedges, 3), QStringLiteral("1,122"));
            const int total = rowStarting(table, QStringLiteral("Total comprehensive"));
            QCOMPARE(cellText(table, total, 0), QStringLiteral("Total comprehensive income for the year attributable to the owners of the parent"));
            QCOMPARE(cellText(table, total, 2), QStringLiteral("13,240"));
            const int section = rowStarting(table, QStringLiteral("Other comprehensive"));
            QCOMPARE(cellText(table, section, 2), QString());
        }

        QVector<TextLine> lines = statement(true);
        QVector<FoundTable> tables = findTextTables(lines);
        FoundTable& table = tables.front();
        const int taxRow = rowStarting(table, QStringLiteral("Income tax"));
        const int lastRow = table.rows.size() - 2;
        const float between = table.rows[taxRow + 1] + 1; // over the total's numbers, where its glyphs' boxes start
        const float under = table.rows.back() + 2;
        const float profitBaseline = table.rows[1] + 8;
        QVector<Rule> rules = {rule(395, between, 492, between), rule(395, under, 492, under), rule(395, under + 2, 492, under + 2),
                               rule(72, profitBaseline - 3, 330, profitBaseline - 3),   // through the first row's label
                               rule(400, profitBaseline + 1, 430, profitBaseline + 1)}; // under its number's digits
        ruleTextTables(tables, rules);
        QCOMPARE(rules.size(), 2);
        for (const FoundTable::Cell& cell : table.cells) {
            if (cell.row == taxRow)
                QCOMPARE(cell.ruleBelow, cell.column >= 2 ? 1 : 0);
            if (cell.row == lastRow)
                QCOMPARE(cell.ruleBelow, cell.column >= 2 ? 2 : 0);
            if (cell.row != taxRow && cell.row != lastRow)
                QCOMPARE(cell.ruleBelow + cell.ruleAbove, 0);
        }
    }

    // A table's header: a section's label under the years heads the body's first rows, no cell of
    // the header; headings centred in their cells over columns set flush left (one of two lines,
    // set a line higher) are each their column's, not spans over the gutters; entries of one row
    // stand in columns of their own though a wide line above runs across both.
    void headersAndColumnsKeepToTheirCells()
    {
        QVector<TextLine> lines = {line(QStringLiteral("2023"), 410, 100), line(QStringLiteral("2022"), 480, 100),
                                   line(QStringLiteral("Cash flows from operating activities"), 72, 126)};
        const char* const rows[][3] = {{"Net loss for the year", "-2,076,667", "(106,870)"},
                                       {"Depreciation and amortisation", "184,332", "92,110"},
                                       {"Share-based payments", "45,000", "-"}};
        for (int r = 0; r < 3; ++r) {
            lines << line(QLatin1String(rows[r][0]), 72, 139 + 13 * r);
            for (int c = 1; c < 3; ++c)
                lines << line(QLatin1String(rows[r][c]), 360 + 70 * c - 5 * int(strlen(rows[r][c])), 139 + 13 * r);
        }
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 5);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("2023"));
        QCOMPARE(cellText(tables.front(), 1, 0), QStringLiteral("Cash flows from operating activities"));
        for (const FoundTable::Cell& cell : tables.front().cells) {
            if (cell.column > 0 && cell.row != 1)
                QCOMPARE(cell.paragraphs.value(0).align, Align::Right); // a dash and the years too
        }

        lines = {line(QStringLiteral("Phone number"), 420, 414, 12), line(QStringLiteral("Site"), 127, 421, 12),
                 line(QStringLiteral("Manager"), 270, 421, 12), line(QStringLiteral("(office hours)"), 424, 428, 12)};
        const char* const contacts[][3] = {{"Berlin", "Anna Berg", "+49 30 1234 100"}, {"Hamburg", "Jonas Keller", "+49 40 1234 101"}, {"Munich", "Lea Vogt", "+49 89 1234 102"}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                lines << line(QLatin1String(contacts[r][c]), (const float[]){60, 220, 381}[c], 447 + 19 * r, 12);
        }
        tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QVERIFY2(lines.isEmpty(), qPrintable(texts(lines).join(QLatin1Char('|'))));
        QCOMPARE(tables.front().rows.size() - 1, 4);
        QCOMPARE(cellText(tables.front(), 0, 0), QStringLiteral("Site"));
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Manager"));
        QCOMPARE(cellText(tables.front(), 0, 2), QStringLiteral("Phone number (office hours)"));

        lines = {line(QStringLiteral("Sold and serviced by the agency for its owner"), 28, 80), line(QStringLiteral("Policy number:"), 347, 80),
                 line(QStringLiteral("Underwritten by the company"), 28, 92), line(QStringLiteral("XXXXXXXX"), 347, 92),
                 line(QStringLiteral("POLICY INFORMATION"), 28, 116)};
        const char* const policy[][2] = {{"Insurance agent", "Agent Smith"}, {"Named insured", "Jane Doe"}, {"Effective date", "09/01/2015"}};
        for (int r = 0; r < 3; ++r)
            lines << line(QLatin1String(policy[r][0]), 55, 141 + 27 * r) << line(QLatin1String(policy[r][1]), 180, 141 + 27 * r);
        lines << line(QStringLiteral("Insurance company"), 355, 141);
        tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        const int agent = rowStarting(tables.front(), QStringLiteral("Insurance agent"));
        QVERIFY(agent >= 0);
        QCOMPARE(cellText(tables.front(), agent, 0), QStringLiteral("Insurance agent"));
        QCOMPARE(cellText(tables.front(), agent, 1), QStringLiteral("Agent Smith"));
    }

    // Names in two columns at 22 points: a name wrapped in its cell keeps its row, the row under
    // it stays a row of its own, and the last row, as wide as the paragraph under the table, is
    // no justified line split at its word gaps: its names stand in their columns.
    void namesInColumnsKeepTheirRows()
    {
        QVector<TextLine> lines = {line(QStringLiteral("Prof. Dr. Hans"), 58, 126, 12), line(QStringLiteral("Dr. Julia Wagner"), 170, 126, 12),
                                   line(QStringLiteral("Meier"), 58, 140, 12)};
        const char* const names[][2] = {{"Anna Schmidt", "Peter Mueller"}, {"Stefan Schulz", "Claudia Koch"}, {"Frank Krueger", "Birgit Lange"}};
        for (int r = 0; r < 3; ++r)
            lines << line(QLatin1String(names[r][0]), 58, 157 + 22 * r, 12) << line(QLatin1String(names[r][1]), 170, 157 + 22 * r, 12);
        const float right = lines.back().box.x1;
        lines << line(QStringLiteral("The board elects its chair."), 58, 220, 12);
        lines.back().glyphs.last().box.x1 = right; // its last glyph ends where the last name does
        lines.back().measure();
        joinSplitLines(lines);
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 4);
        QCOMPARE(cellText(tables.front(), 0, 0), QStringLiteral("Prof. Dr. Hans Meier"));
        QCOMPARE(cellText(tables.front(), 1, 0), QStringLiteral("Anna Schmidt"));
        QCOMPARE(cellText(tables.front(), 3, 1), QStringLiteral("Birgit Lange"));
    }

    // A statement's current year tinted alone: a label wrapped over two lines with its figures
    // beside the second is one row, the figures beside their labels. A tinted box of words beside
    // short lines is no table.
    void tintedColumnKeepsItsRows()
    {
        QVector<Shape> shapes = {fill(296, 90, 356, 190, 0xDCEAF6)};
        QVector<TextLine> lines = {line(QStringLiteral("2023"), 330, 100), line(QStringLiteral("2022"), 410, 100)};
        const char* const rows[][3] = {{"Distribution costs", "(1,528)", "(1,402)"},
                                       {"Share of profit of associates", "", ""},
                                       {"and joint ventures", "145", "(96)"},
                                       {"Other operating income", "2,159", "1,884"}};
        const float baselines[] = {118, 136, 146, 164};
        for (int r = 0; r < 4; ++r) {
            lines << line(QLatin1String(rows[r][0]), 72, baselines[r]);
            if (*rows[r][1]) {
                lines << line(QLatin1String(rows[r][1]), 350 - 5 * int(strlen(rows[r][1])), baselines[r])
                      << line(QLatin1String(rows[r][2]), 430 - 5 * int(strlen(rows[r][2])), baselines[r]);
            }
        }
        QVector<FoundTable> tables = findShadedTables(shapes, lines, PageModels::a4());
        QCOMPARE(tables.size(), 1);
        const FoundTable& table = tables.front();
        QCOMPARE(table.rows.size() - 1, 4);
        QCOMPARE(cellText(table, 1, 1), QStringLiteral("(1,528)"));
        QCOMPARE(cellText(table, 2, 0), QStringLiteral("Share of profit of associates and joint ventures"));
        QCOMPARE(cellText(table, 2, 1), QStringLiteral("145"));
        QCOMPARE(cellText(table, 3, 2), QStringLiteral("1,884"));

        shapes = {fill(296, 90, 356, 160, 0xDCEAF6)};
        lines = {line(QStringLiteral("Opening hours"), 300, 100), line(QStringLiteral("Guided tours"), 300, 118),
                 line(QStringLiteral("Harbour museum"), 300, 136), line(QStringLiteral("Lighthouse"), 72, 100),
                 line(QStringLiteral("Boat trips"), 72, 118), line(QStringLiteral("Fish market"), 72, 136)};
        QVERIFY(findShadedTables(shapes, lines, PageModels::a4()).isEmpty());
    }

    // Rulings drawn only around a table's parts: a frame ruled between its rows takes its columns
    // from its text, a note across it aside, figures read as one piece parted at the column's
    // edge, its rows shaded by fills drawn in pieces; a body ruled only around it holds a row for
    // each row of figures, a label wrapped over two lines or filled with a leader in one row, its
    // header's lines one row; entries of several lines, ruled one by one, stay one cell each;
    // borders drawn as bars are rulings.
    void partlyRuledTablesTakeTheRestFromTheirText()
    {
        PageGraphics graphics;
        QVector<TextLine> lines;
        const int count = 10;
        for (int r = 0; r <= count + 1; ++r)
            graphics.rules << rule(72, 100 + 16 * r, 400, 100 + 16 * r);
        graphics.rules << rule(72, 100, 72, 276) << rule(400, 100, 400, 276);
        for (int r = 0; r < count; ++r) {
            const float baseline = 112 + 16 * r;
            graphics.shapes << fill(73, 101 + 16 * r, 78, 115 + 16 * r, 0xD2EAF1) << fill(78, 101 + 16 * r, 300, 115 + 16 * r, 0xD2EAF1)
                            << fill(300, 101 + 16 * r, 399, 115 + 16 * r, 0xD2EAF1);
            lines << line(QStringLiteral("Illness %1").arg(r + 1), 80, baseline);
            if (r == 2)
                lines << joinedPieces({line(QStringLiteral("5.1"), 310, baseline), line(QStringLiteral("4.1"), 360, baseline)});
            else
                lines << line(QString::number(r + 1.5), 310, baseline) << line(QString::number(r + 2.5), 360, baseline);
        }
        lines << line(QStringLiteral("Note: an illness is chronic when its symptoms last a month or longer"), 80, 272, 8);
        QVector<FoundTable> tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 3);
        QCOMPARE(cellText(tables.front(), 2, 1), QStringLiteral("5.1"));
        QCOMPARE(cellText(tables.front(), 2, 2), QStringLiteral("4.1"));
        QCOMPARE(cellText(tables.front(), count, 0), QStringLiteral("Note: an illness is chronic when its symptoms last a month or longer"));
        shadeRuledCells(tables, graphics.shapes, PageModels::a4());
        QCOMPARE(cellShading(tables.front(), 4, 0), 0xD2EAF1);

        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 400, 100) << rule(72, 126, 400, 126) << rule(72, 200, 400, 200) << rule(200, 100, 200, 200)
                       << rule(300, 100, 300, 200);
        lines = {line(QStringLiteral("Offense charged"), 76, 110), line(QStringLiteral("Under 18"), 210, 110), line(QStringLiteral("18 years"), 310, 110),
                 line(QStringLiteral("years"), 210, 121), line(QStringLiteral("and over"), 310, 121),
                 line(QStringLiteral("Total . . . . . . . . ."), 76, 140), line(QStringLiteral("1,540"), 260, 140),
                 line(QStringLiteral("9,522"), 360, 140), line(QStringLiteral("Murder and nonnegligent"), 78, 152),
                 line(QStringLiteral("manslaughter . . . . ."), 80, 162), line(QStringLiteral("0.9"), 275, 162),
                 line(QStringLiteral("9.1"), 375, 162), line(QStringLiteral("Robbery . . . . . . . ."), 78, 174),
                 line(QStringLiteral("25.5"), 270, 174), line(QStringLiteral("76.6"), 370, 174)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 4);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Under 18 years"));
        QCOMPARE(cellText(tables.front(), 2, 0), QStringLiteral("Murder and nonnegligent manslaughter . . . . ."));
        QCOMPARE(cellText(tables.front(), 2, 2), QStringLiteral("9.1"));
        QCOMPARE(cellText(tables.front(), 3, 1), QStringLiteral("25.5"));

        // Two columns under one group head, no ruling between them: a header line whose two
        // columns' heads are set close, a wider gap between them than between their words, is
        // parted at the gutter; the group head across both, evenly spaced, stays one cell.
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 400, 100) << rule(200, 114, 400, 114) << rule(72, 138, 400, 138) << rule(72, 270, 400, 270)
                       << rule(72, 100, 72, 270) << rule(200, 100, 200, 270) << rule(400, 100, 400, 270);
        lines = {line(QStringLiteral("Offense"), 76, 124), line(QStringLiteral("Persons arrested"), 256, 110),
                 joinedPieces({line(QStringLiteral("Under 18"), 240, 124), line(QStringLiteral("18 years"), 292, 124)}),
                 joinedPieces({line(QStringLiteral("years"), 255, 134), line(QStringLiteral("and over"), 292, 134)})};
        for (int r = 0; r < 10; ++r) {
            lines << line(QStringLiteral("Offense %1").arg(r), 76, 150 + 12 * r) << line(QStringLiteral("1,5%1").arg(r), 255, 150 + 12 * r)
                  << line(QStringLiteral("9,5%1").arg(r), 300, 150 + 12 * r);
        }
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 3);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Persons arrested"));
        QCOMPARE(cellText(tables.front(), 1, 1), QStringLiteral("Under 18 years"));
        QCOMPARE(cellText(tables.front(), 1, 2), QStringLiteral("18 years and over"));
        QCOMPARE(cellText(tables.front(), 3, 2), QStringLiteral("9,51"));

        // A group head over its columns' heads in one ruled cell spanning both header rows (the
        // ruling under it drawn beside it only): the head spans the columns in the upper row, the
        // columns' heads stand each in its column below it.
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 500, 100) << rule(400, 114, 500, 114) << rule(72, 128, 500, 128) << rule(72, 260, 500, 260)
                       << rule(72, 100, 72, 260) << rule(400, 100, 400, 260) << rule(500, 100, 500, 260);
        lines = {line(QStringLiteral("Indicators"), 76, 124), line(QStringLiteral("Survey 2012"), 310, 110), line(QStringLiteral("TOTAL"), 302, 124),
                 line(QStringLiteral("RURAL"), 352, 124), line(QStringLiteral("Survey 2007"), 420, 110), line(QStringLiteral("ALL"), 420, 124)};
        for (int r = 0; r < 10; ++r) {
            const float baseline = 140 + 12 * r;
            lines << line(QStringLiteral("Children %1").arg(r), 76, baseline) << line(QStringLiteral("7%1.9").arg(r), 302, baseline)
                  << line(QStringLiteral("8%1.0").arg(r), 352, baseline) << line(QStringLiteral("6%1.5").arg(r), 420, baseline);
        }
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 4);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Survey 2012"));
        QCOMPARE(cellText(tables.front(), 1, 1), QStringLiteral("TOTAL"));
        QCOMPARE(cellText(tables.front(), 1, 2), QStringLiteral("RURAL"));
        QCOMPARE(cellText(tables.front(), 2, 2), QStringLiteral("80.0"));
        for (const FoundTable::Cell& cell : tables.front().cells) {
            if (cell.row == 0 && cell.column == 0)
                QCOMPARE(cell.rowSpan, 2);
            if (cell.row == 0 && cell.column == 1)
                QCOMPARE(cell.columnSpan, 2);
        }

        graphics = PageGraphics();
        grid({72, 172, 272, 372, 472}, {100, 140}, &graphics);
        lines = {line(QStringLiteral("1"), 76, 110), line(QStringLiteral("Procurement of"), 176, 110), line(QStringLiteral("Nadanta"), 276, 110),
                 line(QStringLiteral("52,350.00"), 376, 110), line(QStringLiteral("training tools"), 176, 122),
                 line(QStringLiteral("Limited"), 276, 122), line(QStringLiteral("2013"), 376, 134)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 1);
        QCOMPARE(cellText(tables.front(), 0, 1), QStringLiteral("Procurement of training tools"));

        // Rows parted by borders drawn as 3-point bars.
        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 372, 100) << rule(72, 100, 72, 160) << rule(222, 100, 222, 160) << rule(372, 100, 372, 160);
        graphics.shapes << fill(72, 118.5f, 372, 121.5f, 0x00B050) << fill(72, 138.5f, 372, 141.5f, 0x00B050)
                        << fill(72, 158.5f, 372, 161.5f, 0x00B050);
        lines = {line(QStringLiteral("Method"), 80, 114), line(QStringLiteral("Description"), 230, 114),
                 line(QStringLiteral("pageCount"), 80, 134), line(QStringLiteral("the number of pages"), 230, 134),
                 line(QStringLiteral("metadata"), 80, 154), line(QStringLiteral("the metadata"), 230, 154)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().rows.size() - 1, 3);
        QCOMPARE(cellText(tables.front(), 2, 1), QStringLiteral("the metadata"));
    }

    // A ruled table drawn in a ruled cell is that cell's, after the paragraph above it; a cell
    // spanning rows with one entry in each row, the rulings between them drawn elsewhere only, is
    // a cell in each row.
    void tablesInCellsAndEntriesInRows()
    {
        PageGraphics graphics;
        grid({72, 170, 500}, {100, 130, 260}, &graphics);
        grid({200, 320, 440}, {180, 200, 220}, &graphics);
        QVector<TextLine> lines = {line(QStringLiteral("DURATION"), 76, 118), line(QStringLiteral("For life"), 176, 118),
                                   line(QStringLiteral("DEATH"), 76, 148), line(QStringLiteral("The sum is raised as follows:"), 176, 148),
                                   line(QStringLiteral("Age"), 210, 194), line(QStringLiteral("Raise"), 330, 194),
                                   line(QStringLiteral("18-75"), 210, 214), line(QStringLiteral("1,00%"), 330, 214),
                                   line(QStringLiteral("No other cover is given."), 176, 240)};
        QVector<FoundTable> tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        const FoundTable& outer = tables.front();
        QCOMPARE(cellText(outer, 1, 1), QStringLiteral("The sum is raised as follows: No other cover is given."));
        for (const FoundTable::Cell& cell : outer.cells) {
            if (cell.row != 1 || cell.column != 1) {
                QVERIFY(cell.nested.isEmpty());
                continue;
            }
            QCOMPARE(cell.nested.size(), 1);
            QCOMPARE(cell.nestedAfter.front(), 1);
            QCOMPARE(cellText(cell.nested.front(), 1, 0), QStringLiteral("18-75"));
        }

        graphics = PageGraphics();
        graphics.rules << rule(72, 100, 400, 100) << rule(72, 160, 400, 160) << rule(72, 100, 72, 160) << rule(300, 100, 300, 160)
                       << rule(400, 100, 400, 160) << rule(300, 120, 400, 120) << rule(300, 140, 400, 140);
        lines = {line(QStringLiteral("Injury"), 76, 114), line(QStringLiteral("Illness"), 76, 134), line(QStringLiteral("Chronic"), 76, 154),
                 line(QStringLiteral("1.9"), 310, 114), line(QStringLiteral("4.5"), 310, 134)};
        tables = findTables(graphics, lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(cellText(tables.front(), 1, 0), QStringLiteral("Illness"));
        QCOMPARE(cellText(tables.front(), 2, 0), QStringLiteral("Chronic"));
    }

    // Running text never makes a table: an article's paragraph beside an infobox leaves only the
    // infobox's labels and values to line up. A table of contents with its leaders and display
    // equations with their numbers keep each row as one line, a paragraph of its own; two lists
    // side by side stay lists. A justified line split at its wide word gaps is one line again.
    void runningTextAndListsAreNoTables()
    {
        QVector<TextLine> lines = prose(72, 100, 8);
        const char* const infobox[][2] = {{"Country", "North Coast"}, {"Founded", "1142"}, {"Height", "31 m"}, {"Range", "18 nmi"}};
        for (int r = 0; r < 4; ++r)
            lines << line(QLatin1String(infobox[r][0]), 400, 100 + 18 * r, 9) << line(QLatin1String(infobox[r][1]), 460, 100 + 18 * r, 9);
        QVector<FoundTable> tables = findTextTables(lines);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front().columns.size() - 1, 2);
        QCOMPARE(cellText(tables.front(), 1, 1), QStringLiteral("1142"));
        QCOMPARE(lines.size(), 8); // the paragraph's lines, all of them

        lines = {};
        for (int r = 0; r < 4; ++r)
            lines << line(QStringLiteral("%1 Section %1 . . . . . . . . . .").arg(r + 1), 72, 100 + 14 * r)
                  << line(QString::number(r + 2), 500, 100 + 14 * r);
        for (int r = 0; r < 3; ++r)
            lines << line(QStringLiteral("x = a + b"), 260, 200 + 20 * r) << line(QStringLiteral("(%1)").arg(r + 1), 500, 200 + 20 * r);
        QVERIFY(findTextTables(lines).isEmpty());
        QCOMPARE(lines.size(), 7);
        for (const TextLine& l : lines)
            QVERIFY2(l.alone && (l.text().endsWith(QLatin1Char(')')) || l.text().contains(QLatin1String(". . ."))), qPrintable(l.text()));
        const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
        QCOMPARE(page.paragraphs.size(), 7);

        lines = {};
        for (int r = 0; r < 4; ++r)
            lines << line(QString::fromUtf8("• Cod landings up"), 72, 100 + 20 * r) << line(QString::fromUtf8("• Marina nights"), 330, 100 + 20 * r);
        QVERIFY(findTextTables(lines).isEmpty());

        // Six words of four letters spread over the line's width by the justification.
        lines = {line(QStringLiteral("full line of the paragraph that the text sets"), 72, 100)};
        const float right = lines.front().box.x1;
        const float gap = (right - 72 - 6 * 20) / 5;
        for (int w = 0; w < 6; ++w)
            lines << line(QStringLiteral("word"), 72 + w * (20 + gap), 112);
        lines << line(QStringLiteral("full line of the paragraph that the text sets"), 72, 124);
        joinSplitLines(lines);
        QCOMPARE(lines.size(), 3);
        QStringList texts;
        for (const TextLine& l : lines)
            texts << l.text();
        QVERIFY(texts.contains(QStringLiteral("word word word word word word")));

        // Split only at a sentence's end, stretched more than its word gaps: one line again.
        lines = {line(QStringLiteral("full line of the paragraph that the text sets"), 72, 100)};
        const TextLine first = line(QStringLiteral("the harbour board met."), 72, 112);
        TextLine second = line(QStringLiteral("It talked and talked"), 0, 112);
        for (Glyph& glyph : second.glyphs) {
            glyph.box.x0 += right - second.box.x1;
            glyph.box.x1 += right - second.box.x1;
        }
        second.measure();
        lines << first << second << line(QStringLiteral("full line of the paragraph that the text sets"), 72, 124);
        joinSplitLines(lines);
        QCOMPARE(lines.size(), 3);
        QVERIFY(PageModels::texts(lines).contains(QStringLiteral("the harbour board met. It talked and talked")));
    }
};

QTEST_GUILESS_MAIN(Pdf2WordLayoutTablesTest)
#include "test_pdf2wordlayouttables.moc"
