/*
 * Generates test documents with known content and writes them as PDFs by three routes. OfficeText
 * gathers body XML through its calls; writePdf wraps that body in a flat OpenDocument text file
 * with fixed styles and turns it into a PDF. The Ghostscript route writes a PostScript program and
 * converts it, and the last route paints straight onto a QPdfWriter. All text comes from prose(),
 * driven by the seeded Dice generator, so a given seed gives the same document each run. paper()
 * and titledPaper() share paperBody() for everything after the title block.
 */
#include "tests/platform/pdf2word/RealDocuments.h"

#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace RealDocuments {

namespace {

// A small deterministic generator: the same seed gives the same documents everywhere.
class Dice
{
public:
    // The seed is scrambled by a multiply and add so that nearby seeds start far apart; for
    // example Dice(0) starts at 12345.
    explicit Dice(int seed)
        : m_state(quint32(seed) * 2654435761u + 12345u) {}
    // A linear congruential step that wraps modulo 2^32, then drops the eight lowest bits, which
    // vary least. bound must be positive, since it is the divisor. Tracing Dice(0).next(10): the
    // state becomes 87628868, shifting right by 8 gives 342300, and 342300 % 10 is 0.
    int next(int bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return int((m_state >> 8) % quint32(bound));
    }

private:
    // The whole generator state. Each call to next() advances it, so results depend on the order
    // of calls as well as on the seed.
    quint32 m_state;
};

// Common short words. prose() draws from this list two times in three.
const char* const kShortWords[] = {"the", "of", "and", "a", "to", "in", "is", "that", "for", "it", "as", "was", "with",
                                   "be", "by", "on", "not", "this", "are", "or", "from", "at", "which", "but", "have",
                                   "an", "they", "were", "all", "there", "would", "their", "been", "has", "when", "will",
                                   "more", "if", "out", "so", "what", "up", "its", "into", "than", "them", "can", "only",
                                   "other", "new", "some", "could", "time", "these", "two", "may", "then", "first"};
// Long words, used for one word in three. Many of them contain ff, fi or fl.
const char* const kLongWords[] = {
    "efficient", "difficult", "office", "official", "affluent", "influence", "configuration", "information",
    "significant", "reflection", "workflow", "traffic", "baffling", "suffix", "offline", "fluorescent",
    "justification", "magnificent", "infrastructure", "superfluous", "identification", "classification",
    "effortlessly", "differentiation", "representative", "responsibility", "environmental", "characteristics",
    "approximately", "communication", "organization", "professional", "interpretation", "measurement",
    "distribution", "development", "understanding", "particularly", "consideration", "establishment",
    "fundamental", "appropriate", "independent", "experimental", "comprehensive", "satisfactory", "flourishing",
    "affirmative", "sufficiently", "scaffolding", "officially", "firsthand", "benefit", "flight", "field"};

// Escapes &, <, > and the double quote, so the text is valid as element content and inside the
// quoted attributes built here.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Encodes the image as PNG in memory and returns it as base64, ready to embed inline in
// office:binary-data.
QString pngBase64(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Turns text into a PostScript string literal. Backslashes are doubled first so the escapes added
// for parentheses are not doubled again. For example a(b) becomes (a\(b\)).
QString psString(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('('), QLatin1String("\\("))
        .replace(QLatin1Char(')'), QLatin1String("\\)"));
    return QLatin1Char('(') + escaped + QLatin1Char(')');
}

// A fixed paragraph in Arabic script, passed to rightToLeft with "ar" so it gets the Arabic style.
const char kArabic[] = "هذه فقرة باللغة العربية تتحدث عن الماء والهواء في المدينة القديمة. وكان الناس يعملون كل يوم في "
                       "الحقول القريبة من النهر.";
// A fixed paragraph in Hebrew script, passed to rightToLeft with "he".
const char kHebrew[] = "זוהי פסקה בעברית על המים והאוויר בעיר העתיקה. האנשים עבדו כל יום בשדות הקרובים לנהר.";

} // namespace

// Only stores the text and the flag. Both take effect when writePdf builds the master pages and
// when heading() picks the title style.
void OfficeText::setRunningHead(const QString& text, bool onFirstPage)
{
    m_head = text;
    m_headOnFirstPage = onFirstPage;
}

// Stored for writePdf, which makes the family the default paragraph font and points the default
// size; DejaVu Sans stays the font for complex scripts.
void OfficeText::setFont(const QString& family, double points)
{
    m_font = family;
    m_size = points;
}

// The check only holds for the first thing added, so call heading() before any other body call to
// get a headless first page.
void OfficeText::heading(const QString& text)
{
    // The title opens the first page's own page style when the head starts on the second page.
    const bool titlePage = m_body.isEmpty() && !m_head.isEmpty() && !m_headOnFirstPage;
    // The TitlePage paragraph style names the TitlePage master page, which shows only the folio
    // and hands on to Standard, so the head appears from page two on.
    m_body += QStringLiteral("<text:h text:style-name=\"%1\" text:outline-level=\"1\">%2</text:h>\n")
                  .arg(titlePage ? QStringLiteral("TitlePage") : QStringLiteral("Title"), xmlEscaped(text));
}

