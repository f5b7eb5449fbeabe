/*
 * Builds scanned-looking test pages and LibreOffice PDFs for the PDF-to-Word tests, and measures
 * what a conversion produced. Pages are painted by QPainter onto a white A4 image at 300 dpi and
 * may be speckled by addNoise. The page is then saved beside the target PDF and read by the
 * tesseract command line into a PDF, which writeGlyphlessFontLayerPdf can rewrite through qpdf so
 * its text layer shows in a font with empty glyphs. The two LibreOffice reports are written as
 * flat ODT and printed through DocumentPdfs::officeToPdf, and their figure rectangles are reported
 * in points, as figuresPage reports them. The remaining functions compare a rendered page, CJK
 * spacing, kept character pairs and DOCX picture sizes with what the tests expect.
 */
#include "tests/platform/pdf2word/ScanPages.h"

#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/platform/pdf2word/HardPages.h"
#include "tests/platform/pdf2word/RealDocuments.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ScanPages {

namespace {

// A4 at 300 dpi, and the page's margin.
const int kPageWidth = 2480;
const int kPageHeight = 3508;
// 250 pixels is 60 points, about 2.1 cm; drawn text keeps it on the left and right, and the first
// paragraph starts this far down.
const int kMargin = 250;

// Ten sentences that chineseParagraphs takes three at a time, wrapping round; its modulo uses the
// array's count of entries, so the array may change length.
const char* const kSentences[] = {
    "本公司董事会及全体董事保证本报告内容不存在任何虚假记载、误导性陈述或者重大遗漏，并对其内容的真实性、准确性和完整性承担个别及连带责任。",
    "公司主要从事大气污染防治设备的研发、设计、制造和销售，产品广泛应用于电力、钢铁、水泥和化工等行业。",
    "报告期内，公司实现营业收入三十五亿元，同比增长百分之十二；归属于公司股东的净利润一亿二千万元。",
    "公司坚持以市场为导向，加强技术创新，提升产品质量，积极开拓国内外市场，全年新签合同金额再创历史新高。",
    "在技术研发方面，公司全年投入研发经费一亿五千万元，新获得发明专利十二项、实用新型专利三十五项。",
    "低温脱硝催化剂和湿式电除尘器两项产品通过了省级新产品鉴定，并已在多个大型项目中投入使用。",
    "公司进一步完善质量管理体系，推行精益生产，产品一次交验合格率达到百分之九十九以上。",
    "新建的智能化生产车间已于九月正式投产，年产能提高百分之三十，交货周期缩短了两周。",
    "展望新的一年，公司将继续围绕主营业务，加大科技创新力度，加快数字化转型，不断提高核心竞争力。",
    "公司将努力为股东创造更好的回报，为改善生态环境作出新的贡献。",
};

// Converts 300-dpi pixels to points, 72 an inch, the unit of every returned figure rectangle: the
// margin of 250 pixels gives 60 points, the page width of 2480 gives 595.2.
double points(int pixels)
{
    return pixels * 72.0 / 300.0;
}

// Draws the paragraph from top in the page's width; returns the top of the next one.
int drawParagraph(QPainter& painter, const QString& text, int top, int flags = Qt::TextWordWrap | Qt::AlignJustify)
{
    // The area is as tall as a whole page whatever top is, so the box's height does not limit a
    // paragraph; the image's bottom does.
    const QRect area(kMargin, top, kPageWidth - 2 * kMargin, kPageHeight);
    QRect used;
    // used receives the rectangle the wrapped text actually covers, which gives the paragraph's
    // real bottom.
    painter.drawText(area, flags, text, &used);
    // 40 pixels, 9.6 points, separate one paragraph from the next.
    return used.bottom() + 40;
}

QImage blankPage()
{
    // RGB32, so that addNoise can read each scan line as QRgb values.
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

// A diagram of three labelled boxes in a row and a pump below them, joined by lines.
QRectF drawDiagram(QPainter& painter, int top)
{
    // The font and pen set here stay on the painter afterwards, which is why figuresPage resets
    // them before each paragraph.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    const QStringList labels = {QStringLiteral("Intake"), QStringLiteral("Basin"), QStringLiteral("Outlet")};
    painter.setPen(QPen(Qt::black, 6));
    for (int i = 0; i < labels.size(); ++i) {
        // Boxes 420 pixels wide stand 650 apart. From the second box on, a 230-pixel line
        // therefore reaches back from the box's left edge to the previous box's right edge, at
        // mid-height (top + 110).
        const QRect box(kMargin + 100 + i * 650, top, 420, 220);
        painter.setBrush(QColor(0xdd, 0xdd, 0xdd));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, labels[i]);
        if (i > 0)
            painter.drawLine(box.left() - 230, top + 110, box.left(), top + 110);
    }
    // Clearing the brush leaves the pump's ellipse unfilled, unlike the grey boxes.
    painter.setBrush(Qt::NoBrush);
    const QRect pump(kMargin + 850, top + 400, 320, 180);
    painter.drawEllipse(pump);
    painter.drawText(pump, Qt::AlignCenter, QStringLiteral("Pump"));
    // A vertical line at the pump's centre x runs from the boxes' bottom edge (top + 220) down to
    // the pump's top. The polyline runs from the pump's left side across to kMargin + 310, the
    // first box's centre, and then up to that box's bottom.
    painter.drawLine(pump.center().x(), top + 220, pump.center().x(), pump.top());
    painter.drawPolyline(QPolygon({QPoint(pump.left(), pump.center().y()), QPoint(kMargin + 310, pump.center().y()),
                                   QPoint(kMargin + 310, top + 220)}));
    // The bounds include half of the 6-pixel pen outside the shapes. The boxes span kMargin + 100
    // to kMargin + 1820, giving kMargin + 97 and a width of 1726. The height runs from top - 3 to
    // the pump's bottom at top + 580 plus 3, which is 586 pixels.
    return QRectF(points(kMargin + 97), points(top - 3), points(1726), points(586));
}

// A photo: a sky, a sun and hills, in colour.
QRectF drawPhoto(QPainter& painter, int top)
{
    const QRect frame(kMargin + 500, top, 1000, 600);
    // The clip cuts the hills, whose ellipses reach past the frame's left, right and bottom edges.
    // save and restore keep that clip and the cleared pen off the paragraph drawn next.
    painter.save();
    painter.setClipRect(frame);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0, QColor(40, 80, 160));
    sky.setColorAt(1, QColor(180, 200, 230));
    painter.fillRect(frame, sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 60));
    painter.drawEllipse(QPoint(frame.left() + 750, frame.top() + 150), 90, 90);
    painter.setBrush(QColor(40, 110, 50));
    painter.drawEllipse(QRect(frame.left() - 200, frame.top() + 380, 800, 500));
    painter.setBrush(QColor(70, 140, 60));
    painter.drawEllipse(QRect(frame.left() + 350, frame.top() + 420, 900, 500));
    painter.restore();
    return QRectF(points(frame.left()), points(frame.top()), points(frame.width()), points(frame.height()));
}

