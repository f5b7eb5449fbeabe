// The reading stage on its own: pages written by hand read into lines, rulings and shapes, the
// text of hidden layers, fonts' names, and glyphs without a Unicode map read by OCR.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/read/FontFacts.h"
#include "platform/pdf2word/engine/read/FontNames.h"
#include "platform/pdf2word/engine/read/PageReader.h"
#include "platform/pdf2word/engine/read/ReaderFonts.h"
#include "platform/pdf2word/engine/read/RecognisedWords.h"
#include "platform/pdf2word/engine/read/Scripts.h"
#include "platform/pdf2word/engine/read/TextMarkups.h"
#include "platform/pdf2word/engine/read/TurnedPages.h"
#include "platform/pdf2word/engine/read/UnmappedText.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QtTest>

using namespace p2w;
using PageModels::line;
using PageModels::texts;

namespace {

// A line whose '#' characters stand for unmapped glyphs first, first + 1, ... of the page.
TextLine unmappedLine(const QString& text, float x, float baseline, int look = 0, int first = 0)
{
    TextLine result = line(text, x, baseline, 10, look);
    int next = first;
    for (Glyph& glyph : result.glyphs) {
        if (glyph.c == U'#')
            glyph.c = unmappedCode(next++);
    }
    return result;
}

} // namespace

class Pdf2WordReadStageTest : public QObject
{
    Q_OBJECT

private:
    qpmupdf::ContextPtr m_context = qpmupdf::newContext();

    // Reads page 1 of a hand-written PDF through the page reader (keeping scans whole, or not);
    // with turn, again in the frame its text reads in (the turn goes there).
    bool readPdf(const QByteArray& content, QVector<TextLine>* lines, PageGraphics* graphics, Looks* looks, fz_matrix* turn = nullptr,
                 bool scansWhole = false)
    {
        fz_context* ctx = m_context.get();
        const PageModels::OpenedPage opened(ctx, content);
        fz_display_list* list = opened.list;
        const fz_rect mediabox = opened.mediabox;
        PageReader reader(ctx, *looks);
        reader.keepScansWhole(scansWhole);
        bool read = list && reader.read(list, mediabox, nullptr, lines, graphics);
        if (read && turn) {
            *turn = readingTurn(*lines, mediabox);
            *lines = QVector<TextLine>();
            *graphics = PageGraphics();
            read = reader.readText(list, mediabox, nullptr, lines, graphics, *turn);
            PageReader::finishLines(lines);
        }
        return read;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
    }