// Opens a section with one column per block, so each author sits side by side. The styles only
// define Columns2 and Columns3, so two or three blocks are the counts that get a column layout.
void OfficeText::authors(const QList<QStringList>& blocks)
{
    // m_sections is shared with beginColumns, so every section gets a distinct name.
    m_body += QStringLiteral("<text:section text:style-name=\"Columns%1\" text:name=\"Section%2\">\n").arg(blocks.size()).arg(++m_sections);
    for (int b = 0; b < blocks.size(); ++b) {
        for (int l = 0; l < blocks[b].size(); ++l) {
            // Each author starts a column of the section.
            const QString style = l > 0 ? QStringLiteral("Affiliation") : b > 0 ? QStringLiteral("NextAuthor")
                                                                                : QStringLiteral("Author");
            // Each line is escaped, so author text cannot carry markup.
            m_body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n").arg(style, xmlEscaped(blocks[b][l]));
        }
    }
    m_body += QStringLiteral("</text:section>\n");
}

// Centred headings are used above an abstract set across the full page; Subheading is the
// left-aligned bold style for numbered sections.
void OfficeText::subheading(const QString& text, bool centred)
{
    m_body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n")
                  .arg(centred ? QStringLiteral("CentredHeading") : QStringLiteral("Subheading"), xmlEscaped(text));
}

// The Abstract style is justified, 9pt and indented 1.5cm on both sides.
void OfficeText::abstract(const QString& text)
{
    m_body += QStringLiteral("<text:p text:style-name=\"Abstract\">%1</text:p>\n").arg(xmlEscaped(text));
}

namespace {

// The text as XML: marked-up pieces arrive between \x01 and \x02 and pass unescaped.
QString markedUp(const QString& text)
{
    // Text before the first \x01 is always escaped. In each later part, everything up to \x02 goes
    // through raw and the rest is escaped. A part without \x02 is escaped whole, and its marker
    // character is dropped by the split. For example "x\x01<b>\x02y" gives "x<b>y".
    QString xml;
    const QStringList parts = text.split(QChar(1));
    for (int i = 0; i < parts.size(); ++i) {
        const int end = parts[i].indexOf(QChar(2));
        if (i == 0 || end < 0) {
            xml += xmlEscaped(parts[i]);
            continue;
        }
        xml += parts[i].left(end) + xmlEscaped(parts[i].mid(end + 1));
    }
    return xml;
}

} // namespace

// The text goes through markedUp, so pieces from sub, sup, struck, lineBreak and note keep their
// XML here. Justified paragraphs use Body, which also indents the first line by 0.4cm.
void OfficeText::paragraph(const QString& text, bool justified)
{
    m_body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n")
                  .arg(justified ? QStringLiteral("Body") : QStringLiteral("Plain"), markedUp(text));
}

// Any language other than "ar" gets the Hebrew style. Both styles set right-to-left writing mode
// and end alignment.
void OfficeText::rightToLeft(const QString& text, const QString& language)
{
    m_body += QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>\n")
                  .arg(language == QLatin1String("ar") ? QStringLiteral("Arabic") : QStringLiteral("Hebrew"), xmlEscaped(text));
}

// Opens a section that must be closed by endColumns. The count picks the style name, and only 2
// and 3 exist in the style sheet.
void OfficeText::beginColumns(int count)
{
    m_body += QStringLiteral("<text:section text:style-name=\"Columns%1\" text:name=\"Section%2\">\n").arg(count).arg(++m_sections);
}

// Closes the section most recently opened by beginColumns or left open by the caller.
void OfficeText::endColumns()
{
    m_body += QStringLiteral("</text:section>\n");
}

// The column count is taken from the first row, and each row's cells are written as given. An
// empty list writes a table with zero repeated columns and no rows.
void OfficeText::table(const QList<QStringList>& rows, CellPlace place)
{
    const int columns = rows.isEmpty() ? 0 : rows.front().size();
    QString xml = QStringLiteral("<table:table table:name=\"Table%1\" table:style-name=\"Table\">"
                                 "<table:table-column table:number-columns-repeated=\"%2\"/>\n")
                      .arg(++m_tables)
                      .arg(columns);
    // Middle and bottom placement only shows inside a taller row, so every placement except Top
    // uses TallRow, which has a 2cm minimum height.
    const QString row = place == CellPlace::Top ? QStringLiteral("<table:table-row>")
                                                : QStringLiteral("<table:table-row table:style-name=\"TallRow\">");
    const QString cellStyle = place == CellPlace::Top      ? QStringLiteral("Cell")
                              : place == CellPlace::Middle ? QStringLiteral("MiddleCell")
                                                           : QStringLiteral("BottomCell");
    // Cells go through markedUp, so cell text may carry sub, sup or note pieces.
    for (const QStringList& cells : rows) {
        xml += row;
        for (const QString& cell : cells)
            xml += QStringLiteral("<table:table-cell table:style-name=\"%1\" office:value-type=\"string\">"
                                  "<text:p text:style-name=\"Plain\">%2</text:p></table:table-cell>")
                       .arg(cellStyle, markedUp(cell));
        xml += QStringLiteral("</table:table-row>\n");
    }
    m_body += xml + QStringLiteral("</table:table>\n");
}

