// The flowing document made of laid-out page models built by hand, and what the writers make of
// it: the pages and margins it keeps, text in columns and its spacing, the fonts' descriptions,
// and a page's figures drawn in one pass.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/PictureMaker.h"
#include "platform/pdf2word/engine/layout/PageLayout.h"
#include "platform/pdf2word/engine/read/FontFacts.h"
#include "platform/pdf2word/engine/read/PageReader.h"
#include "platform/pdf2word/engine/write/Outputs.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace p2w;
using PageModels::fill;
using PageModels::line;
using PageModels::prose;
using PageModels::sentences;

namespace {

QByteArray zipEntry(const QString& package, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, entry});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

} // namespace

class Pdf2WordDocumentFlowTest : public QObject
{
    Q_OBJECT

private:
    qpmupdf::ContextPtr m_context = qpmupdf::newContext();

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
    }

    // Fonts: the family class a reader's substitute should have, from the name when the file
    // says nothing; an embedded file's PANOSE wins over a stand-in's description.
    void fontsAreDescribedForSubstitution_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("monospace");
        QTest::addColumn<int>("family");
        QTest::newRow("serif") << "Adobe Caslon" << false << int(FlowFont::Roman);
        QTest::newRow("no lato") << "Palatino Linotype" << false << int(FlowFont::Roman);
        QTest::newRow("sans before serif") << "Microsoft Sans Serif" << false << int(FlowFont::Swiss);
        QTest::newRow("helvetica") << "Helvetica Neue" << false << int(FlowFont::Swiss);
        QTest::newRow("mono before roman") << "Latin Modern Mono" << false << int(FlowFont::Modern);
        QTest::newRow("monospace flag") << "Fira Code" << true << int(FlowFont::Modern);
        QTest::newRow("symbols") << "Zapf Dingbats" << false << int(FlowFont::Decorative);
        QTest::newRow("script") << "Brush Script" << false << int(FlowFont::Script);
    }

    void fontsAreDescribedForSubstitution()
    {
        QFETCH(QString, name);
        QFETCH(bool, monospace);
        QFETCH(int, family);
        const FlowFont font = fontFactsByName(name, monospace);
        QCOMPARE(int(font.family), family);
        QCOMPARE(font.fixedPitch, monospace);
        QVERIFY(font.panose.isEmpty() && font.charset < 0);

        FontTable table;
        table.learn(font);
        FlowFont embedded = font;
        embedded.panose = QByteArray("\x02\x02\x06\x03\x05\x04\x05\x02\x03\x04", 10);
        table.learn(embedded);
        table.learn(font);
        const QList<FlowFont> named = table.fontsNamed({name, QStringLiteral("Unknown Serif")});
        QCOMPARE(named.size(), 2);
        QCOMPARE(named[0].panose, embedded.panose);
        QCOMPARE(int(named[1].family), int(FlowFont::Roman));
    }

    // The document keeps the source's margins and starts a page where the source's page ended
    // short; a full page runs on into the next.
    void documentKeepsMarginsAndShortPages()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        const char* const headings[] = {"First chapter", "Second chapter", "Third chapter"};
        for (int p = 0; p < 3; ++p) {
            QVector<TextLine> lines = {line(QLatin1String(headings[p]), 90, 100, 16)};
            lines += prose(90, 130, p == 0 ? 8 : 50);
            builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        }
        const FlowDocument document = builder.finish();
        QStringList broken;
        for (const FlowBlock& block : document.blocks) {
            if (block.pageBreakBefore)
                broken << block.text();
        }
        QCOMPARE(broken, QStringList({QStringLiteral("Second chapter")}));
        QCOMPARE(document.margins.left(), 90.0);
        QVERIFY(document.margins.top() > 80 && document.margins.top() < 90);
        QCOMPARE(document.margins.right(), 90.0); // at most an inch and a quarter
    }

    // Running text in two columns under a title across the page: the columns' items are marked,
    // the title is not; text that flows from one column and page to the next is one section, as
    // wide as the source's columns, without breaks; the paragraph across the page after it is
    // outside. Columns where the first ended short (a slide's bullets) start the second with a
    // column break. DOCX writes the sections with their columns and the break.
    void textInColumnsIsASectionOfColumns()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (int p = 0; p < 2; ++p) {
            QVector<TextLine> lines;
            if (p == 0)
                lines << line(QStringLiteral("A newsletter title set large across the whole page"), 72, 100, 18);
            lines += prose(72, 150, 50) + prose(310, 150, 50);
            if (p == 1)
                lines += sentences(72, 770, 3).mid(0, 1) << line(QStringLiteral("and a last paragraph across the page, as wide as the title above."), 72, 782);
            const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
            QCOMPARE(page.columns.size(), 1);
            QCOMPARE(page.columns.front().columns.size(), 2);
            QCOMPARE(page.items.front().columns, p == 0 ? -1 : 0);
            builder.addPage(page, {});
        }
        FlowDocument document = builder.finish();
        QCOMPARE(document.sections.size(), 1);
        const FlowSection& section = document.sections.front();
        QCOMPARE(section.first, 1);
        QCOMPARE(section.first + section.count, document.blocks.size() - 1);
        QCOMPARE(section.columnWidths.size(), 2);
        QVERIFY(qAbs(section.columnWidths[0] - 205) < 3 && qAbs(section.gaps[0] - 33) < 3);
        for (const FlowBlock& block : document.blocks)
            QVERIFY(!block.columnBreakBefore);

        DocumentBuilder slides(looks);
        QVector<TextLine> lines = sentences(72, 150, 3) + sentences(310, 150, 3) + sentences(310, 200, 4);
        slides.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        document = slides.finish();
        QCOMPARE(document.sections.size(), 1);
        QCOMPARE(document.blocks.size(), 3);
        QVERIFY(!document.blocks[0].columnBreakBefore && document.blocks[1].columnBreakBefore && !document.blocks[2].columnBreakBefore);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("slide.docx"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), document, path, &error), qPrintable(error));
        const QByteArray xml = zipEntry(path, QStringLiteral("word/document.xml"));
        QVERIFY(xml.contains("<w:cols w:num=\"2\""));
        QCOMPARE(xml.count("<w:sectPr>"), 1); // the body's: the columns are its last section
        QCOMPARE(xml.count("<w:br w:type=\"column\"/>"), 1);
    }

    // A paragraph the first column's foot cut that goes on at the second's top ends in the
    // second: the paragraph after it there follows it without a column break, even where the
    // second column runs on below the first.
    void aParagraphCutByTheColumnEndsInTheNext()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        QVector<TextLine> lines = sentences(72, 150, 20);
        lines.back() = line(QStringLiteral("the harbour board met again to talk about"), 72, 150 + 12 * 19);
        lines += prose(310, 150, 3);
        lines.back() = line(QStringLiteral("the harbour board met again to talk, too."), 310, 174);
        lines += sentences(310, 200, 25);
        const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
        QCOMPARE(page.columns.size(), 1);
        QCOMPARE(page.columns.front().columns.size(), 2);
        builder.addPage(page, {});
        const FlowDocument document = builder.finish();
        QCOMPARE(document.sections.size(), 1);
        QCOMPARE(document.blocks.size(), 2);
        QVERIFY(document.blocks[0].text().endsWith(QStringLiteral("talk, too.")));
        QVERIFY(!document.blocks[1].columnBreakBefore);
    }

    // A typesetter's pages: two columns over the page, the page number centred under them well
    // above the foot. The number stands in no column (the gap between the columns stays
    // theirs), and the next page's text that goes on mid-sentence does not go on from it.
    void aPageNumberUnderColumnsIsInNone()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (int p = 0; p < 2; ++p) {
            QVector<TextLine> lines;
            if (p == 0) {
                lines += sentences(72, 150, 45) + sentences(310, 150, 30) + sentences(310, 150 + 30 * 12 + 14, 15);
                lines.back() = line(QStringLiteral("the harbour board met again to talk about"), 310, 150 + 44 * 12 + 14);
            } else {
                lines << line(QStringLiteral("the harbour board met again to talk, too."), 72, 150);
                lines += sentences(72, 176, 40) + sentences(310, 150, 40);
            }
            lines << line(QString::number(p + 1), 295, 740);
            const PageLayout page = layOutPage(lines, PageGraphics(), PageModels::a4());
            QCOMPARE(page.columns.size(), 1);
            QCOMPARE(page.columns.front().columns.size(), 2);
            QVERIFY(qAbs(page.columns.front().columns[1].x0 - 310) < 1);
            QCOMPARE(page.items.back().columns, -1);
            builder.addPage(page, {});
        }
        const FlowDocument document = builder.finish();
        QStringList numbers;
        for (const FlowBlock& block : document.blocks) {
            if (block.text().size() == 1)
                numbers << block.text();
        }
        QCOMPARE(numbers, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(qAbs(document.sections.front().gaps.front() - 33) < 3);
    }

    // A paragraph the page's foot cut, where the page left room, goes on at the next page's top
    // without a page break before it: the reading went on from the page it starts on.
    void aParagraphCutByThePageHasNoPageBreak()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        for (int p = 0; p < 3; ++p) {
            QVector<TextLine> lines;
            if (p == 0) {
                lines += sentences(72, 110, 2) + sentences(72, 150, 44);
                lines.back() = line(QStringLiteral("the harbour board met again to talk about"), 72, 150 + 43 * 12);
            } else if (p == 1) {
                lines << line(QStringLiteral("the harbour board met again to talk, too."), 72, 150);
                lines += sentences(72, 176, 44);
            } else {
                lines += sentences(72, 150, 45);
            }
            builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        }
        const FlowDocument document = builder.finish();
        QVERIFY(document.blocks[1].text().endsWith(QStringLiteral("talk, too.")));
        for (const FlowBlock& block : document.blocks)
            QVERIFY(!block.pageBreakBefore);
    }

    // Each paragraph keeps its lines' pitch and the space above it: 14 points apart at 10 points
    // is written exactly so, and 30 points between two paragraphs' baselines leaves 16 above the
    // second; a line alone that ends well short of the text under it is a heading of its own, as
    // high as the leading its place was measured with.
    void paragraphsKeepTheirSpacing()
    {
        Looks looks(m_context.get());
        DocumentBuilder builder(looks);
        QVector<TextLine> lines = {line(QStringLiteral("Visitors"), 72, 86)};
        lines += sentences(72, 100, 4, 14) + sentences(72, 100 + 3 * 14 + 30, 4, 14);
        builder.addPage(layOutPage(lines, PageGraphics(), PageModels::a4()), {});
        const FlowDocument document = builder.finish();
        QCOMPARE(document.blocks.size(), 3);
        QCOMPARE(document.blocks[0].text(), QStringLiteral("Visitors"));
        QCOMPARE(document.blocks[1].lineSpacing, 14.0);
        QVERIFY(exactLineSpacing(document.blocks[1]));
        QVERIFY(qAbs(document.blocks[2].spaceBefore - 16) < 0.5);
        QCOMPARE(document.blocks[0].lineSpacing, 10 * 1.15); // a line alone: as high as its place was measured with

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("spaced.docx"));
        QString error;
        QVERIFY2(writeDocx(m_context.get(), document, path, &error), qPrintable(error));
        const QByteArray xml = zipEntry(path, QStringLiteral("word/document.xml"));
        QVERIFY(xml.contains("<w:spacing w:before=\"320\" w:after=\"0\" w:line=\"280\" w:lineRule=\"exact\"/>"));
    }

    // A page's figures are drawn in one run of its list, each from its own region: a red and a
    // blue drawing side by side become a red and a blue picture, each as large as its figure.
    void figuresAreDrawnTogetherEachFromItsRegion()
    {
        fz_context* ctx = m_context.get();
        fz_display_list* list = fz_new_display_list(ctx, PageModels::a4());
        fz_device* device = fz_new_list_device(ctx, list);
        const float red[3] = {1, 0, 0};
        const float blue[3] = {0, 0, 1};
        for (const auto& [x, color] : {std::make_pair(100.0f, red), std::make_pair(300.0f, blue)}) {
            fz_path* path = fz_new_path(ctx);
            fz_rectto(ctx, path, x, 100, x + 100, 150);
            fz_fill_path(ctx, device, path, 0, fz_identity, fz_device_rgb(ctx), color, 1, fz_default_color_params);
            fz_drop_path(ctx, path);
        }
        // A black hairline across the red drawing's foot.
        const float black[3] = {0, 0, 0};
        fz_path* hairline = fz_new_path(ctx);
        fz_moveto(ctx, hairline, 100, 140);
        fz_lineto(ctx, hairline, 200, 140);
        fz_stroke_state* thinnest = fz_new_stroke_state(ctx);
        thinnest->linewidth = 0;
        fz_stroke_path(ctx, device, hairline, thinnest, fz_identity, fz_device_rgb(ctx), black, 1, fz_default_color_params);
        fz_drop_stroke_state(ctx, thinnest);
        fz_drop_path(ctx, hairline);
        fz_close_device(ctx, device);
        fz_drop_device(ctx, device);
        PageGraphics graphics;
        graphics.shapes << fill(100, 100, 200, 150, 0xFF0000) << fill(300, 100, 400, 150, 0x0000FF);
        QVector<FoundFigure> figures(2);
        figures[0].box = fz_make_rect(95, 95, 205, 155);
        figures[1].box = fz_make_rect(295, 95, 405, 155);
        PictureMaker maker(ctx);
        QList<FlowImage> pictures;
        QStringList whys;
        QCOMPARE(maker.makeAll(list, fz_identity, graphics, figures, PictureMaker::Clock::now() + std::chrono::seconds(20), {}, &pictures,
                               &whys),
                 PictureMaker::Outcome::Made);
        fz_drop_display_list(ctx, list);
        QCOMPARE(pictures.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(whys[i].isEmpty(), qPrintable(whys[i]));
            QCOMPARE(pictures[i].width, 110.0);
            const QImage image = QImage::fromData(pictures[i].data, "PNG");
            QVERIFY(!image.isNull());
            const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
            QCOMPARE(middle.rgb() & 0xFFFFFF, i == 0 ? 0xFF0000u : 0x0000FFu);
            QCOMPARE(image.pixelColor(2, 2).rgb() & 0xFFFFFF, 0xFFFFFFu); // its own margin, not the other's drawing
        }
        // The hairline keeps half a point's width at the picture's resolution, as dark as a reader
        // sees it on the page (one pixel at 300 dpi would fade when the picture is shown).
        const QImage first = QImage::fromData(pictures[0].data, "PNG");
        const double pixelsPerPoint = first.width() / 110.0;
        double ink = 0;
        for (int y = 0; y < first.height(); ++y) {
            const QColor pixel = first.pixelColor(first.width() / 2, y);
            if (pixel.red() < 255 || pixel.green() > 0) // not the red fill
                ink += 1 - pixel.valueF();
        }
        QVERIFY2(ink >= 0.4 * pixelsPerPoint, qPrintable(QString::number(ink / pixelsPerPoint)));
    }
};

QTEST_GUILESS_MAIN(Pdf2WordDocumentFlowTest)
#include "test_pdf2worddocumentflow.moc"
