/*
 * Builds the hard PDFs of the PDF-to-Word tests and reads scanned pages back with tesseract. One
 * group assembles PDFs from object lists through PdfLibraryFixtures::pdfFile and the stream
 * helper: heavily compressed repeated text, broken or cut-short pictures, deeply nested forms,
 * Type 3 glyphs that draw themselves, an image with huge declared dimensions, pictures drawn as
 * many inline tiles, thousands of strokes and radial shadings. Another group works on files beside
 * the output path: writeTesseractScanPdf makes tesseract's picture-plus-text-layer PDF, and the
 * covered, garbled and glyphless writers rework that file through qpdf, fix-qdf, pdftoppm or
 * Ghostscript. writeUnmappedFontPdf and writeInfographicPdf go through Ghostscript and
 * LibreOffice.
 */
#include "tests/platform/pdf2word/HardPages.h"

#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/platform/pdf2word/RealDocuments.h"
#include "tests/platform/pdflibrary/PdfLibraryFixtures.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace HardPages {

namespace {

// A stream object whose /Length is content's size in bytes; dictionary entries such as /Filter
// come before it. With no dictionary the result starts "<<  /Length".
QByteArray stream(const QByteArray& content, const QByteArray& dictionary = QByteArray())
{
    return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// The tesseract command line, one thread: on a busy machine its threads mostly wait for one
// another. Standard output goes to *out.
bool runTesseract(const QStringList& arguments, QByteArray* out = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // OMP_THREAD_LIMIT is read by tesseract's OpenMP runtime; the rest of the environment is
    // passed on unchanged.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("tesseract"), arguments);
    // Waits up to 600000 ms, ten minutes; a failed start or a timeout returns false before any
    // output is read.
    if (!process.waitForFinished(600000))
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    // Output is stored even for a failed run, but only a normal exit with code 0 counts as
    // success.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A folder beside path for the work files of making it.
QString workFolder(const QString& path, const QString& what)
{
    // For /out/scan.pdf and "pages" the folder is /out/scan-pages. Removing it first keeps files
    // from an earlier run from being taken as this run's pages.
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + what;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// The pictures pdftoppm drew into folder, in page order.
QStringList drawnPages(const QString& folder)
{
    QStringList pages;
    // Only PNG and PGM files count, the kinds pdftoppm writes with -png and with -gray; other
    // files in the folder, such as a page list, are skipped.
    for (const QString& entry : TestFiles::entries(folder)) {
        if (entry.endsWith(QLatin1String(".png")) || entry.endsWith(QLatin1String(".pgm")))
            pages << folder + QLatin1Char('/') + entry;
    }
    return pages;
}

// A PostScript string of Latin-1 bytes, each written as an octal escape.
QString psBytes(const QByteArray& bytes)
{
    // Every byte, printable or not, becomes a three-digit octal escape, so the string stays ASCII
    // and needs no other escaping: byte 200 gives \310, byte 65 gives \101.
    QString text = QStringLiteral("(");
    for (const char byte : bytes)
        text += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return text + QLatin1Char(')');
}

bool ghostscript(const QString& path, const QString& postScript)
{
    const QFileInfo info(path);
    // The PostScript source is kept beside path, with path's base name and a .ps suffix.
    const QString source = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".ps");
    if (!TestFiles::writeFile(source, postScript.toLatin1()))
        return false;
    // -dSAFER restricts the PostScript's file access, and pdfwrite turns the program into a PDF at
    // path. gs's exit status is not used; a non-empty output file counts as success.
    TestFiles::run(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source},
                   nullptr, nullptr, 600000);
    return QFileInfo(path).size() > 0;
}

} // namespace

bool tesseract(const QStringList& arguments, QByteArray* out)
{
    // Public entry to the same runner, so tests read text with the same one-thread environment and
    // ten-minute limit.
    return runTesseract(arguments, out);
}

bool writeCoveredTextPdf(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Zero margins make the device rectangle the whole page, so the scan drawn at QRect(0, 0,
    // width, height) covers all of it.
    writer.setPageMargins(QMarginsF());
    writer.setResolution(300);
    // The lines at 300 dpi, 12 points (50 pixels) high; the scan draws them the same at 100 dpi.
    auto drawLines = [&lines](QPainter& painter) {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(50);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // x 300 pixels is one inch; baselines start at 400 pixels and step by 90 pixels, 21.6
        // points.
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(300, 400 + i * 90), lines[i]);
    };
    // A third of the page's pixel size, about 100 dpi; scaling the painter by a third lets
    // drawLines keep its 300 dpi coordinates, so the picture's words land over the real ones.
    QImage scan(writer.width() / 3, writer.height() / 3, QImage::Format_RGB32);
    scan.fill(Qt::white);
    {
        QPainter painter(&scan);
        painter.scale(1.0 / 3, 1.0 / 3);
        drawLines(painter);
    }
    // The real text is drawn first and the opaque scan over the whole page after it, so the text
    // can still be extracted but lies hidden under a picture of itself.
    QPainter painter(&writer);
    drawLines(painter);
    painter.drawImage(QRect(0, 0, writer.width(), writer.height()), scan);
    painter.end();
    return QFileInfo(path).size() > 0;
}

bool writeUnmappedFontPdf(const QString& path, const QStringList& lines)
{
    // The codes 132 to 226 stand for the characters 32 to 126; their glyph names ("ZFb") say
    // nothing of them, and there is no ToUnicode map.
    QString ps = QStringLiteral(
        "%!PS\n"
        "/Src /Times-Roman findfont 1000 scalefont def\n"
        "/Enc 256 array def 0 1 255 { Enc exch /.notdef put } for\n"
        "132 1 226 { /i exch def /s 3 string def s 0 (Z) putinterval s 1 i 26 idiv 65 add put "
        "s 2 i 26 mod 97 add put Enc i s cvn put } for\n"
        "/T3 << /FontType 3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 -250 1000 900] /Encoding Enc\n"
        "  /BuildChar { exch pop 100 sub Src setfont ( ) dup 0 4 -1 roll put\n"
        "    dup stringwidth pop 0 -50 -250 1000 900 setcachedevice 0 0 moveto false charpath fill } >> def\n"
        "/T3f T3 definefont pop\n"
        "/T3f findfont 11 scalefont setfont\n");
    // In the PostScript above, code i gets the name Z plus letter 65 + i / 26 and letter 97 + i
    // mod 26: code 200 is /ZHs and stands for character 100, d. BuildChar drops the font,
    // subtracts 100 from the code and fills that character's Times-Roman outline at its own width.
    // Lines start at y 760, 15 points apart.
    int y = 760;
    for (const QString& line : lines) {
        QByteArray codes;
        for (const QChar c : line)
            codes += char(uchar((c.unicode() >= 32 && c.unicode() <= 126 ? c.unicode() : '?') + 100));
        ps += QStringLiteral("72 %1 moveto %2 show\n").arg(y).arg(psBytes(codes));
        y -= 15;
        // After 46 lines y reaches 70, below the 72-point margin, and a new page begins; the font
        // is set again for it.
        if (y < 72) {
            ps += QStringLiteral("showpage /T3f findfont 11 scalefont setfont\n");
            y = 760;
        }
    }
    ps += QStringLiteral("showpage\n");
    return ghostscript(path, ps);
}

QByteArray repeatedTextPdf(const QString& text, int times)
{
    // One line of Helvetica text; the content stream repeats it times times at the same spot.
    const QByteArray show = "BT /F1 12 Tf 72 720 Td (" + text.toLatin1() + ") Tj ET\n";
    // qCompress puts four bytes holding the uncompressed size before the zlib data; mid(4) leaves
    // the stream FlateDecode reads. A large times gives a short stored stream that decodes to far
    // more.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        stream(qCompress(show.repeated(times), 9).mid(4), "/Filter /FlateDecode"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

QByteArray brokenPicturePdf()
{
    // Sixteen copies of a three-byte sample, 48 bytes: the size of a 4 x 4 RGB picture at 8 bits.
    QByteArray pixels;
    for (int i = 0; i < 16; ++i)
        pixels += QByteArray::fromHex("c81e1e");
    // Both pictures share this dictionary and the same 48 bytes; Im0 declares /Width 0 and Im1
    // /Width 4, so only Im1's size agrees with its data. Text is drawn above and below the two
    // pictures.
    const QByteArray picture = "/Type /XObject /Subtype /Image /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> "
        "/XObject << /Im0 6 0 R /Im1 7 0 R >> >> /Contents 4 0 R >>",
        stream("BT /F1 12 Tf 72 720 Td (Words before the pictures) Tj ET\n"
               "q 100 0 0 50 72 600 cm /Im0 Do Q\nq 100 0 0 50 72 500 cm /Im1 Do Q\n"
               "BT /F1 12 Tf 72 450 Td (Words after the pictures) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream(pixels, picture + " /Width 0"),
        stream(pixels, picture + " /Width 4"),
    };
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

QByteArray finePicturesPdf(int side)
{
    // A side x side picture filled with a diagonal gradient, saved as JPEG at quality 90; a failed
    // save returns an empty array.
    QImage photo(side, side, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, side, side);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !photo.save(&buffer, "JPEG", 90))
        return QByteArray();
    // 0xFF 0xDA is the JPEG start-of-scan marker, so header keeps the markers before it but no
    // coded pixels; Im1 declares side x side while its stream ends before any image data.
    const QByteArray header = jpeg.left(jpeg.indexOf("\xFF\xDA")); // up to the start of scan
    const QByteArray picture = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height "
                               + QByteArray::number(side) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode";
    // Im0 is drawn 72 points square and Im1 144 points square, both with the same side x side
    // declaration.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> "
        "/XObject << /Im0 6 0 R /Im1 7 0 R >> >> /Contents 4 0 R >>",
        stream("BT /F1 12 Tf 72 760 Td (Words before the photo) Tj ET\n"
               "q 72 0 0 72 72 650 cm /Im0 Do Q\n"
               "BT /F1 12 Tf 72 600 Td (Words between the pictures) Tj ET\n"
               "q 144 0 0 144 72 420 cm /Im1 Do Q\n"
               "BT /F1 12 Tf 72 370 Td (Words after the pictures) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream(jpeg, picture),
        stream(header, picture),
    };
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

QByteArray nestedFormsPdf(int depth)
{
    // Objects 1 to 7 are fixed; the first page draws form X, object 8, the first link of the chain
    // built below.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> /XObject << /X 8 0 R >> >> "
        "/Contents 4 0 R >>",
        stream("BT /F1 14 Tf 72 740 Td (The first page) Tj ET /X Do"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 7 0 R >>",
        stream("BT /F1 14 Tf 72 740 Td (The second page) Tj ET"),
    };
    // Ten columns of 64 lines of 4 points.
    for (int level = 0; level < depth; ++level) {
        // Level l goes to column l / 64 mod 10 and row l mod 64: level 70 sits at x 96, y 640.
        // From level 640 the columns start over at x 40.
        QByteArray content = "BT /F1 4 Tf " + QByteArray::number(40 + level / 64 % 10 * 56) + ' '
                             + QByteArray::number(700 - level % 64 * 10) + " Td (Level " + QByteArray::number(level) + ") Tj ET";
        QByteArray resources = "/Font << /F1 5 0 R >>";
        // Each level but the last draws the next one, appended right after it: before the append
        // this form will be object size + 1, so the next is size + 2.
        if (level + 1 < depth) {
            content += " /X Do";
            resources += " /XObject << /X " + QByteArray::number(objects.size() + 2) + " 0 R >>";
        }
        objects << stream(content, "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>");
    }
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

QByteArray type3CyclePdf(bool throughPage)
{
    // Object own: a Type 3 font whose glyph (object own + 1) draws a glyph of the font named T in
    // its resources, object other; without resources of its own (other 0) the page's T, itself.
    const auto type3 = [](int own, int other) {
        return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a "
               + QByteArray::number(own + 1) + " 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 "
                                               "/LastChar 97 /Widths [1000]"
               + (other > 0 ? " /Resources << /Font << /T " + QByteArray::number(other) + " 0 R >> >>" : QByteArray()) + " >>";
    };
    // Object 8 is font T, which the first page uses to show a; the glyph a, object 9, fills a
    // square and shows a in font T at 1000 points.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R /T 8 0 R >> >> /Contents 4 0 R >>",
        stream("BT /F1 14 Tf 72 740 Td (The first page) Tj ET BT /T 24 Tf 72 600 Td (a) Tj ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 7 0 R >>",
        stream("BT /F1 14 Tf 72 740 Td (The second page) Tj ET"),
        type3(8, throughPage ? 0 : 10),
        stream("1000 0 d0 0 0 500 500 re f BT /T 1000 Tf 0 0 Td (a) Tj ET"),
    };
    // Objects 10 and 11 exist only for the cycle between two fonts; glyph 11 fills a smaller
    // square before showing a in its T, object 8.
    if (!throughPage)
        objects << type3(10, 8) << stream("1000 0 d0 100 100 300 300 re f BT /T 1000 Tf 0 0 Td (a) Tj ET");
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

QByteArray hugePicturePdf()
{
    const QByteArray font = "/Font << /F1 6 0 R >>";
    // Three pages with one line each; only the second page's resources hold the image, drawn 400
    // points square.
    const auto page = [&](int contents, const QByteArray& more) {
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << " + font + more + " >> /Contents "
               + QByteArray::number(contents) + " 0 R >>";
    };
    const auto line = [](int number) { return "BT /F1 12 Tf 72 700 Td (Words of page " + QByteArray::number(number) + ") Tj ET\n"; };
    // 3000 bytes of one value, compressed, with qCompress's four-byte size prefix dropped.
    const QByteArray pixels = qCompress(QByteArray(3000, '\x80'), 9).mid(4);
    // The image declares 60000 x 60000 RGB samples at 8 bits, 10.8 billion bytes, and a Length of
    // 2^30, while its stream holds only the compressed 3000 bytes.
    return PdfLibraryFixtures::pdfFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>", page(7, QByteArray()),
         page(8, " /XObject << /Im1 10 0 R >>"), page(9, QByteArray()), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
         stream(line(1)), stream(line(2) + "q 400 0 0 400 100 200 cm /Im1 Do Q"), stream(line(3)),
         "<< /Type /XObject /Subtype /Image /Width 60000 /Height 60000 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
         "/FlateDecode /Length 1073741824 >>\nstream\n"
             + pixels + "\nendstream"},
        1);
}

QByteArray tiledPicturePdf(int tiles, double side)
{
    // Each tile 4 x 4 pixels of a gradient across the whole picture, drawn side x side points large.
    QByteArray content = "BT /F1 12 Tf 72 740 Td (A picture drawn in tiles) Tj ET\n";
    // across and down run over the whole picture, not per tile, from 0 up to below 255: with 2
    // tiles, column 1 pixel 3 gives 7 * 255 / 8 = 223. The third sample is 160 everywhere.
    const int pixels = 4;
    for (int row = 0; row < tiles; ++row) {
        for (int column = 0; column < tiles; ++column) {
            QByteArray samples;
            for (int y = 0; y < pixels; ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const int across = (column * pixels + x) * 255 / (tiles * pixels);
                    const int down = (row * pixels + y) * 255 / (tiles * pixels);
                    samples += char(across) + QByteArray(1, char(down)) + QByteArray(1, char(160));
                }
            }
            // Tile (row, column) is scaled to side points, placed from x 40 and down from y 700
            // with row 0 at the top. Each is an inline image with hexadecimal samples ended by >,
            // so all tiles x tiles images sit in one content stream.
            content += "q " + QByteArray::number(side, 'f', 4) + " 0 0 " + QByteArray::number(side, 'f', 4) + " "
                       + QByteArray::number(40 + column * side, 'f', 4) + " " + QByteArray::number(700 - (row + 1) * side, 'f', 4)
                       + " cm BI /W 4 /H 4 /CS /RGB /BPC 8 /F /AHx ID\n" + samples.toHex() + ">\nEI Q\n";
        }
    }
    // The content is Flate-compressed after dropping qCompress's four-byte size prefix.
    const QByteArray packed = qCompress(content, 9).mid(4);
    return PdfLibraryFixtures::pdfFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
         stream(packed, "/Filter /FlateDecode"), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        1);
}

QByteArray denseChartPdf(int strokes)
{
    // Strokes of one colour each, from a point in the plot up to 20 points right and up, drawn
    // from a fixed sequence.
    quint32 state = 7;
    // next keeps the top 24 bits of a 32-bit linear congruential state and divides by 2^24, giving
    // values in [0, 1); the fixed start makes every run draw the same chart.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    // Two black lines of width 1: up the left side at x 100 from y 200 to 650, and along y 650
    // from x 550 back to 100.
    QByteArray content = "BT /F1 12 Tf 72 740 Td (A chart of many strokes) Tj ET\n0 G 1 w 100 200 m 100 650 l 550 650 m 100 650 l S\n";
    for (int i = 0; i < strokes; ++i) {
        // Each stroke starts inside the 450-point square, takes three values for its RGB colour
        // and two for an end up to 20 points right and up, stroked 0.3 points wide.
        const double x = 100 + 450 * next();
        const double y = 200 + 450 * next();
        content += QByteArray::number(next(), 'f', 2) + " " + QByteArray::number(next(), 'f', 2) + " "
                   + QByteArray::number(next(), 'f', 2) + " RG 0.3 w " + QByteArray::number(x, 'f', 2) + " "
                   + QByteArray::number(y, 'f', 2) + " m " + QByteArray::number(x + 20 * next(), 'f', 2) + " "
                   + QByteArray::number(y + 20 * next(), 'f', 2) + " l S\n";
    }
    return PdfLibraryFixtures::pdfFile(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
         stream(qCompress(content, 9).mid(4), "/Filter /FlateDecode"), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        1);
}

QByteArray shadedPanelsPdf()
{
    // A panel: a white box with a band at its top holding its label, a radial gradient clipped
    // below the band.
    const auto n = [](int value) { return QByteArray::number(value); };
    // A panel, in order: white box, shading clipped to a rectangle inset one point from the
    // panel's bottom up to the band line, outline, the line across at y + band, and the label 11
    // points above it. Height 350 with band 318 leaves a 32-point label band.
    const auto panel = [&n](int x, int y, int width, int height, int band, int shading, const QByteArray& label) {
        return "1 g\n" + n(x) + " " + n(y) + " " + n(width) + " " + n(height) + " re f\nq\n" + n(x + 1) + " " + n(y + 1) + " "
               + n(width - 2) + " " + n(band - 2) + " re W n\n/Sh" + n(shading) + " sh\nQ\n0 G 0.5 w\n" + n(x) + " " + n(y) + " "
               + n(width) + " " + n(height) + " re S\n" + n(x) + " " + n(y + band) + " m " + n(x + width) + " " + n(y + band)
               + " l S\n0 g\nBT\n/F1 9 Tf\n" + n(x + 5) + " " + n(y + band + 11) + " Td\n(" + label + ") Tj\nET\n";
    };
    const auto text = [](int size, int x, int y, const QByteArray& line) {
        return "BT\n/F1 " + QByteArray::number(size) + " Tf\n" + QByteArray::number(x) + " " + QByteArray::number(y) + " Td\n(" + line
               + ") Tj\nET\n";
    };
    // Five pages: the first three with four panels each, the last two with eight.
    const QList<QByteArray> titles = {"Shaded circles in five colours - four ways two circles can meet",
                                      "Shaded circles in five colours - one of the radii is zero",
                                      "Shaded circles - how far the shading runs (same circles, focus off the middle)",
                                      "Shading runs: plain circles (left) against a point outside them (right)",
                                      "Shading runs: plain circles (left) against a small circle outside (right)"};
    const QList<QList<QByteArray>> labels = {
        {"One circle inside the other (shared middle)", "Circles apart", "Overlapping: focus inside", "Overlapping: both middles outside"},
        {"Zero radius in the middle (one point)", "Zero radius inside, off the middle", "Zero radius on the rim",
         "Zero radius outside (apart)"},
        {"Runs [true  true ] - shades both ways", "Runs [true  false] - shades inwards", "Runs [false true ] - shades outwards",
         "Runs [false false] - the cone alone"}};
    const QList<QByteArray> extends = {"[true  true ]", "[true  false]", "[false true ]", "[false false]"};
    // Each shading's circles (x0 y0 r0 x1 y1 r1) and Extend.
    const QList<QByteArray> shadings = {
        "155 637 15 155 637 115] /Extend [true true", "375 637 40 505 637 40] /Extend [true true",
        "125 237 50 185 237 95] /Extend [true true", "395 237 65 475 237 65] /Extend [true true",
        "155 637 0 155 637 110] /Extend [true true", "400 637 0 440 637 100] /Extend [true true",
        "265 237 0 155 237 110] /Extend [true true", "540 237 0 440 237 80] /Extend [true true",
        "125 637 20 155 637 90] /Extend [true true", "410 637 20 440 637 90] /Extend [true false",
        "125 237 20 155 237 90] /Extend [false true", "410 237 20 440 237 90] /Extend [false false",
        "133 689 15 153 689 70] /Extend [true true", "133 489 15 153 489 70] /Extend [true false",
        "133 289 15 153 289 70] /Extend [false true", "133 89 15 153 89 70] /Extend [false false",
        "521 689 0 431 689 60] /Extend [true true", "521 489 0 431 489 60] /Extend [true false",
        "521 289 0 431 289 60] /Extend [false true", "521 89 0 431 89 60] /Extend [false false",
        "511 689 25 431 689 60] /Extend [true true", "511 489 25 431 489 60] /Extend [true false",
        "511 289 25 431 289 60] /Extend [false true", "511 89 25 431 89 60] /Extend [false false"};
    // Object 2, the page tree, stays empty until the page numbers are known; object 3 is the
    // colour function every shading uses, stitching four ramps at 0.25, 0.5 and 0.75; object 4 is
    // the font.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 1 0] "
                                 "/N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 1 0] /N 1 >> << /FunctionType 2 "
                                 "/Domain [0 1] /C0 [0 1 0] /C1 [0 1 1] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0 1 1] /C1 "
                                 "[0 0 1] /N 1 >>] /Bounds [0.25 0.5 0.75] /Encode [0 1 0 1 0 1 0 1] >>",
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (int page = 0; page < titles.size(); ++page) {
        QByteArray content = text(11, 20, 825, titles[page]);
        QList<int> used; // the shadings the page draws, by their index
        if (page < 3) {
            // Four panels: two above, two below.
            const int at[4][2] = {{30, 462}, {315, 462}, {30, 62}, {315, 62}};
            for (int k = 0; k < 4; ++k) {
                // Pages 0 to 2 use shadings 4 * page to 4 * page + 3, one per panel: page 1 uses 4
                // to 7.
                used << 4 * page + k;
                content += panel(at[k][0], at[k][1], 250, 350, 318, used.last(), labels[page][k]);
            }
        } else {
            // Eight panels in two columns: the normal circles, and those whose focal point lies
            // outside (the last page's are the first one's second column moved inwards).
            content += text(9, 25, 800, "Plain: focus inside, radii 15 and 70")
                       + text(9, 303, 800, page == 3 ? "Point outside: 90 apart, radius 60" : "Small circle outside: 80 apart, overlapping");
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 2; ++column) {
                    // Column 0 takes shadings 12 to 15 on both last pages; column 1 takes 16 to 19
                    // on page 3 and 20 to 23 on page 4. Row r is labelled with extends[r].
                    used << (column == 0 ? 12 + row : page == 3 ? 16 + row
                                                                : 20 + row);
                    content += panel(column ? 298 : 20, 610 - 200 * row, 267, 190, 158, used.last(),
                                     (column ? (page == 3 ? "Point outside " : "Circle outside ") : "Plain ") + extends[row]);
                }
            }
        }
        QByteArray resources;
        for (int k : used) {
            // Each shading entry leaves its brackets open, so this line closes both: /Coords [155
            // 637 15 155 637 115] /Extend [true true]. Only shadings the page draws go into its
            // resources.
            resources += " /Sh" + n(k) + " << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [" + shadings[k]
                         + "] /Function 3 0 R >>";
        }
        // Pages follow everything listed so far, each with its content right after it: page 0 is
        // object 5 with content 6, page 1 object 7 with content 8.
        const int pageObject = objects.size() + 1;
        kids += " " + n(pageObject) + " 0 R";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + n(pageObject + 1)
                       + " 0 R /Resources << /Shading <<" + resources + " >> /Font << /F1 4 0 R >> >> >>"
                << stream(content);
    }
    // The page tree is written last, from the collected kids.
    objects[1] = "<< /Type /Pages /Kids [" + kids + " ] /Count " + n(titles.size()) + " >>";
    return PdfLibraryFixtures::pdfFile(objects, 1);
}