// Embeds the image inline as a character-anchored frame in its own paragraph. The sizes are
// written as plain numbers in centimetres, so 6 and 3.7 give svg:width="6cm" and
// svg:height="3.7cm".
void OfficeText::picture(const QImage& image, double widthCm, double heightCm)
{
    m_body += QStringLiteral("<text:p text:style-name=\"Plain\"><draw:frame draw:name=\"Picture%1\" text:anchor-type=\"as-char\" "
                             "svg:width=\"%2cm\" svg:height=\"%3cm\"><draw:image><office:binary-data>%4</office:binary-data>"
                             "</draw:image></draw:frame></text:p>\n")
                  .arg(++m_pictures)
                  .arg(widthCm)
                  .arg(heightCm)
                  .arg(pngBase64(image));
}

// Writes one Code paragraph per line. XML in OpenDocument collapses runs of spaces, so each line's
// leading spaces become a single text:s element with their count. For example "    int total = 0;"
// becomes <text:s text:c="4"/> followed by "int total = 0;".
void OfficeText::code(const QStringList& lines)
{
    for (const QString& line : lines) {
        int indent = 0;
        while (indent < line.size() && line[indent] == QLatin1Char(' '))
            ++indent;
        m_body += QStringLiteral("<text:p text:style-name=\"Code\">%1%2</text:p>\n")
                      .arg(indent > 0 ? QStringLiteral("<text:s text:c=\"%1\"/>").arg(indent) : QString(),
                           xmlEscaped(line.mid(indent)));
    }
}

// Returns a marked-up piece for paragraph() or table() text. heading(), subheading() and
// abstract() escape their text and would print the tags literally.
QString OfficeText::sub(const QString& text)
{
    return QStringLiteral("\x01<text:span text:style-name=\"Sub\">%1</text:span>\x02").arg(xmlEscaped(text));
}

QString OfficeText::sup(const QString& text)
{
    return QStringLiteral("\x01<text:span text:style-name=\"Sup\">%1</text:span>\x02").arg(xmlEscaped(text));
}

QString OfficeText::struck(const QString& text)
{
    return QStringLiteral("\x01<text:span text:style-name=\"Struck\">%1</text:span>\x02").arg(xmlEscaped(text));
}

// A line break inside the paragraph, marked up like the other pieces.
QString OfficeText::lineBreak()
{
    return QStringLiteral("\x01<text:line-break/>\x02");
}

// The counter is static, so footnote ids stay distinct across every document built in the process,
// not only within one OfficeText.
QString OfficeText::note(const QString& text)
{
    static int next = 0;
    return QStringLiteral("\x01<text:note text:id=\"n%1\" text:note-class=\"footnote\"><text:note-body>"
                          "<text:p text:style-name=\"Note\">%2</text:p></text:note-body></text:note>\x02")
        .arg(++next)
        .arg(xmlEscaped(text));
}

