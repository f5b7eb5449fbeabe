/*
 * Makes the PDFs the PDF-to-Word tests start from, and reads documents back through outside
 * programs. writeHtmlPdf lays HTML out with QTextDocument onto an A4 QPdfWriter. writeReportPdf
 * feeds it a fixed report whose expected words come from reportWords and reportBodyWords, and
 * writeInvisibleTextPdf assembles a one-page PDF from raw objects. officeToPdf, placedWords,
 * pageCount, zipEntry and zipEntries run LibreOffice, pdftotext, pdfinfo and unzip through
 * TestFiles::run and parse their output. words, shareKept and pairsOf turn texts into word lists
 * and score how much of one list another holds.
 */
#include "tests/platform/pdf2word/DocumentPdfs.h"

#include "tests/platform/pdflibrary/PdfLibraryFixtures.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

namespace DocumentPdfs {

bool writeHtmlPdf(const QString& path, const QString& html, const QList<QImage>& images)
{
    // The writer needs the folder to exist; making it here lets callers name a path in a folder
    // not yet created.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QTextDocument document;
    for (int i = 0; i < images.size(); ++i)
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("image%1").arg(i)), images[i]);
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    document.setHtml(html);
    // print splits the document into pages of the writer's size, breaking where a paragraph asks
    // for page-break-before, and puts a page number under each page; reportWords counts those
    // numbers as words.
    document.print(&writer);
    // Success is judged only by a non-empty file at path.
    return QFileInfo(path).size() > 0;
}

bool writeReportPdf(const QString& path)
{
    // A 240 x 120 picture: a filled rectangle and a filled ellipse on white. end() finishes
    // painting before the image is passed on.
    QImage picture(240, 120, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::white);
    painter.fillRect(20, 20, 100, 80, QColor(200, 30, 30));
    painter.setBrush(QColor(30, 30, 200));
    painter.drawEllipse(130, 20, 90, 80);
    painter.end();
    const QString html = QStringLiteral(
        "<h1 style=\"font-size:24pt\">Harvest Report</h1>"
        "<p>Apples and oranges filled the first baskets of the season while the farmers counted every "
        "crate twice before the trucks left the valley in the early morning.</p>"
        "<p><img src=\"image0\" width=\"240\" height=\"120\"></p>"
        "<p>Bananas and cherries followed later, carried along the river road by the second group of "
        "workers who sang all the way to the market.</p>"
        "<p style=\"page-break-before:always\">Grapes and melons closed the year on the second page.</p>");
    // The one picture becomes resource image0, the name the HTML's img tag asks for.
    return writeHtmlPdf(path, html, {picture});
}

QStringList reportBodyWords()
{
    // reportWords holds the page numbers as the tokens "1" and "2"; the report's prose has no such
    // token, so removeAll drops only them.
    QStringList body = reportWords();
    body.removeAll(QStringLiteral("1"));
    body.removeAll(QStringLiteral("2"));
    return body;
}

QStringList reportWords()
{
    // The same prose as writeReportPdf's HTML, split by words like any text read back, with 1
    // after the first page's text and 2 after the second's.
    return words(QStringLiteral(
        "Harvest Report Apples and oranges filled the first baskets of the season while the farmers counted "
        "every crate twice before the trucks left the valley in the early morning. Bananas and cherries "
        "followed later, carried along the river road by the second group of workers who sang all the way to "
        "the market. 1 Grapes and melons closed the year on the second page. 2"));
}

bool writeInvisibleTextPdf(const QString& path, const QString& text)
{
    // Backslashes are escaped before parentheses: in the other order the backslash added before
    // each parenthesis would be doubled again. A character Latin-1 lacks becomes ? in toLatin1.
    QByteArray escaped = text.toLatin1();
    escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    // Text render mode 3 neither fills nor strokes, so the text can be extracted but is not seen;
    // Helvetica at 14 points, 72 points from the left and 720 from the bottom.
    const QByteArray content = "BT /F1 14 Tf 3 Tr 72 720 Td (" + escaped + ") Tj ET";
    // The references assume the first entry is object 1: catalog, page tree, page, content stream
    // with its Length counted from content, font.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return TestFiles::writeFile(path, PdfLibraryFixtures::pdfFile(objects, 1));
}