bool writeTesseractScanPdf(const QString& sourcePdf, const QString& path, int dpi)
{
    // pdftoppm writes one PNG per page at dpi into the emptied folder, each name starting with
    // page.
    const QString folder = workFolder(path, QStringLiteral("pages"));
    TestFiles::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), sourcePdf,
                                                folder + QStringLiteral("/page")});
    const QStringList pages = drawnPages(folder);
    // tesseract takes a text file listing one picture per line as a multi-page input and makes one
    // PDF page from each.
    const QString list = folder + QStringLiteral("/pages.txt");
    if (pages.isEmpty() || !TestFiles::writeFile(list, pages.join(QLatin1Char('\n')).toUtf8() + '\n'))
        return false;
    // tesseract adds the .pdf suffix to base itself, so path must end in .pdf for the size check
    // to find the file.
    const QString base = QFileInfo(path).absolutePath() + QLatin1Char('/') + QFileInfo(path).completeBaseName();
    return runTesseract({list, base, QStringLiteral("-l"), QStringLiteral("eng"), QStringLiteral("pdf")})
           && QFileInfo(path).size() > 0;
}

bool writeCoveredLayerPdf(const QString& tesseractPdf, const QString& path)
{
    const QString folder = workFolder(path, QStringLiteral("qdf"));
    const QString qdf = folder + QStringLiteral("/plain.pdf");
    // qpdf --qdf with object streams disabled writes every object separate and uncompressed, so
    // page contents can be edited as text.
    TestFiles::run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), tesseractPdf, qdf});
    QByteArray pdf = TestFiles::readFile(qdf);
    // Each page draws its picture, then its text invisibly: the picture moves after the text,
    // and the text is drawn as any text is.
    static const QRegularExpression drawPicture(QStringLiteral("q [-0-9. ]+ cm /Im\\d+ Do Q\\n"));
    // Latin-1 maps each byte to one character and back, so offsets are byte offsets and the binary
    // parts return unchanged when written.
    QString text = QString::fromLatin1(pdf.constData(), pdf.size());
    QList<QRegularExpressionMatch> matches;
    // Matches are prepended so the last is handled first: each edit lies after every match still
    // waiting, and their offsets stay valid.
    for (QRegularExpressionMatchIterator it = drawPicture.globalMatch(text); it.hasNext();)
        matches.prepend(it.next());
    if (matches.isEmpty())
        return false;
    for (const QRegularExpressionMatch& match : matches) {
        text.remove(match.capturedStart(), match.capturedLength());
        // The picture's drawing moves to just before its content stream's endstream, after the
        // text layer.
        const int end = text.indexOf(QLatin1String("endstream"), match.capturedStart());
        if (end < 0)
            return false;
        text.insert(end, match.captured(0));
    }
    // Every 3 Tr in the file becomes 0 Tr, so the once-invisible text is filled as usual, under
    // the picture now drawn after it.
    text.replace(QLatin1String("3 Tr"), QLatin1String("0 Tr"));
    const QString edited = folder + QStringLiteral("/edited.pdf");
    QByteArray fixed;
    // The moves change stream lengths and object offsets; fix-qdf recomputes them and prints the
    // result, which qpdf then rewrites in its usual form.
    if (!TestFiles::writeFile(edited, text.toLatin1())
        || TestFiles::run(QStringLiteral("fix-qdf"), {edited}, &fixed) != 0
        || !TestFiles::writeFile(folder + QStringLiteral("/fixed.pdf"), fixed))
        return false;
    TestFiles::run(QStringLiteral("qpdf"), {folder + QStringLiteral("/fixed.pdf"), path});
    return QFileInfo(path).size() > 0;
}

