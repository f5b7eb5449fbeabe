// The document stage on its own: laid-out pages built by hand joined into one flowing document.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using PageModels::column;
using PageModels::line;

class Pdf2WordDocumentStageTest : public QObject
{
    Q_OBJECT

private:
    qpmupdf::ContextPtr m_context = qpmupdf::newContext();

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
    }

    // Document building: a line repeated in the top margin of every page goes to the header, a
    // page number to a footer field; a word split at a line end is joined; a paragraph cut by the
    // page break is one again.
    void documentMovesRunningHeadsAndJoinsBrokenWords()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
            QVector<TextLine> lines;
            lines << line(QStringLiteral("The Running Head"), 250, 40, 9);
            QVector<TextLine> body = column(72, 120, 40, 80);
            if (pageNumber == 1) {
                body[38] = line(QStringLiteral("text text text text text text text text text text text text "
                                               "conver-"),
                                72, body[38].baseline);
                body[39] = line(QStringLiteral("sion text text text text text text text text text text text text text"), 72,
                                body[39].baseline);
            } else {
                body[0] = line(QStringLiteral("continued text text text text text text text text text text text text"),
                               72, body[0].baseline);
            }
            lines += body;
            lines << line(QString::number(pageNumber), 295, 800);
            builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        }
        const FlowDocument document = builder.finish();
        QCOMPARE(document.header.text, QStringLiteral("The Running Head"));
        QVERIFY(document.footer.pageNumber);
        QCOMPARE(document.blocks.size(), 1);
        const QString text = document.blocks.front().text();
        QVERIFY(text.contains(QLatin1String(" conversion text")));
        QVERIFY(text.contains(QLatin1String("text continued text")));
        QVERIFY(!text.contains(QLatin1String("Running")));
    }

    // A drawn table's rows are as high as on the page, its cells' paragraphs without space of
    // their own; a table read right to left (most of its text is) holds its columns from the
    // rightmost, so that a word processor sets them where the page has them.
    void tablesKeepTheirRowsAndDirection()
    {
        FoundTable table;
        table.columns = {72, 172, 272};
        table.rows = {100, 120, 140};
        const char* const texts[][2] = {{"1200", "\u0627\u0644\u0634\u0645\u0627\u0644"}, {"1500", "\u0627\u0644\u062C\u0646\u0648\u0628"}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                FoundTable::Cell cell;
                cell.row = r;
                cell.column = c;
                TextLine text = line(QString::fromUtf8(texts[r][c]), table.columns[c] + 4, table.rows[r] + 14);
                text.rtl = c == 1;
                const fz_rect area = fz_make_rect(table.columns[c], table.rows[r], table.columns[c + 1], table.rows[r + 1]);
                cell.paragraphs = splitParagraphs({text}, area, area);
                table.cells.append(cell);
            }
        }
        table.box = fz_make_rect(72, 100, 272, 140);
        table.cells[0].paragraphs.front().rtl = true; // a figure in an Arabic row reads within it
        PageLayout page;
        page.mediabox = PageModels::a4();
        page.tables.append(table);
        PageItem item;
        item.kind = PageItem::Table;
        item.box = table.box;
        page.items.append(item);
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        builder.addPage(page, {});
        const FlowDocument document = builder.finish();
        QCOMPARE(document.tables.size(), 1);
        const FlowTable& flow = document.tables.front();
        QVERIFY(flow.rtl);
        QCOMPARE(flow.rowHeights, QList<double>({20, 20}));
        QCOMPARE(flow.cells.front().column, 0);
        QCOMPARE(flow.cells.front().paragraphs.front().text(), QString::fromUtf8(texts[0][1]));
        QCOMPARE(flow.cells[1].paragraphs.front().text(), QStringLiteral("1200"));
        for (const FlowCell& cell : flow.cells)
            QCOMPARE(cell.paragraphs.front().spaceBefore, 0.0);
    }

    // A picture standing in a line between its words (an icon) is one picture in the paragraph,
    // however the spaces around it are marked; the highlighted words after it keep their mark.
    void pictureInALineIsWrittenOnce()
    {
        TextLine text = line(QStringLiteral("Click # to save the file"), 72, 100);
        for (Glyph& glyph : text.glyphs) {
            if (glyph.c == U'#') {
                glyph.c = U'\uFFFC';
                glyph.figure = 0;
            }
        }
        for (int i = text.text().indexOf(QStringLiteral("save")); i < text.glyphs.size(); ++i)
            text.glyphs[i].background = 0xFFFF00;
        PageLayout page;
        page.mediabox = PageModels::a4();
        page.figures.append(FoundFigure());
        LaidParagraph paragraph;
        paragraph.lines = {text};
        paragraph.box = text.box;
        page.paragraphs.append(paragraph);
        PageItem item;
        item.box = text.box;
        page.items.append(item);
        FlowImage icon;
        icon.data = "icon";
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        builder.addPage(page, {icon});
        const FlowDocument document = builder.finish();
        QCOMPARE(document.blocks.size(), 1);
        int pictures = 0;
        QString shaded;
        for (const FlowRun& run : document.blocks.front().runs) {
            pictures += run.image >= 0 ? 1 : 0;
            shaded += run.shading >= 0 ? run.text : QString();
        }
        QCOMPARE(pictures, 1);
        QCOMPARE(shaded, QStringLiteral("save the file"));
    }

    // A scan over the words recognised in it: the picture at its place in front of the text, each
    // row of words under it with its baseline where the page has it (a word processor sets a line
    // of exact leading on 0.8 of it), rows as close together as a table's keeping theirs, each word
    // starting where it stood, and a row past the text area's foot kept on the page.
    void textUnderAScanStandsWhereTheScanShowsIt()
    {
        PageLayout page;
        page.mediabox = PageModels::a4();
        FoundFigure figure;
        figure.box = page.mediabox;
        page.figures.append(figure);
        PageItem item;
        item.kind = PageItem::Figure;
        item.box = figure.box;
        page.items.append(item);
        PageGraphics graphics;
        Shape scan = PageModels::shape(0, 0, 595, 842, Shape::Picture);
        scan.covered = {line(QStringLiteral("Minutes of the  harbour board"), 72, 100, 12), line(QStringLiteral("Total"), 72, 130, 12),
                        line(QStringLiteral("12.5"), 300, 130, 12), line(QStringLiteral("Tax"), 72, 137, 10),
                        line(QStringLiteral("1.5"), 300, 137, 10), line(QStringLiteral("page foot"), 72, 838, 10)};
        graphics.shapes.append(scan);
        FlowImage picture;
        picture.data = "picture";
        picture.width = 595;
        picture.height = 842;
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        builder.addPage(page, {picture}, graphics);
        const FlowDocument document = builder.finish();

        QCOMPARE(document.blocks.size(), 5);
        QCOMPARE(document.blocks.front().kind, FlowBlock::Image);
        QVERIFY(document.blocks.front().overText);
        QCOMPARE(document.blocks.front().pageY, 0.0);
        // Where each row's baseline and words fall, from the text area's top below the picture's
        // paragraph (a point high) and from the text area's left edge.
        double top = document.margins.top() + 1;
        QVector<double> baselines;
        QVector<QVector<double>> starts;
        for (const FlowBlock& block : document.blocks.mid(1)) {
            QVERIFY(block.underPicture);
            top += block.spaceBefore;
            baselines << top + 0.8 * block.lineSpacing;
            top += block.lineSpacing;
            QVector<double> words;
            double x = 0;
            int tab = 0;
            for (const FlowRun& run : block.runs) {
                QString text = run.text;
                if (text.startsWith(QLatin1Char('\t'))) {
                    x = block.tabStops.value(tab++);
                    text.remove(0, 1);
                }
                if (text != QLatin1String(" "))
                    words << document.margins.left() + x;
                x += text.size() * 1229.0 / 2048 * run.size;
            }
            starts << words;
        }
        QCOMPARE(baselines.size(), 4);
        for (int row = 0; row < 3; ++row)
            QVERIFY2(std::abs(baselines[row] - QVector<double>({100, 130, 137})[row]) < 0.5, qPrintable(QString::number(baselines[row])));
        QVERIFY2(top <= 842 - document.margins.bottom() + 0.01, qPrintable(QString::number(top)));
        // Half an em a letter: "Minutes " is 48 points wide, "of " 18, "the  " 30, "harbour " 48.
        const QVector<QVector<double>> wanted = {{72, 120, 138, 168, 216}, {72, 300}, {72, 300}, {72, 97}};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(starts[row].size(), wanted[row].size());
            for (int w = 0; w < wanted[row].size(); ++w)
                QVERIFY2(std::abs(starts[row][w] - wanted[row][w]) < 1, qPrintable(QStringLiteral("row %1 word %2 at %3").arg(row).arg(w).arg(starts[row][w])));
        }
    }
};

QTEST_GUILESS_MAIN(Pdf2WordDocumentStageTest)
#include "test_pdf2worddocumentstage.moc"