// A signature: a quick flourish of a pen, rising and falling (OCR reads a signature shaped like
// letters as a word: then it is text).
QRectF drawSignature(QPainter& painter, int top)
{
    // The stroke starts at a fixed x of 1500 pixels, not at the margin, and takes 80 steps of 9
    // pixels, ending near x 2211. Its height swings at most 70 pixels about top + 100, and the
    // product of two waves of different periods keeps it irregular.
    QPainterPath stroke(QPointF(1500, top + 100));
    for (int i = 0; i < 80; ++i)
        stroke.lineTo(1500 + i * 9, top + 100 + 70 * std::sin(i / 3.0) * std::cos(i / 7.0));
    painter.setPen(QPen(QColor(20, 30, 110), 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke);
    // Four pixels of slack on each side cover the round caps of the 7-pixel pen.
    const QRectF box = stroke.boundingRect().adjusted(-4, -4, 4, 4);
    return QRectF(points(box.left()), points(box.top()), points(box.width()), points(box.height()));
}

// Han, kana, the CJK symbols and punctuation block and the fullwidth forms block all count, so
// full-width punctuation forms a pair just as a character does.
bool isCjk(uint c)
{
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
           || (c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60);
}

// Empties every glyph of a TrueType font: each entry of its glyph index points at the same place.
bool emptyGlyphs(QByteArray& font, int offset, int length)
{
    // The sfnt header is 12 bytes long, with the table count at byte 4. Records of 16 bytes follow
    // it, each holding a tag, a checksum, an offset and a length. offset is where the font starts
    // within the array, and length is its size.
    if (length < 12)
        return false;
    auto read16 = [&](int at) { return (uchar(font[at]) << 8) | uchar(font[at + 1]); };
    auto read32 = [&](int at) { return int(quint32(read16(at)) << 16 | quint32(read16(at + 2))); };
    const int tables = read16(offset + 4);
    for (int i = 0; i < tables; ++i) {
        const int record = offset + 12 + 16 * i;
        // A record reaching past the font's end means a malformed directory, so the font is left
        // untouched.
        if (record + 16 > offset + length)
            return false;
        if (font.mid(record, 4) != "loca")
            continue;
        // Table offsets count from the font's start, so offset is added; the whole table must lie
        // inside the font before it is overwritten.
        const int start = offset + read32(record + 8);
        const int size = read32(record + 12);
        if (start < offset || start + size > offset + length)
            return false;
        // Zeroing the glyph location table gives every glyph a start and an end of zero, so no
        // glyph has an outline. The table keeps its size and the font keeps its length in bytes.
        font.replace(start, size, QByteArray(size, '\0'));
        return true;
    }
    // A font without a loca table also gives false.
    return false;
}

} // namespace