bool OfficeText::writePdf(const QString& pdfPath) const
{
    // QString::number gives the shortest form, so 10.5 becomes "10.5pt" and 11 becomes "11pt".
    const QString size = QString::number(m_size) + QStringLiteral("pt");
    const QString foot = QStringLiteral("<style:footer><text:p text:style-name=\"Foot\"><text:page-number "
                                        "text:select-page=\"current\">1</text:page-number></text:p></style:footer>");
    // The footer with the page number is attached to Standard only when there is a running head.
    // Without one, Standard pages have neither header nor footer.
    const QString head = m_head.isEmpty() ? QString()
                                          : QStringLiteral("<style:header><text:p text:style-name=\"Head\">%1</text:p></style:header>")
                                                    .arg(xmlEscaped(m_head))
                                                + foot;
    // A title page: the page number without the head.
    const QString titlePage = QStringLiteral("<style:master-page style:name=\"TitlePage\" style:page-layout-name=\"Page\" "
                                             "style:next-style-name=\"Standard\">%1</style:master-page>")
                                  .arg(foot);
    // The five values are filled in one multi-argument arg call, which replaces all markers in a
    // single pass. A % sign followed by digits in the body text therefore is not taken as a
    // marker. %3 fills the Standard master page and %4 adds the TitlePage master after it.
    const QString document = QStringLiteral(
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                 "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                 "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                 "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
                                 "<office:font-face-decls><style:font-face style:name=\"%1\" svg:font-family=\"'%1'\"/>"
                                 "<style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\"/>"
                                 "<style:font-face style:name=\"DejaVu Sans Mono\" svg:font-family=\"'DejaVu Sans Mono'\"/></office:font-face-decls>\n"
                                 "<office:styles><style:default-style style:family=\"paragraph\"><style:text-properties style:font-name=\"%1\" "
                                 "fo:font-size=\"%2\" fo:language=\"en\" fo:country=\"US\" style:font-name-complex=\"DejaVu Sans\" "
                                 "style:font-size-complex=\"%2\" fo:hyphenate=\"true\" fo:hyphenation-remain-char-count=\"2\" "
                                 "fo:hyphenation-push-char-count=\"2\"/></style:default-style></office:styles>\n"
                                 "<office:automatic-styles>"
                                 "<style:style style:name=\"Title\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\" "
                                 "fo:margin-bottom=\"0.4cm\"/><style:text-properties fo:font-size=\"18pt\" fo:font-weight=\"bold\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"TitlePage\" style:family=\"paragraph\" style:parent-style-name=\"Title\" "
                                 "style:master-page-name=\"TitlePage\"><style:paragraph-properties fo:text-align=\"center\" fo:margin-bottom=\"0.4cm\"/>"
                                 "<style:text-properties fo:font-size=\"18pt\" fo:font-weight=\"bold\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"Author\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
                                 "<style:text-properties fo:font-size=\"11pt\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"NextAuthor\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\" "
                                 "fo:break-before=\"column\"/><style:text-properties fo:font-size=\"11pt\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"Affiliation\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
                                 "<style:text-properties fo:font-size=\"9pt\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"Subheading\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-top=\"0.3cm\" "
                                 "fo:margin-bottom=\"0.2cm\"/><style:text-properties fo:font-weight=\"bold\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"CentredHeading\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\" "
                                 "fo:margin-top=\"0.5cm\" fo:margin-bottom=\"0.2cm\"/><style:text-properties fo:font-weight=\"bold\"/></style:style>"
                                 "<style:style style:name=\"Abstract\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"justify\" "
                                 "fo:margin-left=\"1.5cm\" fo:margin-right=\"1.5cm\" fo:margin-bottom=\"0.5cm\"/><style:text-properties fo:font-size=\"9pt\"/></style:style>"
                                 "<style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"justify\" "
                                 "fo:text-indent=\"0.4cm\" fo:margin-bottom=\"0.1cm\"/></style:style>"
                                 "<style:style style:name=\"Plain\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-bottom=\"0.2cm\"/></style:style>"
                                 "<style:style style:name=\"Code\" style:family=\"paragraph\"><style:text-properties style:font-name=\"DejaVu Sans Mono\" "
                                 "fo:font-size=\"8pt\" fo:hyphenate=\"false\"/></style:style>"
                                 "<style:style style:name=\"Note\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"8pt\"/></style:style>"
                                 "<style:style style:name=\"Head\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"8pt\" fo:font-style=\"italic\"/></style:style>"
                                 "<style:style style:name=\"Foot\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/></style:style>"
                                 "<style:style style:name=\"Arabic\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"end\" "
                                 "style:writing-mode=\"rl-tb\" fo:margin-bottom=\"0.2cm\"/><style:text-properties style:language-complex=\"ar\" style:country-complex=\"EG\"/></style:style>"
                                 "<style:style style:name=\"Hebrew\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"end\" "
                                 "style:writing-mode=\"rl-tb\" fo:margin-bottom=\"0.2cm\"/><style:text-properties style:language-complex=\"he\" style:country-complex=\"IL\"/></style:style>"
                                 "<style:style style:name=\"Sub\" style:family=\"text\"><style:text-properties style:text-position=\"sub 58%\"/></style:style>"
                                 "<style:style style:name=\"Sup\" style:family=\"text\"><style:text-properties style:text-position=\"super 58%\"/></style:style>"
                                 "<style:style style:name=\"Struck\" style:family=\"text\"><style:text-properties "
                                 "style:text-line-through-style=\"solid\"/></style:style>"
                                 "<style:style style:name=\"Columns2\" style:family=\"section\"><style:section-properties><style:columns fo:column-count=\"2\" "
                                 "fo:column-gap=\"0.6cm\"/></style:section-properties></style:style>"
                                 "<style:style style:name=\"Columns3\" style:family=\"section\"><style:section-properties><style:columns fo:column-count=\"3\" "
                                 "fo:column-gap=\"0.5cm\"/></style:section-properties></style:style>"
                                 "<style:style style:name=\"Table\" style:family=\"table\"><style:table-properties style:width=\"16cm\" table:align=\"center\" "
                                 "fo:margin-top=\"0.3cm\" fo:margin-bottom=\"0.3cm\"/></style:style>"
                                 "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"0.1cm\" "
                                 "fo:border=\"0.5pt solid #000000\"/></style:style>"
                                 "<style:style style:name=\"MiddleCell\" style:family=\"table-cell\"><style:table-cell-properties "
                                 "fo:padding=\"0.1cm\" fo:border=\"0.5pt solid #000000\" style:vertical-align=\"middle\"/></style:style>"
                                 "<style:style style:name=\"BottomCell\" style:family=\"table-cell\"><style:table-cell-properties "
                                 "fo:padding=\"0.1cm\" fo:border=\"0.5pt solid #000000\" style:vertical-align=\"bottom\"/></style:style>"
                                 "<style:style style:name=\"TallRow\" style:family=\"table-row\"><style:table-row-properties "
                                 "style:min-row-height=\"2cm\"/></style:style>"
                                 "<style:page-layout style:name=\"Page\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" "
                                 "fo:margin-top=\"1.5cm\" fo:margin-bottom=\"1.5cm\" fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/><style:header-style/>"
                                 "<style:footer-style/></style:page-layout></office:automatic-styles>\n"
                                 "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"Page\">%3</style:master-page>"
                                 "%4</office:master-styles>\n<office:body><office:text>\n%5</office:text></office:body></office:document>\n")
                                 .arg(xmlEscaped(m_font), size, head, titlePage, m_body);
    // The source file goes next to the PDF with the same base name and an .fodt extension.
    const QFileInfo pdf(pdfPath);
    const QString source = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName() + QStringLiteral(".fodt");
    if (!TestFiles::writeFile(source, document.toUtf8()))
        return false;
    // Success means the converter reported exactly the expected PDF path. Any other path, or an
    // empty result, counts as failure.
    return DocumentPdfs::officeToPdf(source, pdf.absolutePath()) == pdf.absoluteFilePath();
}

