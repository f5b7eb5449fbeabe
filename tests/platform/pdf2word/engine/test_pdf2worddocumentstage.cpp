// The document stage on its own: laid-out pages built by hand joined into one flowing document,
// with the pages' numbering, and the lines and blocks at their places.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using PageModels::column;
using PageModels::line;
using PageModels::sentences;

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
    // page number to a footer field; a word split at a line end is joined with a soft hyphen; a
    // paragraph cut by the page break is one again.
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
        // Where it may break again at a line's end.
        QVERIFY(text.contains(QString::fromUtf8(" conver\u00ADsion text")));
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

    // Tables found from the text's alignment: rows of names set wide apart keep their height;
    // a statement set at a line's pitch keeps none, its numbers beside a label's last line set at
    // the foot of their row, the rule under its subtotal's numbers theirs.
    void textTablesKeepTheirRowsAndRules()
    {
        Looks looks(m_context.get());
        QVector<TextLine> names = {line(QStringLiteral("Members of the advisory board"), 72, 80, 14)};
        const char* const members[][2] = {{"Hans Meier", "Julia Wagner"}, {"Anna Schmidt", "Peter Mueller"}, {"Thomas Becker", "Maria Hoffmann"}, {"Stefan Schulz", "Claudia Koch"}, {"Sabine Klein", "Andreas Wolf"}};
        for (int r = 0; r < 5; ++r)
            names << line(QLatin1String(members[r][0]), 72, 120 + 22 * r, 11) << line(QLatin1String(members[r][1]), 300, 120 + 22 * r, 11);
        DocumentBuilder wide(looks);
        wide.addPage(layOutPage(names, PageGraphics(), PageModels::a4()), {});
        FlowDocument document = wide.finish();
        QCOMPARE(document.tables.size(), 1);
        QCOMPARE(document.tables.front().rowHeights.size(), 5);
        QCOMPARE(document.tables.front().rowHeights[1], 22.0);

        const char* const rows[][3] = {{"Profit for the year", "12,345", "10,987"},
                                       {"Income tax relating to items that will not be", "", ""},
                                       {"reclassified to profit or loss", "308", "(142)"},
                                       {"Total items that will not be reclassified", "(926)", "425"},
                                       {"Other comprehensive income for the year", "895", "199"}};
        QVector<TextLine> lines;
        for (int r = 0; r < 5; ++r) {
            lines << line(QLatin1String(rows[r][0]), 72, 120 + 13 * r);
            for (int c = 1; c < 3; ++c) {
                if (*rows[r][c])
                    lines << line(QLatin1String(rows[r][c]), 300 + 70 * c - 5 * int(strlen(rows[r][c])), 120 + 13 * r);
            }
        }
        PageGraphics graphics;
        graphics.rules << PageModels::rule(335, 149, 442, 149); // over the total's numbers, under the tax's
        DocumentBuilder tight(looks);
        tight.addPage(layOutPage(lines, graphics, PageModels::a4()), {});
        document = tight.finish();
        QCOMPARE(document.tables.size(), 1);
        const FlowTable& statement = document.tables.front();
        QVERIFY(statement.rowHeights.isEmpty());
        QCOMPARE(statement.rows, 4);
        for (const FlowCell& cell : statement.cells) {
            QCOMPARE(cell.vertical, cell.row == 1 && cell.column > 0 ? CellAlign::Bottom : CellAlign::Top);
            QCOMPARE(cell.ruleBelow, cell.row == 1 && cell.column > 0 ? 1 : 0);
        }
    }

    // Short lines of Chinese, each a name or a heading of its own under a paragraph across the
    // page, stay lines of their own: a line of Chinese breaks before any character, so the next
    // line's first would have fitted after each of them.
    void shortLinesOfChineseKeepTheirBreaks()
    {
        const QStringList shortLines = {QString::fromUtf8("北京市海淀区中关村大街一号"), QString::fromUtf8("上海市浦东新区世纪大道二百号楼"),
                                        QString::fromUtf8("广州市天河区体育西路三号"), QString::fromUtf8("深圳市南山区科技园路四号楼")};
        QVector<TextLine> lines;
        for (int l = 0; l < 3; ++l)
            lines << line(QString::fromUtf8("本公司成立于二零零五年主要从事软件开发技术咨询和系统集成等业务").repeated(4).left(100), 72, 100 + 14 * l);
        for (int l = 0; l < shortLines.size(); ++l)
            lines << line(shortLines[l], 72, 150 + 14 * l);
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        QString text;
        for (const FlowBlock& block : document.blocks)
            text += block.text() + QLatin1Char('\n');
        for (const QString& shortLine : shortLines)
            QVERIFY2(text.contains(shortLine + QLatin1Char('\n')), qPrintable(text));
    }

    // Under a heading and a running head side by side in two columns, the paragraph across the
    // page keeps its distance from the heading, the longer of the two, not from the head.
    void spaceUnderColumnsIsFromTheLongest()
    {
        QVector<TextLine> lines = {line(QStringLiteral("1.2 Functional units"), 72, 84, 16), line(QStringLiteral("Introduction"), 480, 42, 9)};
        lines += sentences(144, 120, 3);
        Looks looks(m_context.get());
        PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
        // The heading and the head in columns of their own, as a page of them is read.
        for (PageItem& item : page.items) {
            const QString text = item.kind == PageItem::Paragraph ? page.paragraphs[item.index].lines.front().text() : QString();
            if (text.startsWith(QLatin1String("1.2")) || text.startsWith(QLatin1String("Introduction"))) {
                item.columns = 0;
                item.column = text.startsWith(QLatin1String("1.2")) ? 0 : 1;
            }
        }
        // Read column by column: the heading, the head, then the paragraph under them.
        std::stable_sort(page.items.begin(), page.items.end(), [](const PageItem& a, const PageItem& b) {
            const int first = a.columns >= 0 ? a.column : 2;
            const int second = b.columns >= 0 ? b.column : 2;
            return first < second;
        });
        FoundColumns columns;
        columns.box = fz_make_rect(72, 30, 540, 90);
        columns.columns = {fz_make_rect(72, 60, 260, 90), fz_make_rect(480, 30, 540, 45)};
        page.columns = {columns};
        DocumentBuilder builder(looks);
        builder.addPage(page, {});
        const FlowDocument document = builder.finish();
        for (const FlowBlock& block : document.blocks) {
            // The paragraph's first line, 12 points high down to its descent, stood 36 points
            // under the heading's baseline, whose descent reaches 3.5 points below it.
            if (block.text().startsWith(QLatin1String("The harbour")))
                QVERIFY2(qAbs(block.spaceBefore - (36 + 2.2 - 12 - 3.52)) < 0.5, qPrintable(QString::number(block.spaceBefore)));
        }
    }

    // A page's last lines set apart low on it, each a paragraph of its own a line's pitch under
    // the one before (a footer's link, rights and date, each ended short), all keep their places
    // there, not only the last: the first two do not run on after the text and push the page long.
    void linesAtThePagesFootStayThere()
    {
        QVector<TextLine> lines = sentences(72, 100, 12);
        const QStringList foot = {QString::fromUtf8("本文链接：http://d.wanfangdata.com.cn/Periodical_jxgcxb200801033.aspx"),
                                  QString::fromUtf8("授权使用：上海交通大学"), QString::fromUtf8("下载时间：2010年12月11日")};
        for (int l = 0; l < foot.size(); ++l)
            lines << line(foot[l], 72, 760 + 12 * l);
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        QStringList placed;
        for (const FlowBlock& block : document.blocks) {
            if (block.pageY >= 0)
                placed << block.text();
        }
        QCOMPARE(placed, foot);
    }

    // A box around paragraphs in the flow (a heading set on a bar, a note shaded on its own) is
    // their shading and border, no table: the text where it stood, the box around it as far from
    // it as on the page, the space above and below the box as between it and the text around
    // it. A box with more room around its text than a paragraph's border keeps stays a box of
    // its own; one holding its text beside a picture holds each in a cell of its own.
    void boxedParagraphsAreNoTables()
    {
        PageGraphics graphics;
        graphics.shapes << PageModels::fill(72, 100, 523, 120, 0x1F3864) << PageModels::fill(72, 300, 523, 400, 0xDCE6F2)
                        << PageModels::fill(72, 450, 523, 560, 0xF1D1C0) << PageModels::shape(350, 460, 500, 550, Shape::Picture);
        QVector<TextLine> lines = {line(QStringLiteral("2.2 Sampling"), 76, 114)};
        lines += PageModels::prose(72, 140, 4);
        lines << line(QStringLiteral("A note in a tall box"), 80, 316);
        lines += PageModels::sentences(80, 470, 5);
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        const PageLayout page = layOutPage(lines, graphics, PageModels::a4());
        QList<FlowImage> pictures;
        for (int f = 0; f < page.figures.size(); ++f)
            pictures << FlowImage{QByteArray("picture"), QStringLiteral("png"), QString(), 150, 90};
        builder.addPage(page, pictures);
        const FlowDocument document = builder.finish();
        QCOMPARE(document.tables.size(), 2);
        QCOMPARE(document.tables.front().shading, 0xDCE6F2);
        const FlowTable& sideBySide = document.tables.back();
        QCOMPARE(sideBySide.columnWidths.size(), 2);
        QCOMPARE(sideBySide.cells.size(), 2);
        QCOMPARE(sideBySide.cells[0].paragraphs.front().kind, FlowBlock::Paragraph);
        QCOMPARE(sideBySide.cells[1].paragraphs.front().kind, FlowBlock::Image);
        const FlowBlock& bar = document.blocks.front();
        QCOMPARE(bar.kind, FlowBlock::Paragraph);
        QCOMPARE(bar.text(), QStringLiteral("2.2 Sampling"));
        QCOMPARE(bar.around.fill, 0x1F3864);
        QCOMPARE(bar.around.frame, -1);
        QVERIFY2(qAbs(bar.around.padding.left() - 3.5) < 0.1, qPrintable(QString::number(bar.around.padding.left())));
        QCOMPARE(bar.around.padding.right(), bar.around.padding.left());
        QVERIFY2(qAbs(bar.leftIndent - bar.around.padding.left() - kBoxLine) < 0.1, qPrintable(QString::number(bar.leftIndent)));
        // The box's foot at 120, the next line's top (as tall as its leading, 12) 10.2 points lower.
        const float foot = 114 + 0.22f * 10 + bar.around.padding.bottom() + kBoxLine;
        QVERIFY2(qAbs(foot - 120) < 0.1, qPrintable(QString::number(foot)));
        QVERIFY2(qAbs(document.blocks[1].spaceBefore - 10.2) < 0.2, qPrintable(QString::number(document.blocks[1].spaceBefore)));
        QVERIFY(document.blocks[1].around.isEmpty());
    }

    // Page numbers: the pages count on from the number the first shows, in figures or small roman
    // numerals, with the text around it; the foot keeps its distance from the page's edge and
    // its place across the page.
    void pagesCountOnFromTheNumberTheyShow()
    {
        const struct
        {
            const char* first;
            const char* second;
            float x;
            int number;
            bool roman;
            Align align;
            const char* before;
            const char* after;
        } cases[] = {{"- 251 -", "- 252 -", 280, 251, false, Align::Center, "- ", " -"},
                     {"iv", "v", 520, 4, true, Align::Right, "", ""},
                     {"Page 3 of 9", "Page 4 of 9", 72, 3, false, Align::Left, "Page ", " of 9"}};
        for (const auto& shown : cases) {
            Looks looks(m_context.get());
            DocumentBuilder builder(looks);
            for (const char* number : {shown.first, shown.second}) {
                QVector<TextLine> lines = column(72, 120, 40, 80);
                lines << line(QLatin1String(number), shown.x, 812);
                builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
            }
            const FlowDocument document = builder.finish();
            QVERIFY2(document.footer.pageNumber, shown.first);
            QCOMPARE(document.numbering.first, shown.number);
            QCOMPARE(document.numbering.roman, shown.roman);
            QCOMPARE(document.footer.numberBefore, QLatin1String(shown.before));
            QCOMPARE(document.footer.numberAfter, QLatin1String(shown.after));
            QCOMPARE(int(document.footer.align), int(shown.align));
            // The line's glyphs reach 2 points below its baseline (a fifth of its size).
            QVERIFY2(qAbs(document.footer.distance - (842 - 814)) < 1, qPrintable(QString::number(document.footer.distance)));
        }
    }

    // A justified paragraph whose lines the page set in a face wider than the reader font it is
    // written in keeps its lines: set in that font, each would take the next line's first word.
    void justifiedLinesKeepTheirBreaks()
    {
        fz_context* ctx = m_context.get();
        fz_font* times = nullptr;
        QVERIFY(qpmupdf::fzRun(ctx, [&] { times = fz_new_base14_font(ctx, "Times-Roman"); }));
        Looks looks(ctx);
        const int look = looks.lookOf(times);
        QVector<TextLine> lines;
        for (int i = 0; i < 4; ++i)
            lines << line(QStringLiteral("harbour text text text text text text text text text text text text text text text"), 72, 120 + 12 * i, 10, look);
        lines << line(QStringLiteral("harbour text text text."), 72, 168, 10, look);
        DocumentBuilder builder(looks);
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        fz_drop_font(ctx, times);
        QCOMPARE(document.blocks.size(), 1);
        QCOMPARE(document.blocks.front().align, Align::Justify);
        QCOMPARE(document.blocks.front().text().count(QLatin1Char('\n')), 4);
        QCOMPARE(document.blocks.front().runs.front().font, QStringLiteral("Times New Roman"));
    }

    // A justified paragraph whose lines its reader font sets a little wider than the page did (a
    // line breaker that shrank the word gaps, a face a little wider) is set that much narrower,
    // to the whole percent below, so that no line takes a word onto a line of its own; one whose
    // lines fit keeps its face's width.
    void linesThatWouldNotFitAreSetNarrower()
    {
        fz_context* ctx = m_context.get();
        fz_font* times = nullptr;
        QVERIFY(qpmupdf::fzRun(ctx, [&] { times = fz_new_base14_font(ctx, "Times-Roman"); }));
        Looks looks(ctx);
        const int look = looks.lookOf(times);
        QVector<TextLine> lines;
        // In Times at 10 points these lines are 4 per cent wider than the page set them.
        for (int i = 0; i < 4; ++i)
            lines << line(QStringLiteral("THE HARBOUR BOARD MET again to talk THE HARBOUR BOARD MET again to talk"), 72, 120 + 12 * i, 10, look);
        lines << line(QStringLiteral("THE HARBOUR BOARD."), 72, 168, 10, look);
        for (int i = 0; i < 4; ++i)
            lines << line(QStringLiteral("the harbour board met again to talk the harbour board met again to talk"), 72, 220 + 12 * i, 10, look);
        lines << line(QStringLiteral("the harbour board."), 72, 268, 10, look);
        DocumentBuilder builder(looks);
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        fz_drop_font(ctx, times);
        QCOMPARE(document.blocks.size(), 2);
        for (const FlowRun& run : document.blocks[0].runs)
            QVERIFY2(scalePercent(run.scale) >= 94 && scalePercent(run.scale) <= 96, qPrintable(QString::number(run.scale)));
        for (const FlowRun& run : document.blocks[1].runs)
            QCOMPARE(scalePercent(run.scale), 100);
    }

    // A running head of two pieces side by side stands at the head's stops (left and right), the
    // page number after it at its own; heads that take turns on left and right pages are not one:
    // the first page's stays.
    void runningHeadsKeepTheirStops()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (int page = 0; page < 4; ++page) {
            QVector<TextLine> lines = column(72, 120, 40, 80);
            lines << line(QStringLiteral("Annual report"), 72, 40, 9) << line(QStringLiteral("Harbour board"), 460, 40, 9);
            lines << line(page % 2 ? QStringLiteral("Left pages") : QStringLiteral("Right pages"), 72, 810, 9);
            lines << line(QString::number(page + 1), 296, 812);
            builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        }
        const FlowDocument document = builder.finish();
        QCOMPARE(document.header.text, QStringLiteral("Annual report\t\tHarbour board"));
        QCOMPARE(document.footer.text, QStringLiteral("Right pages"));
        QVERIFY(document.footer.pageNumber);
        QCOMPARE(document.footer.numberTabs, 1); // to the middle's stop
    }

    // Lines and places: a centred title's lines that the page ended short on purpose stay apart,
    // and so does an address's line that had room for the next one's first word, while justified
    // prose flows; a line alone is as high as the leading its place was measured with; a table of
    // contents' leader is a tab to its page number; a quotation's right edge stands a little
    // beyond its longest line, a ragged paragraph's as far into the margin where that line reaches
    // the body's edge; the first block of a page the document starts stays as low as it
    // stood.
    void linesAndBlocksKeepTheirPlaces()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        QVector<TextLine> lines = {line(QStringLiteral("Creating a Radio Check Box"), 167, 160, 20),
                                   line(QStringLiteral("AcroForm Sample"), 222, 183, 20)};
        lines += column(72, 230, 6, 90);
        lines << line(QStringLiteral("Cupertino Union School District"), 72, 330) << line(QStringLiteral("1309 Mary Ave"), 72, 342)
              << line(QStringLiteral("Sunnyvale, CA 94087"), 72, 354);
        lines << line(QStringLiteral("Introduction . . . . . . . . . . . . . . . . . . . . . . . . . . . . . 11"), 72, 400)
              << line(QStringLiteral("Scope of the work . . . . . . . . . . . . . . . . . . . . . . . . . . 12"), 72, 414);
        const float contentsEnd = lines[lines.size() - 2].box.x1;
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        // A page that ends short: the next starts a page, its body higher than the first's, with a
        // quotation set in from both sides under its prose.
        QVector<TextLine> second = column(72, 90, 10, 90);
        const QVector<TextLine> quotation = column(110, 250, 4, 60, QStringLiteral("quote"));
        second += quotation;
        // A ragged paragraph whose longest line reaches the body's right edge (90 characters, as
        // the prose's lines).
        for (int l = 0; l < 4; ++l) {
            const int length = l == 1 ? 90 : 60 + 7 * l;
            second << line(QStringLiteral("ragged words ").repeated(8).left(length - 1) + QLatin1Char('r'), 72, 340 + 12 * l);
        }
        float bodyRight = 0;
        for (const QVector<TextLine>& page : {lines, second}) {
            for (const TextLine& l : page)
                bodyRight = std::max(bodyRight, l.box.x1);
        }
        float quotationRight = 0;
        for (const TextLine& l : quotation)
            quotationRight = std::max(quotationRight, l.box.x1);
        builder.addPage(layOutPage(second, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        QString text;
        for (const FlowBlock& block : document.blocks)
            text += block.text() + QLatin1Char('|');
        QVERIFY2(text.contains(QLatin1String("Creating a Radio Check Box\nAcroForm Sample")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Ave Sunnyvale")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Introduction \t11|")), qPrintable(text));
        int prose = 0;
        int ragged = 0;
        for (const FlowBlock& block : document.blocks) {
            if (block.text().startsWith(QLatin1String("text text")))
                QVERIFY2(!block.text().contains(QLatin1Char('\n')), qPrintable(block.text()));
            if (block.text().startsWith(QLatin1String("text text")))
                ++prose;
            // Its right edge a little beyond its longest line: a face a little wider sets it whole.
            if (block.text().startsWith(QLatin1String("quote")))
                QVERIFY2(qAbs(block.rightIndent - (bodyRight - quotationRight - 3)) < 0.5, qPrintable(QString::number(block.rightIndent)));
            // A ragged paragraph that reaches the edge itself has that room in the margin.
            if (block.text().startsWith(QLatin1String("ragged"))) {
                QCOMPARE(block.align, Align::Left);
                QVERIFY2(qAbs(block.rightIndent + 3) < 0.5, qPrintable(QString::number(block.rightIndent)));
                ++ragged;
            }
            if (block.text().startsWith(QLatin1String("Introduction"))) {
                // From the text area's left edge (the page's body starts at 72) to where 11 ends.
                QVERIFY2(qAbs(block.leaderTab - (contentsEnd - 72)) < 1, qPrintable(QString::number(block.leaderTab)));
                QCOMPARE(block.lineSpacing, 10 * 1.15);
            }
        }
        QVERIFY(prose >= 2);
        QVERIFY(ragged >= 1);
        QVERIFY(text.contains(QLatin1String("|quote quote")));
        // The title's first line stood 70 points below the highest body of the document's pages.
        QVERIFY2(document.blocks.front().spaceBefore > 50, qPrintable(QString::number(document.blocks.front().spaceBefore)));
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
