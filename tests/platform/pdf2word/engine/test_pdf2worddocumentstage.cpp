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

    // Pages of four sizes, the first size again at the end: each change of size opens a page of
    // that size with the margins of the pages of its size, however far apart they stand (the
    // first and the last page here), and of no other size.
    void pagesOfSeveralSizesKeepTheirMargins()
    {
        struct Page
        {
            float width, height, edge; // the body's left and top edge
            int lines;
        };
        const Page pages[] = {
            {595, 842, 40, 40},  // A4, a full body
            {612, 792, 50, 10},  // Letter
            {420, 595, 60, 10},  // A5
            {1191, 842, 70, 10}, // A3 landscape
            {595, 842, 80, 5},   // A4 again, a short body within the first page's
        };
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (const Page& page : pages) {
            QVector<TextLine> lines = column(page.edge, page.edge, page.lines, 30);
            lines << line(QStringLiteral("The end."), page.edge, page.edge + 12 * page.lines);
            builder.addPage(layOutPage(lines, PageGraphics(), fz_make_rect(0, 0, page.width, page.height)), {});
        }
        const FlowDocument document = builder.finish();
        QCOMPARE(document.margins.left(), 40.0);
        QCOMPARE(document.pageChanges.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const FlowPageFormat& change = document.pageChanges[i];
            QCOMPARE(change.size, QSizeF(pages[i + 1].width, pages[i + 1].height));
            const double edge = i < 3 ? pages[i + 1].edge : pages[0].edge;
            QCOMPARE(change.margins.left(), edge);
            QVERIFY(qAbs(change.margins.top() - edge) < 10);
        }
    }

    // A drawn table's rows are as high as on the page, its cells' paragraphs without space of
    // their own; a table read right to left (most of its text is) holds its columns from the
    // rightmost, so that a word processor sets them where the page has them; a table drawn in a
    // cell is written in it.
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

        // A table drawn in a cell stands in it after the paragraph above it.
        FoundTable outer = table;
        FoundTable::Cell& host = outer.cells[3];
        host.nested.append(table);
        host.nestedAfter.append(1);
        page.tables = {outer};
        DocumentBuilder nesting(looks);
        nesting.addPage(page, {});
        const FlowDocument nested = nesting.finish();
        QCOMPARE(nested.tables.size(), 2);
        QCOMPARE(nested.blocks.size(), 1);
        const FlowTable& written = nested.tables[nested.blocks.front().table];
        const QList<FlowBlock>& inCell = written.cells[written.rtl ? 2 : 3].paragraphs;
        QCOMPARE(inCell.size(), 2);
        QCOMPARE(inCell.front().text(), QString::fromUtf8(texts[1][1]));
        QCOMPARE(inCell.back().kind, FlowBlock::Table);
        QCOMPARE(nested.tables[inCell.back().table].cells.size(), 4);
    }
};

QTEST_GUILESS_MAIN(Pdf2WordDocumentStageTest)
#include "test_pdf2worddocumentstage.moc"