// Each sentence has 8 to 17 words. For each word one roll picks the long list (a 0 out of 3) or
// the short list, and a second roll picks the word, so the whole text depends only on the seed and
// the sentence count. A count of zero returns an empty string.
QString prose(int seed, int sentences)
{
    Dice dice(seed);
    QStringList result;
    for (int s = 0; s < sentences; ++s) {
        QStringList words;
        const int count = 8 + dice.next(10);
        for (int w = 0; w < count; ++w) {
            words << QLatin1String(dice.next(3) == 0 ? kLongWords[dice.next(int(sizeof kLongWords / sizeof *kLongWords))]
                                                     : kShortWords[dice.next(int(sizeof kShortWords / sizeof *kShortWords))]);
        }
        // Capitalises the first letter of the sentence. words is never empty here, because count
        // is at least 8.
        words[0][0] = words[0][0].toUpper();
        result << words.join(QLatin1Char(' ')) + QLatin1Char('.');
    }
    return result.join(QLatin1Char(' '));
}

QImage transparentPicture(int seed)
{
    // ARGB with a transparent fill, so the picture carries real alpha into the PNG.
    QImage image(360, 220, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Hue steps by 53 degrees per seed, and the alpha of 140 makes the ellipse translucent. For
    // seed 2 the ellipse hue is 106 and the opaque rectangle's hue is 256.
    painter.setBrush(QColor::fromHsv((seed * 53) % 360, 200, 220, 140));
    painter.drawEllipse(10, 10, 340, 200);
    painter.setBrush(QColor::fromHsv((seed * 53 + 150) % 360, 220, 180));
    painter.drawRect(120, 70, 120, 80);
    return image;
}

namespace {

// Section names cycled by headed paper bodies; the eighth heading starts again at the first name.
const char* const kSections[] = {"Introduction", "Related work", "Method", "Measurements", "Results", "Discussion", "Conclusion"};

// A paper's text from its two-column section on, that section begun: paragraphs with a
// footnote, sub- and superscripts, a picture, a listing, Arabic and Hebrew, and tables across the
// page in the middle; with a section heading every four paragraphs when headed.
void paperBody(OfficeText& text, Dice& dice, int seed, int pages, int tables, bool headed)
{
    // At least six paragraphs, else seven per page; for example pages=2 gives 14 paragraphs, with
    // the tables after paragraph 7.
    const int paragraphs = qMax(6, pages * 7);
    // Every prose call in the body takes the next seed from this counter, which starts at
    // seed*1000, so no two passages in one body repeat.
    int next = seed * 1000;
    for (int p = 0; p < paragraphs; ++p) {
        // Headings fall before paragraphs 0, 4, 8 and so on, numbered from 1.
        if (headed && p % 4 == 0)
            text.subheading(QStringLiteral("%1. %2").arg(p / 4 + 1).arg(QLatin1String(kSections[(p / 4) % 7])));
        QString body = prose(++next, 3 + dice.next(4));
        // The special content hangs on fixed paragraph numbers 1 to 4. Since there are always at
        // least six paragraphs, every body gets all of it.
        if (p == 1)
            body += QStringLiteral(" A flask held H") + OfficeText::sub(QStringLiteral("2")) + QStringLiteral("O and the area grew as x")
                    + OfficeText::sup(QStringLiteral("2")) + QStringLiteral(" over time.");
        // Every fourth paragraph ends with a footnote and then one more sentence, so the note mark
        // sits inside the paragraph.
        if (p % 4 == 0) {
            body += OfficeText::note(prose(++next, 1));
            body += QLatin1Char(' ') + prose(++next, 1);
        }
        text.paragraph(body);
        if (p == 2)
            text.picture(transparentPicture(seed), 6, 3.7);
        if (p == 3)
            text.code(listing());
        if (p == 4) {
            text.rightToLeft(QString::fromUtf8(kArabic), QStringLiteral("ar"));
            text.rightToLeft(QString::fromUtf8(kHebrew), QStringLiteral("he"));
        }
        // The open column section is closed so the tables span the full page width, and a new
        // two-column section is opened for the rest of the body.
        if (p == paragraphs / 2) {
            text.endColumns();
            for (int t = 0; t < tables; ++t) {
                QList<QStringList> rows{{QStringLiteral("Sample"), QStringLiteral("Measurement"), QStringLiteral("Remark")}};
                // The bound is rolled again on every test of the loop, so a table gets at least
                // three and at most five data rows.
                for (int r = 0; r < 3 + dice.next(3); ++r)
                    rows << QStringList{QStringLiteral("S%1").arg(r + 1), QString::number(10 + dice.next(90)) + QStringLiteral(".5"),
                                        prose(++next, 1).section(QLatin1Char(' '), 0, 2)};
                text.table(rows);
            }
            text.beginColumns(2);
        }
    }
    // Closes the last column section, which the caller opened before calling paperBody.
    text.endColumns();
}

} // namespace

// The running head comes from setRunningHead's single-argument call. The title is the first
// sentence of its prose with the full stop removed, and the abstract paragraph sits above the
// two-column body. The dice passed to paperBody is the one seeded here.
OfficeText paper(int seed, int pages, int tables)
{
    Dice dice(seed);
    OfficeText text;
    // The year in the head cycles through 25 values as the seed grows.
    text.setRunningHead(QStringLiteral("Proceedings of the Workshop on Quiet Machines %1").arg(2000 + seed % 25));
    text.heading(prose(seed * 7 + 1, 1).chopped(1));
    text.paragraph(QStringLiteral("Abstract. ") + prose(seed * 7 + 2, 4));
    text.beginColumns(2);
    paperBody(text, dice, seed, pages, tables, false);
    return text;
}

// Builds one block per author: a name, then one to four lines from that author's affiliation row,
// always in row order. Authors are chosen by (seed + a) % 6, so more than six authors repeat
// names.
QList<QStringList> authorsOf(int seed, int authors)
{
    static const char* const names[] = {"Jane Mirren", "Tomas Okafor", "Lena Varga", "Ruth Abernathy", "Kenji Sato", "Ines Duarte"};
    static const char* const affiliations[][4] = {
        {"Department of Physics", "University of Eastford", "Eastford, United Kingdom", "jane.mirren@eastford.ac.uk"},
        {"Institute of Harbour Studies", "Northgate Polytechnic", "Northgate, Canada", "t.okafor@northgate.ca"},
        {"Quiet Machines Laboratory", "Central Research Centre", "Budapest, Hungary", "varga@qml.example.org"},
        {"School of Engineering", "Westmoor College", "Westmoor, Ireland", "r.abernathy@westmoor.ie"},
        {"Graduate School of Informatics", "Minato Institute of Technology", "Tokyo, Japan", "sato@mit.example.jp"},
        {"Centre for Acoustics", "University of the South Coast", "Faro, Portugal", "ines.duarte@usc.example.pt"}};
    // Mixing in the author count gives papers with the same seed but different author counts
    // different line counts.
    Dice dice(seed * 13 + authors);
    QList<QStringList> blocks;
    for (int a = 0; a < authors; ++a) {
        const int who = (seed + a) % 6;
        QStringList block{QLatin1String(names[who])};
        // One to four lines: authors rarely give the same number.
        const int lines = 1 + dice.next(4);
        for (int l = 0; l < lines; ++l)
            block << QLatin1String(affiliations[who][l]);
        blocks << block;
    }
    return blocks;
}

// The running head starts on page two, so the title takes the TitlePage style. Two authors get a
// centred "Abstract" heading and an indented abstract across the page before the columns open.
// Other counts start the columns first and open with an inline abstract paragraph. The body always
// gets one table and numbered section headings.
OfficeText titledPaper(int seed, int pages, int authors)
{
    Dice dice(seed);
    OfficeText text;
    text.setRunningHead(QStringLiteral("Letters on Quiet Machines, volume %1").arg(seed), false);
    text.heading(prose(seed * 7 + 1, 1).chopped(1));
    text.authors(authorsOf(seed, authors));
    const QString abstract = prose(seed * 7 + 2, 4);
    if (authors == 2) {
        text.subheading(QStringLiteral("Abstract"), true);
        text.abstract(abstract);
        text.beginColumns(2);
    } else {
        text.beginColumns(2);
        text.paragraph(QStringLiteral("Abstract\u2014") + abstract);
    }
    paperBody(text, dice, seed, pages, 1, true);
    return text;
}

// A fixed nine-line C++ function with four- and eight-space indents, so code() has leading spaces
// to keep.
QStringList listing()
{
    return {QStringLiteral("int count(const Node* node)"), QStringLiteral("{"), QStringLiteral("    int total = 0;"),
            QStringLiteral("    while (node) {"), QStringLiteral("        total += node->weight;"),
            QStringLiteral("        node = node->next;"), QStringLiteral("    }"), QStringLiteral("    return total;"),
            QStringLiteral("}")};
}

// Writes a PostScript program next to path, with the same base name and a .ps extension, and runs
// Ghostscript's pdfwrite device on it. The text wraps word by word in the PostScript itself, with
// a page number under each page. Success is judged only by the output file existing and being
// non-empty; the exit status of gs is not checked.
bool writeGhostscriptPdf(const QString& path, int seed)
{
    Dice dice(seed);
    // Units are points. lm and rm bound each line between 72 and 523, lines start at 760, and each
    // is 13 below the last. nl starts a new page with its folio once y falls below 70. w moves to
    // a new line before any word that would cross rm, then shows the word and a space.
    QString ps = QStringLiteral(
        "%!PS-Adobe-3.0\n"
        "/page 1 def /lm 72 def /rm 523 def /top 760 def /y top def /lh 13 def\n"
        "/body { /Times-Roman findfont 10.5 scalefont setfont } def\n"
        "/folio { gsave /Times-Roman findfont 9 scalefont setfont 290 40 moveto page 3 string cvs show grestore } def\n"
        "/nl { /y y lh sub def y 70 lt { folio showpage /page page 1 add def /y top def body } if lm y moveto } def\n"
        "/w { dup stringwidth pop currentpoint pop add rm gt { nl } if show ( ) show } def\n"
        "/para { nl nl } def\n"
        "body lm y moveto\n");
    // Each word goes through psString and is followed by w, so the PostScript itself decides where
    // lines break.
    auto paragraph = [&](const QString& text) {
        ps += QStringLiteral("para\n");
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ps += psString(word) + QStringLiteral(" w\n");
    };
    // Five paragraphs before the chart and six after it. The seeds are seed*31 + p and seed*31 +
    // 10 + p.
    for (int p = 0; p < 5; ++p)
        paragraph(prose(seed * 31 + p, 4 + dice.next(3)));
    // The chart: a framed plot of bars with axis numbers, a turned axis title and a key.
    ps += QStringLiteral(
        "para /y y 230 sub def\n"
        "gsave 110 y translate\n"
        "0.6 setlinewidth 0 0 moveto 0 180 lineto stroke 0 0 moveto 300 0 lineto stroke\n"
        "/Helvetica findfont 8 scalefont setfont\n"
        "0 1 4 { dup 45 mul -14 exch 3 sub moveto 25 mul 3 string cvs show } for\n");
    // Six bars 30 points wide and 45 apart, each 20 to 169 points tall. Each colour moves from
    // blue towards red; bar 0 is 0.2 0.4 0.8. The letters A to F sit 12 points below the axis.
    for (int bar = 0; bar < 6; ++bar) {
        const int height = 20 + dice.next(150);
        ps += QStringLiteral("%1 %2 %3 setrgbcolor %4 0 30 %5 rectfill 0 setgray %6 -12 moveto (%7) show\n")
                  .arg(0.2 + 0.1 * bar)
                  .arg(0.4)
                  .arg(0.8 - 0.1 * bar)
                  .arg(15 + bar * 45)
                  .arg(height)
                  .arg(22 + bar * 45)
                  .arg(QChar('A' + bar));
    }
    // Rotating by 90 runs the axis title upwards. The closing grestore undoes the translate, and
    // the current point moves 20 more points down for the caption.
    ps += QStringLiteral(
        "gsave -30 60 translate 90 rotate 0 0 moveto (Overhead) show grestore\n"
        "0.4 setlinewidth 215 130 80 45 rectstroke 222 162 moveto (Symbol Key) show\n"
        "0.8 0.2 0.2 setrgbcolor 222 145 8 8 rectfill 0 setgray 234 146 moveto (Latency) show\n"
        "grestore lm y 20 sub moveto /y y 20 sub def body\n");
    // The caption is shown at the current point without w, so it is not wrapped.
    ps += QStringLiteral("(Figure 1. Bars of measured overhead per sample.) show\n");
    for (int p = 0; p < 6; ++p)
        paragraph(prose(seed * 31 + 10 + p, 4 + dice.next(3)));
    // Prints the folio and ejects the last page, which nl has not yet sent.
    ps += QStringLiteral("folio showpage\n");
    const QFileInfo info(path);
    const QString source = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".ps");
    // The text goes out as Latin-1, which fits here because every word and label is ASCII.
    if (!TestFiles::writeFile(source, ps.toLatin1()))
        return false;
    TestFiles::run(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                          QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"),
                                          QStringLiteral("-sOutputFile=") + path, source});
    return QFileInfo(path).size() > 0;
}