// Each paragraph is three consecutive sentences starting at (seed + 3 × p) modulo ten, wrapping
// round. Seed 0 gives sentences 0–2, 3–5 and 6–8, then 9, 0 and 1 for the fourth paragraph. The
// seed is expected to be non-negative, since % keeps the sign of a negative sum.
QStringList chineseParagraphs(int seed, int count)
{
    const int sentences = int(sizeof(kSentences) / sizeof(kSentences[0]));
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QString paragraph;
        for (int s = 0; s < 3; ++s)
            paragraph += QString::fromUtf8(kSentences[(seed + p * 3 + s) % sentences]);
        paragraphs << paragraph;
    }
    return paragraphs;
}

QImage chinesePage(const QStringList& paragraphs)
{
    QImage page = blankPage();
    QPainter painter(&page);
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    // 50 pixels at 300 dpi is 12 points.
    font.setPixelSize(50);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int top = kMargin;
    // Each paragraph starts where the last one's drawn text ended, plus drawParagraph's gap.
    for (const QString& paragraph : paragraphs)
        top = drawParagraph(painter, paragraph, top);
    return page;
}

QImage figuresPage(QVector<QRectF>* figures)
{
    QImage page = blankPage();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(50);
    // Restores the serif font and the black pen before each paragraph, since drawDiagram and
    // drawSignature leave their own font or pen on the painter.
    const auto text = [&](int seed, int top) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        return drawParagraph(painter, RealDocuments::prose(seed, 3), top);
    };
    // Each figure starts 40 or 80 pixels below the paragraph before it. The next paragraph starts
    // 700 pixels below that paragraph's end, room for the diagram's 583 and the photo's 600
    // pixels. The rectangles are appended in page order.
    int top = text(41, kMargin);
    figures->append(drawDiagram(painter, top + 40));
    top = text(42, top + 700);
    figures->append(drawPhoto(painter, top + 40));
    top = text(43, top + 700);
    figures->append(drawSignature(painter, top + 80));
    return page;
}