QString officeToPdf(const QString& document, const QString& outFolder)
{
    QDir().mkpath(outFolder);
    // A profile folder inside outFolder gives each output folder its own LibreOffice user
    // installation; the setting takes a file URL, hence fromLocalFile.
    const QString profile = QDir(outFolder).filePath(QStringLiteral(".profile"));
    const QString soffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    // The exit status is not used; the result is judged by the output file below.
    TestFiles::run(soffice,
                   {QStringLiteral("--headless"),
                    QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(profile).toString()),
                    QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outFolder, document},
                   nullptr, nullptr, 180000);
    // LibreOffice names the PDF after the document's complete base name, so notes.v2.odt gives
    // notes.v2.pdf in outFolder; a missing or empty file gives an empty string.
    const QString pdf = QDir(outFolder).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf"));
    return QFileInfo(pdf).size() > 0 ? pdf : QString();
}

QVector<PlacedPage> placedWords(const QString& pdf)
{
    QByteArray html;
    // With -bbox pdftotext writes HTML with a page tag per PDF page and a word tag with a box per
    // word; "-" sends it to standard output, caught in html.
    TestFiles::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &html);
    // Non-greedy and matching across lines, so each match ends at its own page's </page> and
    // captures only that page's words. The number patterns accept digits and dots only.
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">(.*?)</page>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<PlacedPage> pages;
    for (QRegularExpressionMatchIterator it = pageTag.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        const QRegularExpressionMatch page = it.next();
        PlacedPage placed;
        placed.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        for (QRegularExpressionMatchIterator words = wordTag.globalMatch(page.captured(3)); words.hasNext();) {
            const QRegularExpressionMatch word = words.next();
            QString text = word.captured(5);
            // Entities are undone with &amp; last, so a word written as &amp;lt; becomes the text
            // &lt; and not <.
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            // xMin,yMin and xMax,yMax become the box's opposite corners, in points from the page's
            // top left.
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            placed.words.append({text, QRectF(topLeft, QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()))});
        }
        pages.append(placed);
    }
    return pages;
}

QStringList words(const QString& text)
{
    // Ligatures (such as "fi") unfolded, so that every reader spells the words alike; a soft
    // hyphen (where a word may break at a line's end) is within its word.
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    // The soft hyphen goes before NFKC normalisation; any run of characters other than letters,
    // digits or underscore splits words, empty pieces dropped: "Report. 1" gives Report and 1.
    return QString(text).remove(QChar(0x00AD)).normalized(QString::NormalizationForm_KC).split(separators, Qt::SkipEmptyParts);
}

double shareKept(const QStringList& reference, const QStringList& items)
{
    // Counting each item makes the score compare multisets: reference [a, a, b] against items [a,
    // b, c] keeps a once and b once, 2 of 3, about 0.67.
    QHash<QString, int> left;
    for (const QString& item : items)
        ++left[item];
    int kept = 0;
    for (const QString& item : reference) {
        // operator[] inserts a zero count for a reference word that items lacks, so that word
        // keeps nothing.
        int& count = left[item];
        if (count > 0) {
            --count;
            ++kept;
        }
    }
    // An empty reference scores 1.0 rather than dividing by zero.
    return reference.isEmpty() ? 1.0 : double(kept) / reference.size();
}

QStringList pairsOf(const QStringList& words)
{
    QStringList pairs;
    // n words give n - 1 pairs: [a, b, c] gives "a b" and "b c"; fewer than two words give none.
    for (int i = 1; i < words.size(); ++i)
        pairs << words[i - 1] + QLatin1Char(' ') + words[i];
    return pairs;
}

int pageCount(const QString& pdf)
{
    QByteArray info;
    TestFiles::run(QStringLiteral("pdfinfo"), {pdf}, &info);
    // pdfinfo prints a line such as "Pages: 3"; when it fails or prints no such line the capture
    // is empty and toInt gives 0.
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(info)).captured(1).toInt();
}

QByteArray zipEntry(const QString& package, const QString& entry)
{
    QByteArray out;
    // unzip -p writes the entry's bytes to standard output without extracting files.
    TestFiles::run(QStringLiteral("unzip"), {QStringLiteral("-p"), package, entry}, &out);
    return out;
}

QStringList zipEntries(const QString& package)
{
    QByteArray out;
    // -Z1 lists only the entry names, one per line.
    TestFiles::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package}, &out);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace DocumentPdfs