// Paints the document straight onto a QPdfWriter at 300 dots per inch: a centred title, three
// paragraphs, a line chart, a caption and four more paragraphs. The file is complete only after
// painter.end(), so the size check comes last.
bool writeQtChartPdf(const QString& path, int seed)
{
    Dice dice(seed);
    // The folder is created first so the writer can open the file at path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    // 300/72, about 4.17, converts point sizes written as numbers into device pixels. For example
    // the 72-point left margin is 300 pixels.
    const double unit = 300.0 / 72; // device pixels per point
    // A text block starting 72 points from the left and 60 from the top, 451 points wide and 700
    // tall.
    const QRectF area(72 * unit, 60 * unit, 451 * unit, 700 * unit);
    double y = area.top();
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPointSizeF(16);
    title.setBold(true);
    painter.setFont(title);
    QRectF used;
    // drawText reports the rectangle it actually used in used, so the next line can start below
    // the real height of the title.
    painter.drawText(QRectF(area.left(), y, area.width(), 40 * unit), Qt::AlignHCenter | Qt::TextWordWrap,
                     prose(seed * 17, 1).chopped(1), &used);
    y = used.bottom() + 14 * unit;
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSizeF(10);
    painter.setFont(body);
    auto paragraph = [&](const QString& text) {
        // A new page starts when less than 80 points of the area remain, and y goes back to the
        // top.
        if (y > area.bottom() - 80 * unit) {
            writer.newPage();
            y = area.top();
        }
        // Each paragraph gets a 400-point tall box, and y moves to 8 points below the text that
        // was actually drawn.
        painter.drawText(QRectF(area.left(), y, area.width(), 400 * unit), Qt::TextWordWrap | Qt::AlignJustify, text, &used);
        y = used.bottom() + 8 * unit;
    };
    for (int p = 0; p < 3; ++p)
        paragraph(prose(seed * 17 + 1 + p, 3 + dice.next(2)));
    // The chart: axes, grid ticks with numbers, two curves, an axis title and a key.
    const QRectF plot(area.left() + 40 * unit, y + 10 * unit, 300 * unit, 160 * unit);
    painter.setPen(QPen(Qt::black, 0.8 * unit));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSizeF(7);
    painter.setFont(small);
    // Five ticks a quarter apart on each axis. The y labels read 0 to 100 in steps of 25, and the
    // x labels read 0 to 8 in steps of 2.
    for (int tick = 0; tick <= 4; ++tick) {
        const double ty = plot.bottom() - tick * plot.height() / 4;
        painter.drawText(QPointF(plot.left() - 16 * unit, ty + 3 * unit), QString::number(tick * 25));
        painter.drawText(QPointF(plot.left() + tick * plot.width() / 4 - 3 * unit, plot.bottom() + 10 * unit), QString::number(tick * 2));
    }
    for (int curve = 0; curve < 2; ++curve) {
        QPainterPath path;
        // 21 points a twentieth of the width apart. Each height is 0.2 plus 0.6 times (k % 17)/17
        // of the plot height, so the curves stay between 20% and about 76% of it.
        for (int i = 0; i <= 20; ++i) {
            const QPointF point(plot.left() + i * plot.width() / 20,
                                plot.bottom() - (0.2 + 0.6 * ((i * (curve + 3) + dice.next(5)) % 17) / 17.0) * plot.height());
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(curve == 0 ? QColor(200, 40, 40) : QColor(40, 40, 200), 1.2 * unit));
        painter.drawPath(path);
    }
    painter.setPen(Qt::black);
    painter.save();
    // The origin moves left of the axis and a little below its middle, and the rotation of -90
    // makes the title read bottom to top.
    painter.translate(plot.left() - 26 * unit, plot.center().y() + 20 * unit);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), QStringLiteral("Overhead"));
    painter.restore();
    // The key sits in the plot's top-right corner. It shows one red swatch labelled Latency.
    const QRectF key(plot.right() - 90 * unit, plot.top() + 4 * unit, 86 * unit, 34 * unit);
    painter.setPen(QPen(Qt::black, 0.5 * unit));
    painter.drawRect(key);
    painter.drawText(key.topLeft() + QPointF(4 * unit, 10 * unit), QStringLiteral("Symbol Key"));
    painter.fillRect(QRectF(key.left() + 4 * unit, key.top() + 18 * unit, 8 * unit, 8 * unit), QColor(200, 40, 40));
    painter.drawText(key.topLeft() + QPointF(16 * unit, 26 * unit), QStringLiteral("Latency"));
    // Sets y 30 points below the plot so the caption clears the x labels. The body font is set
    // again because the chart switched to the small font.
    y = plot.bottom() + 30 * unit;
    painter.setFont(body);
    paragraph(QStringLiteral("Figure 1. Overhead of the two methods over time."));
    for (int p = 0; p < 4; ++p)
        paragraph(prose(seed * 17 + 10 + p, 3 + dice.next(3)));
    painter.end();
    return QFileInfo(path).size() > 0;
}

} // namespace RealDocuments