void addNoise(QImage& page, int amplitude, int seed)
{
    // The state depends only on the seed, so a seed always gives the same noise on a page of the
    // same size; each pixel then advances a linear congruential step.
    quint32 state = quint32(seed) * 2654435761u + 1u;
    for (int y = 0; y < page.height(); ++y) {
        // Reading scan lines as QRgb needs a 32-bit format, such as the one blankPage makes.
        QRgb* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The shift lies between -amplitude and +amplitude. For amplitude 10, the state's
            // upper bits modulo 21 give 0 to 20, minus 10. Amplitude must be non-negative, and 0
            // leaves the page unchanged.
            const int shift = int((state >> 16) % quint32(2 * amplitude + 1)) - amplitude;
            // One shift for all three channels lightens or darkens a pixel without tinting it;
            // clamping to 0–255 keeps white at white when the shift is upward.
            const auto channel = [shift](int value) { return qBound(0, value + shift, 255); };
            row[x] = qRgb(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x])));
        }
    }
}

bool writeTesseractPdf(const QImage& page, const QString& path, const QString& languages, const char* format)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // The tesseract command line takes an output base and adds ".pdf", so path is expected to end
    // in .pdf; the final exists check catches a mismatch.
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    const QString image = base + QStringLiteral("-scan.") + QLatin1String(format);
    // Tesseract sizes the PDF's page from the picture's resolution.
    QImage scan = page;
    // 11811 dots per metre is 300 dpi, so the PDF page comes out A4, about 595 by 842 points.
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    // Quality 85 matters only for JPEG; a failed save returns before tesseract runs.
    if (!scan.save(image, format, 85))
        return false;
    return HardPages::tesseract({image, base, QStringLiteral("-l"), languages, QStringLiteral("pdf")}) && QFileInfo::exists(path);
}

QImage drawnPage(const QString& pdf, int dpi)
{
    // -singlefile with -f 1 -l 1 makes pdftoppm write page 1 as exactly base.png, with no
    // page-number suffix.
    const QString base = QFileInfo(pdf).absolutePath() + QLatin1Char('/') + QFileInfo(pdf).completeBaseName() + QStringLiteral("-drawn");
    TestFiles::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
    // If pdftoppm failed, the PNG does not load and a null image comes back.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool writeGlyphlessFontLayerPdf(const QString& tesseractPdf, const QString& path)
{
    const QString plain = path + QStringLiteral(".qdf");
    // QDF mode with object streams off writes each object as plain "N 0 obj" text with
    // uncompressed streams, so the font program can be found and edited as bytes.
    TestFiles::run(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), tesseractPdf, plain});
    QByteArray pdf = TestFiles::readFile(plain);
    // The layer's font file (read without a regular expression: the scan makes the file large).
    const int reference = pdf.indexOf("/FontFile2 ");
    // "/FontFile2 " is 11 characters long, so the object number is the text after it, up to the
    // next space. For "/FontFile2 12 0 R" the number is 12 and the search is for "\n12 0 obj".
    // Only the first reference is used.
    const QByteArray number = pdf.mid(reference + 11, pdf.indexOf(' ', reference + 11) - reference - 11);
    const int object = reference < 0 ? -1 : pdf.indexOf("\n" + number + " 0 obj");
    // When "stream\n" is missing, indexOf gives -1 and start becomes 6, which start < 7 catches; a
    // missing reference is caught through object.
    const int start = pdf.indexOf("stream\n", object) + 7;
    const int end = pdf.indexOf("endstream", start);
    if (object < 0 || start < 7 || end < start || !emptyGlyphs(pdf, start, end - start))
        return false;
    // Text render mode 3 draws text invisibly and mode 0 fills it, so the layer becomes visible in
    // the emptied font. fix-qdf then makes the edited QDF file consistent before qpdf writes the
    // final file.
    pdf.replace("\n3 Tr", "\n0 Tr");
    QByteArray fixed;
    if (!TestFiles::writeFile(plain, pdf) || TestFiles::run(QStringLiteral("fix-qdf"), {plain}, &fixed) != 0
        || !TestFiles::writeFile(plain, fixed))
        return false;
    // The exit status is not read; a non-empty output file counts as success.
    TestFiles::run(QStringLiteral("qpdf"), {plain, path});
    return QFileInfo(path).size() > 0;
}