    // Page reading: pieces of one baseline are one line with a space at the word gap; a smaller
    // raised piece is the superscript of its word; stroked and hairline-filled straight lines are
    // rulings, a filled box a shape.
    void pageReadingJoinsPiecesAndCollectsRulings()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("BT /F1 10 Tf 72 700 Td (Energy equals) Tj ET\n"
                        "BT /F1 10 Tf 140 700 Td (mc) Tj ET\n"
                        "BT /F1 6 Tf 153.5 704 Td (2) Tj ET\n"
                        "BT /F2 10 Tf 300 700 Td (Far away) Tj ET\n"
                        "0.5 w 72 650 m 300 650 l S\n"
                        "72 600 200 0.5 re f\n"
                        "0.8 g 72 400 100 100 re f\n",
                        &lines, &graphics, &looks));
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Energy equals mc2"), QStringLiteral("Far away")}));
        const TextLine& formula = lines.front();
        QCOMPARE(formula.glyphs.back().shift, Shift::Super);
        QCOMPARE(formula.glyphs[formula.glyphs.size() - 2].shift, Shift::Base);
        QCOMPARE(graphics.rules.size(), 2);
        QVERIFY(graphics.rules[0].horizontal() && graphics.rules[1].horizontal());
        int boxes = 0;
        for (const Shape& s : graphics.shapes)
            boxes += !s.thin && s.kind == Shape::Path ? 1 : 0;
        QCOMPARE(boxes, 1);
        QVERIFY(!looks[lines.front().glyphs.front().look].bold);
        QVERIFY(looks[lines.back().glyphs.front().look].bold);
    }

    // Word's symbol fonts: their codes given as private-use characters read as the characters
    // they show (Symbol's bullet and Greek letters, Wingdings' square and arrowhead bullets),
    // none left to OCR; a list's bullet set smaller and raised beside its item is the item's
    // first character.
    void symbolFontsReadAsTheirCharacters()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("BT /F7 11 Tf 90 700 Td (\\267) Tj ET BT /F1 11 Tf 108 700 Td (Prepare the agenda) Tj ET\n"
                        "BT /F8 11 Tf 90 680 Td (\\247) Tj ET BT /F1 11 Tf 108 680 Td (Book the room) Tj ET\n"
                        "BT /F8 11 Tf 90 660 Td (\\330) Tj ET BT /F1 11 Tf 108 660 Td (Send the reports) Tj ET\n"
                        "BT /F1 11 Tf 72 640 Td (Angles ) Tj /F7 11 Tf (a) Tj /F1 11 Tf ( and lengths in ) Tj /F7 11 Tf (m) Tj /F1 11 Tf (m) Tj ET\n"
                        "BT /F7 7 Tf 90 622 Td (\\267) Tj ET BT /F1 11 Tf 108 620 Td (Memory and registers) Tj ET\n",
                        &lines, &graphics, &looks));
        QCOMPARE(texts(lines), QStringList({QString::fromUtf8("\u2022 Prepare the agenda"), QString::fromUtf8("\u25AA Book the room"),
                                            QString::fromUtf8("\u27A2 Send the reports"), QString::fromUtf8("Angles \u03B1 and lengths in \u03BCm"),
                                            QString::fromUtf8("\u2022 Memory and registers")}));
        QVERIFY(graphics.unmapped.isEmpty());
        for (const TextLine& line : lines)
            QVERIFY(startsWithBullet(line) != line.text().startsWith(QStringLiteral("Angles")));
    }

    // A form's check box stroked as a word processor strokes it (a 9-point square, a miter limit of
    // 10) and the cross in it know the size they ink: MuPDF's bound of the stroke, as far as the
    // sharpest miter could reach, makes the box 23 points wide, no check box.
    void strokesKeepTheSizeTheyInk()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("0.72 w 10 M 2 J 243.12 657.48 9.24 9.24 re S\n"
                        "0.48 w 243.12 657.48 m 252.36 666.72 l S 252.36 657.48 m 243.12 666.72 l S\n",
                        &lines, &graphics, &looks));
        QCOMPARE(graphics.shapes.size(), 3);
        for (const Shape& shape : graphics.shapes) {
            const fz_rect ink = shape.ink();
            QVERIFY2(ink.x1 - ink.x0 < 10.5f && ink.y1 - ink.y0 < 10.5f && contains(shape.box, ink),
                     qPrintable(QStringLiteral("%1 x %2").arg(ink.x1 - ink.x0).arg(ink.y1 - ink.y0)));
        }
        QVERIFY(graphics.shapes.front().rectangle);
    }

    // A line through the middle of words crosses them out, and only them, and is no ruling; an
    // underline, and a ruling through a line that reaches far past its words, cross out nothing.
    void linesThroughWordsCrossThemOut()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("BT /F1 10 Tf 72 700 Td (Keep cut words) Tj ET 99 702.6 15 0.6 re f\n"
                        "BT /F1 10 Tf 72 650 Td (Under line) Tj ET 72 648.4 45 0.6 re f\n"
                        "BT /F1 10 Tf 72 600 Td (Ruled) Tj ET 40 602.6 400 0.6 re f\n",
                        &lines, &graphics, &looks));
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Keep cut words"), QStringLiteral("Under line"), QStringLiteral("Ruled")}));
        QString struck;
        for (const TextLine& line : lines) {
            for (const Glyph& glyph : line.glyphs)
                struck += glyph.strikeColor >= 0 ? QString(QChar(char16_t(glyph.c))) : QString();
        }
        QCOMPARE(struck, QStringLiteral("cut"));
        QCOMPARE(graphics.rules.size(), 2);
        QCOMPARE(graphics.shapes.size(), 2);
    }

    // A scan's text layer (invisible, covered by a picture drawn after it, or in a font whose glyphs
    // draw nothing) is read where the page shows no text; over shown text it repeats it and is left
    // out. The picture under the layer is its scan and leaves the graphics, or, kept whole, holds
    // the layer's line on it as its covered text; a line drawn again at its place is read once.
    void hiddenTextIsReadWhereNoneIsShown()
    {
        const QByteArray content("BT /F1 12 Tf 72 760 Td (Shown heading) Tj ET\n"
                                 "BT 3 Tr /F1 12 Tf 72 760 Td (Shown heading) Tj ET\n"
                                 "BT 3 Tr /F1 12 Tf 72 700 Td (Invisible layer) Tj ET\n"
                                 "BT /F1 12 Tf 72 640 Td (Covered layer) Tj ET\n"
                                 "BT /F1 12 Tf 72 640 Td (Covered layer) Tj ET\n"
                                 "q 300 0 0 40 60 630 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q\n"
                                 "BT /F3 12 Tf 72 760 Td (shown heading) Tj ET\n"
                                 "BT /F3 12 Tf 72 580 Td (blank layer) Tj ET\n");
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf(content, &lines, &graphics, &looks, nullptr, true));
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Shown heading"), QStringLiteral("Invisible layer"), QStringLiteral("blank layer")}));
        QCOMPARE(graphics.shapes.size(), 1);
        QCOMPARE(texts(graphics.shapes.front().covered), QStringList{QStringLiteral("Covered layer")});
        lines.clear();
        graphics = PageGraphics();
        QVERIFY(readPdf(content, &lines, &graphics, &looks));
        QCOMPARE(texts(lines),
                 QStringList({QStringLiteral("Shown heading"), QStringLiteral("Invisible layer"), QStringLiteral("Covered layer"),
                              QStringLiteral("blank layer")}));
        QCOMPARE(graphics.shapes.size(), 0);
        // The blank layer's font has no name: it is the usual face of its kind, not the reader's
        // default font.
        QCOMPARE(looks[lines.back().glyphs.front().look].font, QStringLiteral("Arial"));
    }

    // A font the PDF only names (Meiryo, a CID font) whose glyphs no face standing in for it has:
    // its text is the page's, even on a picture filling the page, not a scan's hidden layer.
    void textInAFontNotEmbeddedIsSeen()
    {
        Looks looks(m_context.get());
        for (const bool scansWhole : {false, true}) {
            QVector<TextLine> lines;
            PageGraphics graphics;
            QVERIFY(readPdf("q 595 0 0 842 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \xF0 EI Q\n"
                            "BT /F6 12 Tf 72 700 Td <2001200220032004> Tj ET\n"
                            "BT /F6 12 Tf 72 680 Td <20012002> Tj ET\n",
                            &lines, &graphics, &looks, nullptr, scansWhole));
            QCOMPARE(texts(lines), QStringList({QStringLiteral("会議の議"), QStringLiteral("会議")}));
            QCOMPARE(graphics.shapes.size(), 1);
            QVERIFY(graphics.shapes.front().covered.isEmpty());
        }
    }

    // Text an opaque rectangle is filled over is not seen (content scrolled under a printed web
    // page's header, words blacked out): it is neither the page's text nor a hidden layer. Text
    // drawn after the rectangle, text under a half transparent one, and text written again on the
    // rectangle where it stood (a page printed twice over, its rows shaded in between) stay.
    void textUnderAnOpaqueFillIsNotSeen()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("BT /F1 12 Tf 72 760 Td (Scrolled under the header) Tj ET\n"
                        "BT /F1 12 Tf 72 700 Td (Secret words here) Tj ET\n"
                        "BT /F1 12 Tf 72 640 Td (Seen through a tint) Tj ET\n"
                        "1 g 0 740 595 60 re f\n"
                        "0 g 70 695 36 20 re f\n"
                        "/GS1 gs 0.5 g 0 630 595 30 re f\n"
                        "0 g BT /F1 12 Tf 72 770 Td (Header) Tj ET\n"
                        "BT /F1 12 Tf 72 560 Td (Printed twice) Tj ET\n"
                        "0.9 g 60 555 200 20 re f\n"
                        "0 g BT /F1 12 Tf 72 560 Td (Printed twice) Tj ET\n",
                        &lines, &graphics, &looks));
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Header"), QStringLiteral("words here"), QStringLiteral("Seen through a tint"),
                                            QStringLiteral("Printed twice")}));
    }

    // Tables as their producers draw them: a cell's fill drawn without its last side, or a row of
    // cells filled in one path, is an upright rectangle; cells of one tint apart from one another
    // filled in one path (banded rows) are a rectangle each; a short entry before a figure stays a
    // cell of its own while a label before its words joins them; a line printed three times over
    // itself (a made-up bold) is read once; a Type 3 font's tall made-up box leaves its letters on their baseline; a font the PDF
    // only names keeps its name, not its stand-in's.
    void tablesAreReadAsDrawn()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("0.9 0.9 0.5 rg 72 600 m 272 600 l 272 620 l 72 620 l f\n"
                        "0.7 0.7 0.7 rg 72 500 100 20 re 172 500 100 20 re 272 500 100 20 re f\n"
                        "0.9 g 72 450 100 15 re 272 450 100 15 re 72 420 300 15 re f\n"
                        "0 g BT /F1 10 Tf 72 400 Td (25g) Tj 40 0 Td (334) Tj 60 0 Td (Single) Tj ET\n"
                        "BT /F1 10 Tf 72 380 Td (1.) Tj 25 0 Td (Introduction) Tj ET\n"
                        "BT /F1 10 Tf 72 340 Td (Total revenue) Tj ET BT /F1 10 Tf 72.2 340.2 Td (Total revenue) Tj ET\n"
                        "BT /F1 10 Tf 72.1 340 Td (Total revenue) Tj ET\n"
                        "BT /F5 10 Tf 72 300 Td (abc) Tj ET\n"
                        "BT /F4 10 Tf 72 280 Td (Narrow) Tj ET\n",
                        &lines, &graphics, &looks));
        QVector<fz_rect> rectangles;
        for (const Shape& shape : graphics.shapes) {
            if (shape.rectangle && shape.filled && !shape.thin)
                rectangles << shape.box;
        }
        QCOMPARE(rectangles.size(), 5);
        QCOMPARE(rectangles[2].x1 - rectangles[2].x0, 100.0f);
        QCOMPARE(rectangles[4].x1 - rectangles[4].x0, 300.0f);
        QCOMPARE(texts(lines), QStringList({QStringLiteral("25g"), QStringLiteral("334"), QStringLiteral("Single"),
                                            QStringLiteral("1. Introduction"),
                                            QStringLiteral("Total revenue"), QStringLiteral("abc"), QStringLiteral("Narrow")}));
        const TextLine& boxes = lines[5];
        QVERIFY2(boxes.box.y1 - boxes.box.y0 < 2 * boxes.size, qPrintable(QString::number(boxes.box.y1 - boxes.box.y0)));
        QVERIFY(std::fabs(boxes.baseline - (842 - 300)) < 1);
        const Look& narrow = looks[lines.back().glyphs.front().look];
        QCOMPARE(narrow.font, QStringLiteral("Arial Narrow"));
        QVERIFY(narrow.bold);
    }

    // More tables as their producers draw them: a grid's rulings filled in one path are rulings,
    // a chart's bars in one path none; a row of a right-to-left table drawn cell by cell, its
    // figures left to right without spaces, keeps its figures apart; text set upside down reads
    // forward.
    void ruledRowsAndTurnedTextAreReadAsDrawn()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("72 700 200 0.5 re 72 680 200 0.5 re 72 680 0.5 20 re 272 680 0.5 20 re f\n"
                        "72 500 20 60 re 100 500 20 90 re f\n"
                        "BT /F1 10 Tf 400 400 Td (Total) Tj -300 0 Td (2.6) Tj 40 0 Td (3.2) Tj 40 0 Td (-1.7) Tj ET\n"
                        "BT /F1 10 Tf -1 0 0 -1 300 300 Tm (upside down) Tj ET\n",
                        &lines, &graphics, &looks));
        QCOMPARE(graphics.rules.size(), 4);
        QCOMPARE(texts(lines), QStringList({QStringLiteral("Total"), QStringLiteral("2.6"), QStringLiteral("3.2"),
                                            QStringLiteral("-1.7"), QStringLiteral("upside down")}));
        QVERIFY(lines.back().vertical);
    }

    // A page printed sideways, nearly all its text running down it (or up it), is read again in
    // the frame its text reads in: upright, the page's sides swapped. A page with a turned label
    // beside its upright text is read as it stands.
    void pagesPrintedSidewaysAreReadUpright()
    {
        for (const bool down : {true, false}) {
            Looks looks(m_context.get());
            QVector<TextLine> lines;
            PageGraphics graphics;
            fz_matrix turn = fz_identity;
            const QByteArray matrix = down ? "0 -1 1 0 100 700" : "0 1 -1 0 500 100";
            QVERIFY(readPdf("BT /F1 10 Tf " + matrix + " Tm (State) Tj 100 0 Td (1975) Tj 60 0 Td (1988) Tj ET\n"
                                                       "BT /F1 10 Tf "
                                + matrix + " Tm 0 -14 Td (Kerala) Tj 100 0 Td (5738) Tj 60 0 Td (6633) Tj ET\n"
                                           "BT /F1 10 Tf "
                                + matrix + " Tm 0 -28 Td (Orissa) Tj 100 0 Td (3756) Tj 60 0 Td (5540) Tj ET\n",
                            &lines, &graphics, &looks, &turn));
            QVERIFY(turnsPage(turn));
            QCOMPARE(fz_transform_rect(PageModels::a4(), turn).x1, PageModels::a4().y1);
            QCOMPARE(texts(lines), QStringList({QStringLiteral("State"), QStringLiteral("1975"), QStringLiteral("1988"), QStringLiteral("Kerala"),
                                                QStringLiteral("5738"), QStringLiteral("6633"), QStringLiteral("Orissa"),
                                                QStringLiteral("3756"), QStringLiteral("5540")}));
            for (const TextLine& line : lines)
                QVERIFY(!line.vertical);
        }
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        fz_matrix turn = fz_identity;
        QVERIFY(readPdf("BT /F1 10 Tf 72 700 Td (An upright paragraph of a report, long enough to outweigh) Tj ET\n"
                        "BT /F1 10 Tf 0 1 -1 0 60 500 Tm (Axis) Tj ET\n",
                        &lines, &graphics, &looks, &turn));
        QVERIFY(!turnsPage(turn));
    }

    // Page reading: fonts are named as readers know them, their style read from the name.
    void fontsGetTheNamesPeopleKnow_data()
    {
        QTest::addColumn<QString>("postScript");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("subset and style") << "ABCDEF+TimesNewRomanPS-BoldItalicMT"
                                          << ""
                                          << "Times New Roman" << true << true;
        QTest::newRow("file family") << "XYZABC+LinLibertineO"
                                     << "Linux Libertine O"
                                     << "Linux Libertine O" << false << false;
        QTest::newRow("run-on style") << "MinionPro-It"
                                      << ""
                                      << "Minion Pro" << false << true;
        QTest::newRow("maker's mark") << "ACaslon-Regular"
                                      << ""
                                      << "Adobe Caslon" << false << false;
        QTest::newRow("TeX bold") << "QWERTY+CMBX12"
                                  << "CMBX12"
                                  << "Latin Modern Roman" << true << false;
        QTest::newRow("TeX italic") << "cmti10"
                                    << ""
                                    << "Latin Modern Roman" << false << true;
        QTest::newRow("TeX typewriter") << "CMTT10"
                                        << ""
                                        << "Latin Modern Mono" << false << false;
        QTest::newRow("Latin Modern") << "LMSans10-Bold"
                                      << ""
                                      << "Latin Modern Sans" << true << false;
        QTest::newRow("semibold") << "Arial-SemiboldMT"
                                  << ""
                                  << "Arial" << true << false;
        QTest::newRow("family after a hyphen") << "MS-Mincho"
                                               << ""
                                               << "MS Mincho" << false << false;
        QTest::newRow("one-word family") << "ABCDEF+SimSun"
                                         << ""
                                         << "SimSun" << false << false;
        QTest::newRow("one-word end") << "MicrosoftYaHei-Bold"
                                      << ""
                                      << "Microsoft YaHei" << true << false;
    }

    void fontsGetTheNamesPeopleKnow()
    {
        QFETCH(QString, postScript);
        QFETCH(QString, file);
        const FontName name = fontNameOf(postScript, file);
        QTEST(name.family, "family");
        QTEST(name.bold, "bold");
        QTEST(name.italic, "italic");
    }

    // A face is written in a font readers have: the reader font of its name as it is, else the
    // one of its kind whose width comes closest, the rest of the difference kept as its scale
    // (each style against that font's own style). Symbols, handwriting and East Asian text keep
    // their fonts; a face measured over a few glyphs keeps its width.
    void facesAreWrittenInFontsReadersHave()
    {
        fz_context* ctx = m_context.get();
        const QString text = QStringLiteral("The harbour board met again to talk about the quay and its cranes");
        // The text as a base-14 face sets it at 10 points, stretched by stretch.
        const auto widthsOf = [&](const char* face, double stretch, const QString& letters) {
            GlyphWidths widths;
            fz_font* font = nullptr;
            qpmupdf::fzRun(ctx, [&] {
                font = fz_new_base14_font(ctx, face);
                for (const QChar c : letters) {
                    if (!c.isSpace())
                        widths.add(c.unicode(), 10, float(stretch * 10 * fz_advance_glyph(ctx, font, fz_encode_character(ctx, font, c.unicode()), 0)));
                }
                fz_drop_font(ctx, font);
            });
            return widths;
        };
        const auto facts = [](const QString& name, FlowFont::Family family, int charset = -1) {
            FlowFont font = fontFactsByName(name, false);
            font.family = family;
            font.charset = charset;
            return font;
        };
        ReaderFaces faces(ctx);
        const GlyphWidths times = widthsOf("Times-Roman", 1, text);
        const GlyphWidths timesBold = widthsOf("Times-Bold", 1, text);
        const QVector<WrittenFace> twin = familyFaces(faces, facts(QStringLiteral("Nimbus Roman"), FlowFont::Roman), false,
                                                      {{false, false, &times}, {true, false, &timesBold}});
        QCOMPARE(twin.size(), 2);
        for (const WrittenFace& face : twin) {
            QCOMPARE(face.family, QStringLiteral("Times New Roman"));
            QCOMPARE(face.scale, 1.0);
        }
        const GlyphWidths wideCode = widthsOf("Courier", 1.2, text);
        const WrittenFace code = familyFaces(faces, facts(QStringLiteral("Letter Gothic"), FlowFont::Swiss), true, {{false, false, &wideCode}}).front();
        QCOMPARE(code.family, QStringLiteral("Courier New"));
        QVERIFY2(qAbs(code.scale - 1.2) < 0.01, qPrintable(QString::number(code.scale)));
        // A condensed sans is closest to Arial Narrow, a little wider sans is Arial set wider.
        const GlyphWidths condensed = widthsOf("Helvetica", 0.82, text);
        const WrittenFace narrow = familyFaces(faces, facts(QStringLiteral("Univers Condensed"), FlowFont::Swiss), false, {{false, false, &condensed}}).front();
        QCOMPARE(narrow.family, QStringLiteral("Arial Narrow"));
        QVERIFY2(qAbs(narrow.scale - 1) < 0.05, qPrintable(QString::number(narrow.scale)));
        const GlyphWidths wider = widthsOf("Helvetica", 1.08, text);
        const WrittenFace sans = familyFaces(faces, facts(QStringLiteral("Verdana"), FlowFont::Swiss), false, {{false, false, &wider}}).front();
        QCOMPARE(sans.family, QStringLiteral("Arial"));
        QVERIFY2(qAbs(sans.scale - 1.08) < 0.01, qPrintable(QString::number(sans.scale)));
        // A reader font keeps its name and its own width.
        const WrittenFace own = familyFaces(faces, facts(QStringLiteral("Calibri"), FlowFont::Swiss), false, {{false, false, &times}}).front();
        QCOMPARE(own.family, QStringLiteral("Calibri"));
        // Symbols, East Asian fonts and text, and a family without a name keep theirs, as wide.
        const GlyphWidths han = widthsOf("Times-Roman", 1.3, text + QStringLiteral("\u6C34"));
        const QList<FlowFont> kept = {facts(QStringLiteral("Wingdings"), FlowFont::Roman, 2), facts(QStringLiteral("SimSun"), FlowFont::Roman, 134),
                                      facts(QStringLiteral("Song"), FlowFont::Roman), facts(QString(), FlowFont::Roman)};
        // An East Asian family's Latin text (a reader without the font sets it in a face of
        // another width) is written in the reader font of its width; symbols' is not.
        const GlyphWidths hanAsSet = widthsOf("Times-Roman", 1, text + QStringLiteral("\u6C34"));
        for (const FlowFont& font : kept) {
            const WrittenFace face = familyFaces(faces, font, false, {{false, false, &han}}).front();
            QCOMPARE(face.family, font.name);
            QCOMPARE(face.scale, 1.0);
            const bool latin = font.charset != 2 && !font.name.isEmpty();
            QCOMPARE(face.latinFamily.isEmpty(), !latin);
            const WrittenFace asSet = familyFaces(faces, font, false, {{false, false, &hanAsSet}}).front();
            QCOMPARE(asSet.latinFamily, latin ? QStringLiteral("Times New Roman") : QString());
            QCOMPARE(asSet.latinScale, 1.0);
        }
        const GlyphWidths fewLatin = widthsOf("Times-Roman", 1.3, QStringLiteral("Fig \u6C34\u6C34"));
        QVERIFY(familyFaces(faces, facts(QStringLiteral("SimSun"), FlowFont::Roman, 134), false, {{false, false, &fewLatin}})
                    .front()
                    .latinFamily.isEmpty());
        // A web font's few icons at private-use codes among its text are no script of their own:
        // it is written in the reader font of its width; a font set mostly at such codes is kept.
        GlyphWidths icons = widthsOf("Helvetica", 1.08, text);
        for (char32_t c : {0xF0000, 0xE001})
            icons.add(c, 10, 8);
        QVERIFY(!icons.otherScripts());
        QCOMPARE(familyFaces(faces, facts(QStringLiteral("Inter"), FlowFont::Swiss), false, {{false, false, &icons}}).front().family,
                 QStringLiteral("Arial"));
        GlyphWidths privateText = widthsOf("Helvetica", 1, QStringLiteral("Fig"));
        for (char32_t c = 0xE000; c < 0xE000 + 30; ++c)
            privateText.add(c, 10, 5);
        QVERIFY(privateText.otherScripts());
        QCOMPARE(familyFaces(faces, facts(QStringLiteral("Icons"), FlowFont::Swiss), false, {{false, false, &privateText}}).front().family,
                 QStringLiteral("Icons"));
        const GlyphWidths figure = widthsOf("Times-Roman", 1.4, QStringLiteral("Fig"));
        const WrittenFace few = familyFaces(faces, facts(QStringLiteral("Garamond"), FlowFont::Roman), false, {{false, false, &figure}}).front();
        QCOMPARE(few.family, QStringLiteral("Times New Roman"));
        QCOMPARE(few.scale, 1.0);
        // The document's font table describes it as readers know it.
        const FlowFont described = FontTable().fontsNamed({few.family}).front();
        QCOMPARE(described.panose.size(), 10);
        QCOMPARE(int(described.family), int(FlowFont::Roman));
    }

    // A font that says nothing of its kind (a web font's file without PANOSE or class, under a
    // name no reader knows) is sans serif where its plain letters are drawn as plain strokes, and
    // serif where they have serifs; its description follows.
    void plainLettersTellAFontsKind()
    {
        fz_context* ctx = m_context.get();
        // The base-14 faces' files loaded as a PDF's embedded fonts are: from their data alone.
        const auto embedded = [&](const char* name) {
            fz_font* font = nullptr;
            qpmupdf::fzRun(ctx, [&] {
                int size = 0;
                const unsigned char* data = fz_lookup_base14_font(ctx, name, &size);
                font = fz_new_font_from_memory(ctx, "Unknown", data, size, 0, 0);
            });
            return font;
        };
        fz_font* sans = embedded("Helvetica");
        fz_font* serif = embedded("Times-Roman");
        QVERIFY(sans && serif);
        QVERIFY(!looksSerif(ctx, sans));
        QVERIFY(looksSerif(ctx, serif));
        QCOMPARE(int(fontFactsOf(ctx, sans, QStringLiteral("Inter"), false).family), int(FlowFont::Swiss));
        QCOMPARE(int(fontFactsOf(ctx, serif, QStringLiteral("Inter"), false).family), int(FlowFont::Roman));
        fz_drop_font(ctx, sans);
        fz_drop_font(ctx, serif);
    }

    // The page's advances are measured as it set its glyphs: text stretched wider is written wider
    // than its font sets it; text as the font sets it keeps the font's width.
    void pageFacesAreMeasuredAsSet()
    {
        Looks looks(m_context.get());
        QVector<TextLine> lines;
        PageGraphics graphics;
        QVERIFY(readPdf("BT /F1 10 Tf 72 700 Td (The harbour board met again to talk about the quay) Tj ET\n"
                        "BT /F2 10 Tf 125 Tz 72 680 Td (The harbour board met again to talk about the quay) Tj ET\n",
                        &lines, &graphics, &looks));
        QCOMPARE(lines.size(), 2);
        const QHash<QString, WrittenFace> faces = looks.writtenFaces();
        const auto faceOf = [&](const TextLine& line) {
            const Look& look = looks[line.glyphs.front().look];
            return faces.value(Looks::faceKey(look.font, look.bold, look.italic));
        };
        const WrittenFace plain = faceOf(lines[0]);
        const WrittenFace spaced = faceOf(lines[1]);
        QCOMPARE(plain.family, QStringLiteral("Arial"));
        QCOMPARE(plain.scale, 1.0);
        QCOMPARE(spaced.family, QStringLiteral("Arial"));
        // Set at 10 points a quarter wider: as wide in the size the document writes.
        const double size = std::round(lines[1].size * 2) / 2;
        QVERIFY2(qAbs(spaced.scale * size - 12.5) < 0.2, qPrintable(QStringLiteral("%1 at %2").arg(spaced.scale).arg(size)));
    }

    // The script of a run of unmapped glyphs: what its font maps over the pages (few or mixed
    // letters say nothing), else the letters beside it in its line when both sides agree; the
    // languages that read a script are those given for it, none for a script without a model.
    void unmappedRunsKnowTheirScript()
    {
        fz_context* ctx = m_context.get();
        fz_font* times = nullptr;
        fz_font* helvetica = nullptr;
        QVERIFY(qpmupdf::fzRun(ctx, [&] {
            times = fz_new_base14_font(ctx, "Times-Roman");
            helvetica = fz_new_base14_font(ctx, "Helvetica");
        }));
        PageGraphics graphics;
        graphics.unmapped = {{times, 1, fz_identity, fz_empty_rect}, {helvetica, 1, fz_identity, fz_empty_rect}};
        graphics.mappedLetters[times] = {{QChar::Script_Arabic, 40}, {QChar::Script_Latin, 2}};
        graphics.mappedLetters[helvetica] = {{QChar::Script_Arabic, 5}, {QChar::Script_Latin, 5}};
        FontScripts fonts;
        fonts.addLetters(ctx, graphics);
        QCOMPARE(fonts.scriptOf(QStringLiteral("Times-Roman")), QChar::Script_Arabic);
        QCOMPARE(fonts.scriptOf(QStringLiteral("Helvetica")), QChar::Script_Unknown);
        QCOMPARE(pageScript(graphics), QChar::Script_Unknown);

        const QVector<TextLine> lines = {unmappedLine(QStringLiteral("seen # here"), 72, 100),
                                         unmappedLine(QStringLiteral("seen x#"), 72, 120, 0, 1),
                                         unmappedLine(QString::fromUtf8("seen xx# هنا"), 72, 140)};
        const QVector<UnmappedRun> runs = findUnmappedRuns(ctx, lines, graphics.unmapped);
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs[0].font, QStringLiteral("Times-Roman"));
        QCOMPARE(runs[1].font, QStringLiteral("Helvetica"));
        QCOMPARE(neighbourScript(lines[0], runs[0], false), QChar::Script_Latin);
        QCOMPARE(neighbourScript(lines[1], runs[1], false), QChar::Script_Latin);
        QCOMPARE(neighbourScript(lines[2], runs[2], false), QChar::Script_Unknown);
        // Of another look, the neighbours do not count for the run's own.
        QCOMPARE(neighbourScript(unmappedLine(QStringLiteral("seen x#"), 72, 160, 1), runs[1], true), QChar::Script_Unknown);

        const QStringList given = {QStringLiteral("eng"), QStringLiteral("ara"), QStringLiteral("deu")};
        QCOMPARE(languagesForScript(QChar::Script_Latin, given), QStringLiteral("eng+deu"));
        QCOMPARE(languagesForScript(QChar::Script_Arabic, given), QStringLiteral("ara"));
        QCOMPARE(languagesForScript(QChar::Script_Cyrillic, given), QString());
        // Of many that read it, the first two.
        const QStringList many = {QStringLiteral("eng"), QStringLiteral("ara"), QStringLiteral("fra"), QStringLiteral("deu"),
                                  QStringLiteral("rus"), QStringLiteral("ukr"), QStringLiteral("bul")};
        QCOMPARE(languagesForScript(QChar::Script_Latin, many), QStringLiteral("eng+fra"));
        QCOMPARE(languagesForScript(QChar::Script_Cyrillic, many), QStringLiteral("rus+ukr"));
        // A script none of the given languages reads is read with its most used installed one.
        const QStringList installed = {QStringLiteral("ara"), QStringLiteral("eng"), QStringLiteral("fas"), QStringLiteral("rus")};
        QCOMPARE(languagesForScript(QChar::Script_Cyrillic, given, installed), QStringLiteral("rus"));
        QCOMPARE(languagesForScript(QChar::Script_Arabic, {QStringLiteral("eng")}, installed), QStringLiteral("ara"));
        QCOMPARE(languagesForScript(QChar::Script_Greek, given, installed), QString());
        QCOMPARE(scriptOfDetectedName(QStringLiteral("Japanese")), QChar::Script_Han);
        QCOMPARE(scriptOf(U'\u30AB'), QChar::Script_Han);
        QCOMPARE(scriptOf(U'7'), QChar::Script_Unknown);
        fz_drop_font(ctx, times);
        fz_drop_font(ctx, helvetica);
    }

    // Words read from a line's picture go where the glyphs under them stand, whatever order OCR
    // gives them in; letters of another script than the run's are left out; glyphs no word covers
    // are counted by the reason, a picture's own when it was not read.
    void recognisedWordsGoWhereTheirGlyphsStand()
    {
        QVector<TextLine> lines = {unmappedLine(QStringLiteral("Total ### ### # end"), 72, 100),
                                   unmappedLine(QStringLiteral("x ## more"), 72, 120, 0, 7)};
        QVector<UnmappedRun> runs = findUnmappedRuns(m_context.get(), lines, {});
        QCOMPARE(runs.size(), 2);
        runs[0].script = QChar::Script_Latin;
        GlyphPicture read;
        read.line = 0;
        read.glyphs = {0, 1, 2, 3, 4, 5, 6};
        read.toPixels = fz_identity; // the picture in page points
        read.picture.read = true;
        // The glyphs are 5 points wide from x = 102; OCR reads the second word first, and the
        // seventh glyph not at all.
        read.picture.words = {{QStringLiteral("def"), QRect(122, 92, 15, 10)},
                              {QString::fromUtf8("abcب"), QRect(102, 92, 15, 10)}};
        GlyphPicture late;
        late.line = 1;
        late.glyphs = {7, 8};
        late.picture.error = QStringLiteral("the time for OCR ran out");
        QMap<QString, int> leftOut;
        placeRecognisedWords({read, late}, runs, &lines, &leftOut);
        QCOMPARE(lines[0].text(), QStringLiteral("Total abc def end"));
        QCOMPARE(lines[1].text(), QStringLiteral("x more"));
        QCOMPARE(leftOut, (QMap<QString, int>{{QStringLiteral("OCR read no words in them"), 1},
                                              {QStringLiteral("the time for OCR ran out"), 2}}));
    }

    // Unmapped glyphs of a script that has a model are read within their time, with an installed
    // model of their script where the languages given have none; when the time has run out, or no
    // installed model reads their script, they are left out with the reason and the rest of the
    // line stays.
    void unmappedGlyphsAreReadWithinTheirTime()
    {
        fz_context* ctx = m_context.get();
        fz_font* font = nullptr;
        QVERIFY(qpmupdf::fzRun(ctx, [&] { font = fz_new_base14_font(ctx, "Helvetica"); }));
        const QString word = QStringLiteral("Invoice");
        PageGraphics graphics;
        TextLine shown = unmappedLine(QStringLiteral("Total ") + QString(word.size(), QLatin1Char('#')), 72, 100);
        float x = 102;
        for (int i = 0; i < word.size(); ++i) {
            const int gid = fz_encode_character(ctx, font, word[i].unicode());
            const fz_matrix trm = fz_make_matrix(10, 0, 0, -10, x, 100);
            graphics.unmapped.append({font, gid, trm, fz_bound_glyph(ctx, font, gid, trm)});
            const float advance = fz_advance_glyph(ctx, font, gid, 0) * 10;
            shown.glyphs[6 + i].box = fz_make_rect(x, 92, x + advance, 102);
            x += advance;
        }
        const QString tessdata = QCoreApplication::applicationDirPath() + QStringLiteral("/tessdata");
        QVERIFY2(QFileInfo::exists(tessdata + QStringLiteral("/ara.traineddata")), "tesseract-ocr-ara");
        TextRecognizer recognizer(tessdata, QStringLiteral("eng"));
        QCOMPARE(recognizer.languages(), QStringList{QStringLiteral("eng")});
        auto readWith = [&](TextRecognizer& with, const QHash<int, int>& letters, TextRecognizer::Clock::duration time,
                            QStringList* notes) {
            UnmappedText unmapped(ctx, &with);
            graphics.mappedLetters[font] = letters;
            QVector<TextLine> lines = {shown};
            TextRecognizer::Limits limits;
            limits.deadline = TextRecognizer::Clock::now() + time;
            const bool read = unmapped.read(graphics, PageModels::a4(), limits, &lines, notes);
            return read ? texts(lines).join(QLatin1Char('|')) : QString();
        };
        const QHash<int, int> latin = {{QChar::Script_Latin, 30}};
        QStringList notes;
        QCOMPARE(readWith(recognizer, latin, std::chrono::seconds(60), &notes), QStringLiteral("Total Invoice"));
        QCOMPARE(notes, QStringList());
        QCOMPARE(readWith(recognizer, latin, std::chrono::seconds(0), &notes), QStringLiteral("Total"));
        QCOMPARE(notes, QStringList{QStringLiteral("7 glyphs in a font without a Unicode map left out: the time for OCR ran out")});
        notes.clear();
        TextRecognizer arabicOnly(tessdata, QStringLiteral("ara"));
        QCOMPARE(readWith(arabicOnly, latin, std::chrono::seconds(60), &notes), QStringLiteral("Total Invoice"));
        QCOMPARE(notes, QStringList());

        QTemporaryDir englishOnly;
        QVERIFY(QFile::link(tessdata + QStringLiteral("/eng.traineddata"), englishOnly.filePath(QStringLiteral("eng.traineddata"))));
        TextRecognizer english(englishOnly.path(), QStringLiteral("eng+ara"));
        QCOMPARE(english.installed(), QStringList{QStringLiteral("eng")});
        QCOMPARE(readWith(english, {{QChar::Script_Arabic, 300}}, std::chrono::seconds(60), &notes), QStringLiteral("Total"));
        QCOMPARE(notes, QStringList{QStringLiteral("7 glyphs in a font without a Unicode map left out: no OCR model for the Arabic "
                                                   "script is installed")});
        fz_drop_font(ctx, font);
    }

    // A reader's marks on the words, as MuPDF's annotation editor writes them (a highlight half
    // opaque, an underline, a squiggly line, a strike-out), are the marked glyphs' background and
    // lines, and their appearances are not drawn; the words around them, and a drawn annotation
    // of another kind (a square), stay as they are.
    void textMarkupsMarkTheirWords()
    {
        fz_context* ctx = m_context.get();
        QByteArray content;
        for (int row = 0; row < 4; ++row) {
            const QByteArray y = QByteArray::number(700 - 40 * row);
            content += "BT /F1 10 Tf 72 " + y + " Td (Before ) Tj (marked words) Tj ( after) Tj ET\n";
        }
        const QByteArray pdf = PageModels::onePagePdf(content);
        fz_stream* stream = nullptr;
        pdf_document* doc = nullptr;
        fz_page* page = nullptr;
        fz_display_list* list = nullptr;
        fz_device* device = nullptr;
        const enum pdf_annot_type kinds[] = {PDF_ANNOT_HIGHLIGHT, PDF_ANNOT_UNDERLINE, PDF_ANNOT_SQUIGGLY, PDF_ANNOT_STRIKE_OUT};
        const float colors[][3] = {{1, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
        const bool made = qpmupdf::fzRun(ctx, [&] {
            stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(pdf.constData()), pdf.size());
            doc = pdf_open_document_with_stream(ctx, stream);
            page = fz_load_page(ctx, &doc->super, 0);
            pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
            for (int row = 0; row < 4; ++row) {
                pdf_annot* annot = pdf_create_annot(ctx, pdfPage, kinds[row]);
                const float top = 142 + 40 * row - 10;
                // Helvetica sets "marked words" from 104.2 to 167.0 points.
                pdf_add_annot_quad_point(ctx, annot, fz_quad_from_rect(fz_make_rect(104, top, 167.5f, top + 13)));
                pdf_set_annot_color(ctx, annot, 3, colors[row]);
                if (row == 0)
                    pdf_set_annot_opacity(ctx, annot, 0.5f);
                pdf_drop_annot(ctx, annot);
            }
            pdf_annot* square = pdf_create_annot(ctx, pdfPage, PDF_ANNOT_SQUARE);
            pdf_set_annot_rect(ctx, square, fz_make_rect(400, 400, 500, 500));
            pdf_drop_annot(ctx, square);
            pdf_update_page(ctx, pdfPage);
            list = fz_new_display_list(ctx, fz_bound_page(ctx, page));
            device = fz_new_list_device(ctx, list);
            runPageWithoutMarkups(ctx, page, device, nullptr);
            fz_close_device(ctx, device);
        });
        fz_drop_device(ctx, device);
        QVERIFY(made);
        Looks looks(ctx);
        QVector<TextLine> lines;
        PageGraphics graphics;
        PageReader reader(ctx, looks);
        QVERIFY(reader.read(list, fz_make_rect(0, 0, 595, 842), nullptr, &lines, &graphics));
        const QVector<TextMarkup> markups = textMarkups(ctx, page);
        QCOMPARE(markups.size(), 4);
        markGlyphs(lines, markups);
        fz_drop_display_list(ctx, list);
        fz_drop_page(ctx, page);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);

        QCOMPARE(lines.size(), 4);
        const auto marked = [&](int row, auto mark) {
            QString text;
            for (const Glyph& glyph : lines[row].glyphs)
                text += mark(glyph) ? QString::fromUcs4(&glyph.c, 1) : QStringLiteral("_");
            return text;
        };
        QCOMPARE(lines[0].text(), QStringLiteral("Before marked words after"));
        QCOMPARE(marked(0, [](const Glyph& g) { return g.background == 0xFFFF80; }), QStringLiteral("_______marked words______"));
        QCOMPARE(marked(1, [](const Glyph& g) { return g.underline == Underline::Single && g.underlineColor == 0x0000FF; }),
                 QStringLiteral("_______marked words______"));
        QCOMPARE(marked(2, [](const Glyph& g) { return g.underline == Underline::Wavy && g.underlineColor == 0xFF0000; }),
                 QStringLiteral("_______marked words______"));
        QCOMPARE(marked(3, [](const Glyph& g) { return g.strikeColor == 0xFF0000; }), QStringLiteral("_______marked words______"));
        int squares = 0;
        for (const Shape& shape : graphics.shapes) {
            QVERIFY2(shape.box.y0 > 300, "a markup's appearance was drawn");
            squares += shape.box.x0 > 390 && shape.box.x1 < 510 ? 1 : 0;
        }
        QVERIFY(squares > 0);
    }
};

QTEST_GUILESS_MAIN(Pdf2WordReadStageTest)
#include "test_pdf2wordreadstage.moc"