bool writeGarbledLayerPdf(const QString& tesseractPdf, const QString& path)
{
    const QString folder = workFolder(path, QStringLiteral("qdf"));
    const QString qdf = folder + QStringLiteral("/plain.pdf");
    TestFiles::run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), tesseractPdf, qdf});
    const QByteArray pdf = TestFiles::readFile(qdf);
    const QString text = QString::fromLatin1(pdf.constData(), pdf.size());
    // The layer shows its words as strings of four-digit character codes ("[ <00540068> ] TJ").
    static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]{4,})> \\] TJ"));
    QString garbled;
    int from = 0;
    for (QRegularExpressionMatchIterator it = shown.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        garbled += text.mid(from, match.capturedStart(1) - from);
        const QString codes = match.captured(1);
        // Each four-digit code is read as a character and rotated by 13 within A-Z or a-z; other
        // codes stay: <00540068> (Th) becomes <00470075> (Gu). Every code keeps four hex digits,
        // so no stream changes length.
        for (int i = 0; i + 4 <= codes.size(); i += 4) {
            ushort c = codes.mid(i, 4).toUShort(nullptr, 16);
            if (c >= 'a' && c <= 'z')
                c = 'a' + (c - 'a' + 13) % 26;
            else if (c >= 'A' && c <= 'Z')
                c = 'A' + (c - 'A' + 13) % 26;
            garbled += QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0'));
        }
        from = match.capturedEnd(1);
    }
    garbled += text.mid(from);
    // An unchanged file means no letter was rotated, which counts as failure.
    if (garbled == text)
        return false;
    const QString edited = folder + QStringLiteral("/garbled.pdf");
    if (!TestFiles::writeFile(edited, garbled.toLatin1()))
        return false;
    // qpdf rewrites the edited qdf file into the output path.
    TestFiles::run(QStringLiteral("qpdf"), {edited, path});
    return QFileInfo(path).size() > 0;
}