bool writeOfficeChinesePdf(const QString& path, const QString& heading, const QStringList& paragraphs)
{
    // Heading and paragraphs go into XML as element text, so they are escaped; the heading takes
    // the Spaced style.
    QString body = QStringLiteral("<text:p text:style-name=\"Spaced\">%1</text:p>").arg(heading.toHtmlEscaped());
    for (const QString& paragraph : paragraphs)
        body += QStringLiteral("<text:p>%1</text:p>").arg(paragraph.toHtmlEscaped());
    // Default paragraphs are justified with 0.3 cm after them, using WenQuanYi Zen Hei at 12
    // points for Asian text. Spaced centres the heading at 16 points with 0.25 cm between its
    // letters.
    const QString document = QStringLiteral(
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                 "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                 "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
                                 "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles><style:default-style "
                                 "style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"justify\" fo:margin-bottom=\"0.3cm\"/>"
                                 "<style:text-properties style:font-name-asian=\"WenQuanYi Zen Hei\" style:font-size-asian=\"12pt\" "
                                 "fo:font-size=\"12pt\"/></style:default-style><style:style style:name=\"Spaced\" style:family=\"paragraph\">"
                                 "<style:paragraph-properties fo:text-align=\"center\"/><style:text-properties fo:letter-spacing=\"0.25cm\" "
                                 "style:font-size-asian=\"16pt\"/></style:style></office:styles><office:body><office:text>%1</office:text>"
                                 "</office:body></office:document>\n")
                                 .arg(body);
    const QFileInfo pdf(path);
    const QString source = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName() + QStringLiteral(".fodt");
    // The .fodt source sits beside the PDF under the same base name; officeToPdf's returned output
    // path must equal path.
    return TestFiles::writeFile(source, document.toUtf8()) && DocumentPdfs::officeToPdf(source, pdf.absolutePath()) == pdf.absoluteFilePath();
}