bool writeGlyphlessLayerPdf(const QString& tesseractPdf, const QString& path)
{
    const QString folder = workFolder(path, QStringLiteral("pages"));
    // The tesseract PDF is drawn at 100 dpi in gray, one PGM picture per page.
    TestFiles::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), tesseractPdf,
                                                folder + QStringLiteral("/scan")});
    const QStringList scans = drawnPages(folder);
    // The font's glyphs draw nothing; their names are Latin-1's.
    QString ps = QStringLiteral("%!PS\n/Blank << /FontType 3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 500 1000] "
                                "/Encoding ISOLatin1Encoding /BuildChar { pop pop 500 0 setcharwidth } >> definefont pop\n");
    // pdftotext's boxes for the tesseract layer's words say where each blank word goes; scans and
    // pages are paired by index, and a page without a scan fails.
    const QVector<DocumentPdfs::PlacedPage> pages = DocumentPdfs::placedWords(tesseractPdf);
    for (int index = 0; index < pages.size(); ++index) {
        const QImage scan(scans.value(index));
        if (scan.isNull())
            return false;
        const QImage gray = scan.convertToFormat(QImage::Format_Grayscale8);
        const double width = pages[index].size.width();
        const double height = pages[index].size.height();
        // The page takes the PDF page's size in points, the unit square is scaled up to it, and
        // the negative height in ImageMatrix makes the first row of samples the top one.
        ps += QStringLiteral("<< /PageSize [%1 %2] >> setpagedevice\ngsave %1 %2 scale /DeviceGray setcolorspace\n"
                             "<< /ImageType 1 /Width %3 /Height %4 /BitsPerComponent 8 /Decode [0 1] "
                             "/ImageMatrix [%3 0 0 -%4 0 %4] /DataSource currentfile /ASCIIHexDecode filter >> image\n")
                  .arg(width)
                  .arg(height)
                  .arg(gray.width())
                  .arg(gray.height());
        // Grayscale8 holds one byte per pixel, so each scan line becomes 2 * width hex digits.
        for (int y = 0; y < gray.height(); ++y)
            ps += QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width()).toHex())
                  + QLatin1Char('\n');
        ps += QStringLiteral(">\ngrestore\n");
        for (const DocumentPdfs::PlacedWord& word : pages[index].words) {
            const QRectF& box = word.box;
            // The size is 0.8 of the box height, and the glyph advance of 500 in a 1000-unit em is
            // stretched to fill the box: 3 letters in 30 points give stretch 30 / 1.5 = 20, so
            // each glyph advances 10 points. The max keeps an empty word from dividing by zero.
            const double size = 0.8 * box.height();
            const double stretch = box.width() / std::max(1.0, 0.5 * word.text.size());
            // The baseline sits a fifth of the box height above its bottom, flipped from
            // pdftotext's top origin: page height 842, box bottom 100 and height 10 give y 744.
            ps += QStringLiteral("/Blank findfont [%1 0 0 %2 0 0] makefont setfont %3 %4 moveto %5 show\n")
                      .arg(stretch)
                      .arg(size)
                      .arg(box.left())
                      .arg(height - box.bottom() + 0.2 * box.height())
                      .arg(psBytes(word.text.toLatin1()));
        }
        ps += QStringLiteral("showpage\n");
    }
    // No pages read from the tesseract PDF means failure without running Ghostscript.
    return !pages.isEmpty() && ghostscript(path, ps);
}

bool writeInfographicPdf(const QString& path, int seed)
{
    // The seed is spread by a multiplicative hash and then drives a linear congruential generator;
    // next(bound) gives 0 to bound - 1, and color a six-digit hex colour. The same seed always
    // gives the same page.
    quint32 state = quint32(seed) * 2654435761u + 7u;
    auto next = [&state](int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    };
    auto color = [&] { return QStringLiteral("#%1").arg(next(0x1000000), 6, 16, QLatin1Char('0')); };
    // A 44 x 70 cm page.
    const double pageWidth = 44;
    const double pageHeight = 70;
    // Gradients of every kind, opaque and fading.
    const QStringList kinds = {QStringLiteral("linear"), QStringLiteral("axial"), QStringLiteral("radial"),
                               QStringLiteral("ellipsoid"), QStringLiteral("square"), QStringLiteral("rectangular")};
    QString gradients;
    QString styles;
    // For kind i: gradient g<i> between two drawn colours at an angle from 0 to 3599, transparency
    // t<i> fading from 100% to 20%, and three styles: fade<i> with that fade, panel<i> outlined
    // and opaque, blob<i> at 50% opacity.
    for (int i = 0; i < kinds.size(); ++i) {
        gradients += QStringLiteral("<draw:gradient draw:name=\"g%1\" draw:style=\"%2\" draw:start-color=\"%3\" draw:end-color=\"%4\" "
                                    "draw:start-intensity=\"100%\" draw:end-intensity=\"100%\" draw:angle=\"%5\" draw:border=\"0%\" "
                                    "draw:cx=\"50%\" draw:cy=\"50%\"/>"
                                    "<draw:opacity draw:name=\"t%1\" draw:style=\"%2\" draw:start=\"100%\" draw:end=\"20%\" "
                                    "draw:angle=\"%5\" draw:border=\"0%\" draw:cx=\"50%\" draw:cy=\"50%\"/>")
                         .arg(i)
                         .arg(kinds[i], color(), color())
                         .arg(next(3600));
        styles += QStringLiteral("<style:style style:name=\"fade%1\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"none\" "
                                 "draw:fill=\"gradient\" draw:fill-gradient-name=\"g%1\" draw:opacity-name=\"t%1\" "
                                 "style:run-through=\"background\" style:wrap=\"run-through\"/></style:style>"
                                 "<style:style style:name=\"panel%1\" style:family=\"graphic\"><style:graphic-properties "
                                 "draw:stroke=\"solid\" svg:stroke-color=\"#333333\" draw:fill=\"gradient\" draw:fill-gradient-name=\"g%1\" "
                                 "style:run-through=\"background\" style:wrap=\"run-through\"/></style:style>"
                                 "<style:style style:name=\"blob%1\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"none\" "
                                 "draw:fill=\"gradient\" draw:fill-gradient-name=\"g%1\" draw:opacity=\"50%\" "
                                 "style:run-through=\"background\" style:wrap=\"run-through\"/></style:style>")
                      .arg(i);
    }
    // The foreground styles: dot, a 60% opaque fill with a shadow; line, a 0.05 cm stroke without
    // fill; label, no fill or stroke, for text.
    styles += QStringLiteral(
        "<style:style style:name=\"dot\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"none\" draw:fill=\"solid\" "
        "draw:fill-color=\"#2060c0\" draw:opacity=\"60%\" draw:shadow=\"visible\" draw:shadow-offset-x=\"0.05cm\" "
        "draw:shadow-offset-y=\"0.05cm\" draw:shadow-opacity=\"40%\" style:run-through=\"foreground\" style:wrap=\"run-through\"/></style:style>"
        "<style:style style:name=\"line\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"solid\" svg:stroke-width=\"0.05cm\" "
        "svg:stroke-color=\"#c03020\" draw:fill=\"none\" style:run-through=\"foreground\" style:wrap=\"run-through\"/></style:style>"
        "<style:style style:name=\"label\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"none\" draw:fill=\"none\" "
        "style:run-through=\"foreground\" style:wrap=\"run-through\"/></style:style>");
    // A rectangle anchored to page 1 at x, y in cm with three decimals; text, when given, becomes
    // its one paragraph.
    auto rect = [](double x, double y, double w, double h, const QString& style, const QString& text = QString()) {
        return QStringLiteral("<draw:rect text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"%1\" svg:x=\"%2cm\" "
                              "svg:y=\"%3cm\" svg:width=\"%4cm\" svg:height=\"%5cm\">%6</draw:rect>")
            .arg(style)
            .arg(x, 0, 'f', 3)
            .arg(y, 0, 'f', 3)
            .arg(w, 0, 'f', 3)
            .arg(h, 0, 'f', 3)
            .arg(text.isEmpty() ? QString() : QStringLiteral("<text:p>%1</text:p>").arg(text));
    };
    QString shapes;
    // Eight bands, each 70 / 8 = 8.75 cm tall, cover the page with fade0 to fade5 and then fade0
    // and fade1 again.
    for (int band = 0; band < 8; ++band)
        shapes += rect(0, band * pageHeight / 8, pageWidth, pageHeight / 8, QStringLiteral("fade%1").arg(band % 6));
    // Large half-transparent blobs over the backdrop, each over much of the page: drawing the page
    // at 300 dpi takes MuPDF minutes.
    for (int blob = 0; blob < 30; ++blob)
        shapes += QStringLiteral("<draw:ellipse text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"blob%1\" "
                                 "svg:x=\"%2cm\" svg:y=\"%3cm\" svg:width=\"%4cm\" svg:height=\"%5cm\"/>")
                      .arg(blob % 6)
                      .arg(next(2000) / 100.0 - 5, 0, 'f', 2)
                      .arg(next(5000) / 100.0 - 5, 0, 'f', 2)
                      .arg(20 + next(2000) / 100.0, 0, 'f', 2)
                      .arg(20 + next(2000) / 100.0, 0, 'f', 2);
    // Ten charts: a framed panel, a title, bars, a line of 300 points, 300 dots and axis numbers.
    const double chartWidth = 20;
    // Charts sit in two columns at x 1.5 and 22.5 cm and five rows 10.8 cm apart from y 14: the
    // last row spans 57.2 to 66.6 cm, above the source line at 67.2.
    const double chartHeight = 9.4;
    const int points = 300;
    for (int chart = 0; chart < 10; ++chart) {
        const double x = 1.5 + (chart % 2) * (chartWidth + 1);
        const double y = 14 + (chart / 2) * (chartHeight + 1.4);
        shapes += rect(x, y, chartWidth, chartHeight, QStringLiteral("panel%1").arg(chart % 6));
        shapes += rect(x + 0.5, y + 0.2, chartWidth - 1, 1, QStringLiteral("label"),
                       QStringLiteral("Chart %1: quarterly figures of region %1").arg(chart + 1));
        for (int bar = 0; bar < 24; ++bar) {
            const double height = 1 + next(500) / 100.0;
            shapes += rect(x + 1 + bar * (chartWidth - 2) / 24, y + chartHeight - 1 - height, (chartWidth - 2) / 24 * 0.7, height,
                           QStringLiteral("fade%1").arg((bar + chart) % 6));
        }
        QStringList line;
        // The 300 points span the viewBox's 18000 units across and 0 to 4999 up, which the
        // polyline maps onto 18 by 5 cm.
        for (int p = 0; p < points; ++p)
            line << QStringLiteral("%1,%2").arg(p * 18000 / points).arg(next(5000));
        shapes += QStringLiteral("<draw:polyline text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"line\" "
                                 "svg:x=\"%1cm\" svg:y=\"%2cm\" svg:width=\"18cm\" svg:height=\"5cm\" svg:viewBox=\"0 0 18000 5000\" "
                                 "draw:points=\"%3\"/>")
                      .arg(x + 1, 0, 'f', 3)
                      .arg(y + 2, 0, 'f', 3)
                      .arg(line.join(QLatin1Char(' ')));
        // Dots fall within 17.69 cm across and 4.99 cm down from the line's corner.
        for (int p = 0; p < points; ++p)
            shapes += QStringLiteral("<draw:ellipse text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"dot\" "
                                     "svg:x=\"%1cm\" svg:y=\"%2cm\" svg:width=\"0.25cm\" svg:height=\"0.25cm\"/>")
                          .arg(x + 1 + next(1770) / 100.0, 0, 'f', 3)
                          .arg(y + 2 + next(500) / 100.0, 0, 'f', 3);
        // Five axis labels, 0 to 100 in steps of 25, spaced (9.4 - 3) / 4 = 1.6 cm apart upwards.
        for (int tick = 0; tick < 5; ++tick)
            shapes += rect(x + 0.1, y + chartHeight - 1.5 - tick * (chartHeight - 3) / 4, 0.9, 0.6, QStringLiteral("label"),
                           QString::number(tick * 25));
    }
    // Prose above the charts, and a source line at the foot in a frame of its own.
    QString paragraphs;
    // The paragraphs come from RealDocuments::prose with seeds seed * 10 to seed * 10 + 2, the
    // source line from seed * 10 + 7, each escaped for XML.
    for (int p = 0; p < 3; ++p)
        paragraphs += QStringLiteral("<text:p text:style-name=\"Body\">%1</text:p>").arg(RealDocuments::prose(seed * 10 + p, 4).toHtmlEscaped());
    shapes += QStringLiteral("<draw:frame text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"label\" svg:x=\"1.5cm\" "
                             "svg:y=\"67.2cm\" svg:width=\"41cm\" svg:height=\"1.2cm\"><draw:text-box><text:p>%1</text:p></draw:text-box>"
                             "</draw:frame>")
                  .arg(RealDocuments::prose(seed * 10 + 7, 1).toHtmlEscaped());
    // A flat ODF text document in one XML file: %1 and %2 take the gradients and styles, %3 and %4
    // the page size, %5 the shapes before the title and %6 the paragraphs after it.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                       "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                       "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                       "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
                       "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
                       "<office:styles>%1<style:default-style style:family=\"paragraph\"><style:text-properties style:font-name=\"DejaVu Sans\" "
                       "fo:font-size=\"14pt\"/></style:default-style></office:styles>\n"
                       "<office:automatic-styles>%2"
                       "<style:style style:name=\"Title\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
                       "<style:text-properties fo:font-size=\"40pt\" fo:font-weight=\"bold\"/></style:style>"
                       "<style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-bottom=\"0.3cm\"/></style:style>"
                       "<style:page-layout style:name=\"Page\"><style:page-layout-properties fo:page-width=\"%3cm\" fo:page-height=\"%4cm\" "
                       "fo:margin-top=\"1.5cm\" fo:margin-bottom=\"1.5cm\" fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\"/></style:page-layout>"
                       "</office:automatic-styles>\n"
                       "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"Page\"/></office:master-styles>\n"
                       "<office:body><office:text>%5<text:p text:style-name=\"Title\">The Year in Figures</text:p>%6</office:text></office:body>"
                       "</office:document>\n")
            .arg(gradients, styles)
            .arg(pageWidth)
            .arg(pageHeight)
            .arg(shapes, paragraphs);
    const QFileInfo pdf(path);
    const QString source = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName() + QStringLiteral(".fodt");
    // The .fodt goes beside path and LibreOffice converts it into the same folder; success needs
    // the converted file's path to equal path's absolute path, so path must end in .pdf.
    return TestFiles::writeFile(source, document.toUtf8()) && DocumentPdfs::officeToPdf(source, pdf.absolutePath()) == pdf.absoluteFilePath();
}

QString tesseractText(const QString& pdf)
{
    // Each page is drawn at 300 dpi into an emptied folder beside the PDF, then read by tesseract
    // to standard output.
    const QString folder = workFolder(pdf, QStringLiteral("read"));
    TestFiles::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                                folder + QStringLiteral("/page")});
    QString text;
    for (const QString& page : drawnPages(folder)) {
        QByteArray out;
        // A page tesseract fails on adds nothing; each page it reads adds its text and a newline.
        if (runTesseract({page, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("eng")}, &out))
            text += QString::fromUtf8(out) + QLatin1Char('\n');
    }
    return text;
}

} // namespace HardPages