bool writeOfficeDiagramPdf(const QString& path, QVector<QRectF>* figures)
{
    // Centimetres to points at 72 per 2.54 cm: 2.54 cm gives 72 points.
    const auto cm = [](double value) { return value * 72 / 2.54; };
    // Places a labelled rectangle or ellipse at an absolute position on page 1, given in
    // centimetres, so it does not move with the text; line does the same for a segment.
    const auto shape = [](const QString& kind, const QString& style, double x, double y, double w, double h, const QString& label) {
        return QStringLiteral("<draw:%1 text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"%2\" svg:x=\"%3cm\" "
                              "svg:y=\"%4cm\" svg:width=\"%5cm\" svg:height=\"%6cm\"><text:p text:style-name=\"Label\">%7</text:p></draw:%1>")
            .arg(kind, style)
            .arg(x)
            .arg(y)
            .arg(w)
            .arg(h)
            .arg(label);
    };
    const auto line = [](double x1, double y1, double x2, double y2) {
        return QStringLiteral("<draw:line text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"pen\" svg:x1=\"%1cm\" "
                              "svg:y1=\"%2cm\" svg:x2=\"%3cm\" svg:y2=\"%4cm\"/>")
            .arg(x1)
            .arg(y1)
            .arg(x2)
            .arg(y2);
    };
    // Boxes are 3.5 by 2 cm, at x 3, 8.5 and 14 and y 7. Lines join each box's right edge to the
    // next box at y 8, drop from Basin 1 to the pump, and run from Intake down to y 11.5 and
    // across to the pump's left side.
    QString shapes = shape(QStringLiteral("rect"), QStringLiteral("box"), 3, 7, 3.5, 2, QStringLiteral("Intake"))
                     + shape(QStringLiteral("rect"), QStringLiteral("box"), 8.5, 7, 3.5, 2, QStringLiteral("Basin 1"))
                     + shape(QStringLiteral("rect"), QStringLiteral("box"), 14, 7, 3.5, 2, QStringLiteral("Outlet"))
                     + shape(QStringLiteral("ellipse"), QStringLiteral("pen"), 8.5, 10.5, 3.5, 2, QStringLiteral("Pump"))
                     + line(6.5, 8, 8.5, 8) + line(12, 8, 14, 8) + line(10.25, 9, 10.25, 10.5) + line(4.75, 9, 4.75, 11.5)
                     + line(4.75, 11.5, 8.5, 11.5);
    // The diagram from the boxes' corners to the pump's foot, strokes included.
    figures->append(QRectF(QPointF(cm(2.975), cm(6.975)), QPointF(cm(17.525), cm(12.525))));
    // 100 points in a 5000 by 1000 view box are mapped onto 5 by 1 cm at (12, 25) cm, so a point's
    // y over 1000 is its distance in centimetres below 25 cm.
    QStringList signature;
    int highest = 1000;
    int lowest = 0;
    for (int i = 0; i < 100; ++i) {
        // y stays between 100 and 900 (500 ± 400); highest keeps the smallest y, the topmost
        // point, and lowest keeps the largest.
        const int y = int(500 + 400 * std::sin(i / 3.0) * std::cos(i / 7.0));
        signature << QStringLiteral("%1,%2").arg(i * 50).arg(y);
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
    }
    // In points, x runs from 12 cm to 12 + 4950/1000 cm and y from the topmost to the lowest
    // point, each widened by 0.02 cm for the stroke.
    figures->append(QRectF(QPointF(cm(11.98), cm(24.98 + highest / 1000.0)), QPointF(cm(16.97), cm(25.02 + lowest / 1000.0))));
    shapes += QStringLiteral("<draw:polyline text:anchor-type=\"page\" text:anchor-page-number=\"1\" draw:style-name=\"ink\" svg:x=\"12cm\" "
                             "svg:y=\"25cm\" svg:width=\"5cm\" svg:height=\"1cm\" svg:viewBox=\"0 0 5000 1000\" draw:points=\"%1\"/>")
                  .arg(signature.join(QLatin1Char(' ')));
    QString body;
    // Four paragraphs of prose; the third takes Gap, whose 7.5 cm top margin leaves empty space
    // above it.
    for (int p = 0; p < 4; ++p)
        body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>")
                    .arg(p == 2 ? QStringLiteral("Gap") : QStringLiteral("Body"), RealDocuments::prose(50 + p, 3).toHtmlEscaped());
    // %1 is the style's name, %2 the stroke colour and %3 the fill, where solid uses the grey fill
    // colour. Run-through wrapping keeps the text from flowing around the shapes.
    const QString graphic = QStringLiteral("<style:style style:name=\"%1\" style:family=\"graphic\"><style:graphic-properties draw:stroke=\"solid\" "
                                           "svg:stroke-width=\"0.05cm\" svg:stroke-color=\"%2\" draw:fill=\"%3\" draw:fill-color=\"#dddddd\" "
                                           "style:run-through=\"foreground\" style:wrap=\"run-through\"/></style:style>");
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                       "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                       "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                       "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
                       "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles><style:default-style "
                       "style:family=\"paragraph\"><style:text-properties style:font-name=\"Liberation Serif\" fo:font-size=\"12pt\"/>"
                       "</style:default-style></office:styles><office:automatic-styles>%1%2%3"
                       "<style:style style:name=\"Label\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
                       "</style:style><style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties "
                       "fo:margin-bottom=\"0.3cm\" fo:text-align=\"justify\"/></style:style><style:style style:name=\"Gap\" "
                       "style:family=\"paragraph\"><style:paragraph-properties fo:margin-top=\"7.5cm\" fo:margin-bottom=\"0.3cm\" "
                       "fo:text-align=\"justify\"/></style:style></office:automatic-styles><office:body><office:text>%4%5"
                       "</office:text></office:body></office:document>\n")
            .arg(graphic.arg(QStringLiteral("box"), QStringLiteral("#000000"), QStringLiteral("solid")),
                 graphic.arg(QStringLiteral("pen"), QStringLiteral("#000000"), QStringLiteral("none")),
                 graphic.arg(QStringLiteral("ink"), QStringLiteral("#102080"), QStringLiteral("none")), shapes, body);
    const QFileInfo pdf(path);
    const QString source = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName() + QStringLiteral(".fodt");
    // As for the Chinese report, success means officeToPdf wrote its PDF at path.
    return TestFiles::writeFile(source, document.toUtf8()) && DocumentPdfs::officeToPdf(source, pdf.absolutePath()) == pdf.absoluteFilePath();
}

double meanDifference(const QImage& one, const QImage& other)
{
    // Both pictures are compared in grey, so colour counts only as far as brightness differs.
    const QImage a = one.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = other.convertToFormat(QImage::Format_Grayscale8);
    // Only the top-left region both pictures share is compared; pixels past the smaller one's
    // edges are ignored.
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < width; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    // Two 2-by-2 pictures differing by 0, 255, 0 and 255 give 510 / 4 = 127.5. An empty or null
    // picture gives 255, the largest difference, so a failed drawing reads as entirely different.
    return width > 0 && height > 0 ? sum / (double(width) * height) : 255;
}

CjkPairs cjkPairs(const QString& text)
{
    CjkPairs pairs;
    // Each line is scanned on its own, so a pair never spans a line break.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        uint previous = 0;
        bool spaced = false;
        for (const uint c : line.toUcs4()) {
            // Spaces, tabs and the ideographic space are skipped but remembered, so the pair they
            // stand between counts as parted.
            if (c == ' ' || c == '\t' || c == 0x3000) {
                spaced = true;
                continue;
            }
            // Both characters must be CJK. In "中 文字" the pairs are 中文, which is parted, and 文字,
            // giving 2 neighbours and 1 parted. Any other character breaks the run, because it
            // becomes previous.
            if (previous && isCjk(previous) && isCjk(c)) {
                ++pairs.neighbours;
                pairs.parted += spaced ? 1 : 0;
            }
            previous = c;
            spaced = false;
        }
    }
    return pairs;
}

double characterPairsKept(const QString& source, const QString& text)
{
    // Whitespace is removed before pairing, so "ab c" gives ab and bc; one character alone gives
    // no pairs.
    const auto pairsOf = [](QString plain) {
        plain.remove(QRegularExpression(QStringLiteral("\\s")));
        QStringList pairs;
        for (int i = 1; i < plain.size(); ++i)
            pairs << plain.mid(i - 1, 2);
        return pairs;
    };
    QStringList pairs;
    // The source's pairs are built per paragraph, so none spans two paragraphs. The text's pairs
    // come from the whole text with its line breaks removed, so a conversion may break lines
    // anywhere.
    for (const QString& paragraph : source.split(QLatin1Char('\n')))
        pairs += pairsOf(paragraph);
    return DocumentPdfs::shareKept(pairs, pairsOf(text));
}

QList<QSizeF> pictureSizes(const QString& docx)
{
    // Static, so the pattern is compiled once across calls; it reads each drawing's extent from
    // its cx and cy attributes, in that order.
    static const QRegularExpression extent(QStringLiteral("<wp:extent cx=\"(\\d+)\" cy=\"(\\d+)\""));
    QList<QSizeF> sizes;
    // Only word/document.xml is read, so pictures in headers or footers are not counted.
    const QString body = QString::fromUtf8(DocumentPdfs::zipEntry(docx, QStringLiteral("word/document.xml")));
    for (QRegularExpressionMatchIterator it = extent.globalMatch(body); it.hasNext();) {
        // Each match adds one size, in document order: a cx of 914400 gives 72 points.
        const QRegularExpressionMatch match = it.next();
        // English metric units: 12,700 a point.
        sizes << QSizeF(match.captured(1).toDouble() / 12700, match.captured(2).toDouble() / 12700);
    }
    return sizes;
}

} // namespace ScanPages
