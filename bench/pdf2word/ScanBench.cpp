/*
 * Builds the scanned and Chinese test PDFs, converts each with our converter and with mutool,
 * scores the DOCX files, and prints one row per file and converter followed by totals and goal
 * verdicts. makeInputs writes the PDFs and returns a ScanInput for each one it managed to write.
 * convert times a single conversion and measures the resulting DOCX into a ScanResult.
 * runScanPages runs every input through "ours", "ours plain", "mutool" and "pdftotext", adding
 * each result to the counters that belong to its converter. Its return value covers only whether
 * our converter's runs failed and whether all five inputs were made.
 */
#include "bench/pdf2word/ScanBench.h"

#include "platform/pdf2word/com/Pdf2WordLib.h"
#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/platform/pdf2word/Pdf2WordCall.h"
#include "tests/platform/pdf2word/ScanPages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A picture is a figure's when both its sides are within this many points, or this share, of the
// figure's.
const double kSizeSlack = 10;
// fits allows the larger of kSizeSlack points and this share of the wanted size. For a 50-point
// side that is max(10, 5) = 10 points; for an 842-point side it is max(10, 84.2) = 84.2 points.
const double kSizeShare = 0.1;
// The scans' pages: A4.
const QSizeF kPage(595, 842);

// One benchmark file, together with what its conversions are scored against.
struct ScanInput
{
    QString name;
    QString pdf;
    QString source;          // Chinese: the text printed; else empty
    QVector<QRectF> figures; // where the page's figures stand (points)
    QString reference;       // the words a conversion should keep
    // The only input that sets this to false is the LibreOffice-printed Chinese PDF in makeInputs;
    // every other input keeps the default.
    bool scanned = true;     // a scan with a text layer (else a page printed as text)
};

// Our two roads: the layout road's DOCX keeps a scan whole, as the page shows it, its words under
// it; the plain road's reads the layer as the page's text and keeps the scan's figures.
enum class Road {
    // These values are passed as int to the conversion call in convert, so each number must stay
    // as it is.
    Layout = 0,
    Plain = 2
};

// The outcome of one converter on one file. When the conversion fails, only converted and seconds
// are set.
struct ScanResult
{
    bool converted = false;
    double seconds = 0;
    // Filled from ScanPages::cjkPairs; runScanPages sums parted and neighbours separately for each
    // converter.
    ScanPages::CjkPairs pairs;
    double sourcePairs = 0; // share of the printed text's character pairs kept
    int pictures = 0;
    int figuresKept = 0;
    bool keptWhole = false; // one picture as large as the page
    double words = 0;
};

// Applies the same tolerance to width and height. For example, fits(80, 75) holds because |80 -
// 75| = 5 <= max(10, 7.5).
bool fits(double size, double wanted)
{
    return std::abs(size - wanted) <= std::max(kSizeSlack, kSizeShare * wanted);
}

// The figures a picture of their own size stands for, each picture counted once.
int figuresKept(const QVector<QRectF>& figures, QList<QSizeF> pictures)
{
    // The pictures are taken by value, so removing matched pictures leaves the caller's list
    // untouched. Matching is greedy in figure order: an earlier figure can take a picture that a
    // later figure also needed.
    int kept = 0;
    for (const QRectF& figure : figures) {
        for (int i = 0; i < pictures.size(); ++i) {
            if (fits(pictures[i].width(), figure.width()) && fits(pictures[i].height(), figure.height())) {
                // Removing the matched picture stops one picture from counting for two figures of
                // the same size. The break is required because index i now points at the next
                // picture.
                pictures.removeAt(i);
                ++kept;
                break;
            }
        }
    }
    return kept;
}

// Each input is added only if its PDF was written. The Chinese scan depends on the printed report,
// and the glyph-less file depends on the scan, so all five inputs exist only when every step
// succeeds.
QList<ScanInput> makeInputs(const QString& folder, const HardPagesTools& tools)
{
    QDir().mkpath(folder);
    QList<ScanInput> inputs;
    const QStringList paragraphs = ScanPages::chineseParagraphs(0, 6);
    const QString printed = folder + QStringLiteral("/chinese.pdf");
    if (ScanPages::writeOfficeChinesePdf(printed, QStringLiteral("年度报告"), paragraphs)) {
        // The text printed into the PDF: the title, then the paragraphs separated by newlines.
        // characterPairsKept compares converted text against it.
        const QString source = QStringLiteral("年度报告\n") + paragraphs.join(QLatin1Char('\n'));
        // No figures, and scanned is false: this is the printed report itself, not a scan of it.
        inputs.append({QStringLiteral("Chinese, LibreOffice"), printed, source, {}, tools.referenceText(printed), false});
        // The printed report, drawn as a page image and noised, becomes the scan's picture.
        QImage page = ScanPages::drawnPage(printed, 300);
        ScanPages::addNoise(page, 16, 7);
        const QString scan = folder + QStringLiteral("/chinese-scan.pdf");
        if (ScanPages::writeTesseractPdf(page, scan, QStringLiteral("chi_sim"), "png")) {
            inputs.append({QStringLiteral("Chinese scan, Tesseract"), scan, source, {}, tools.referenceText(scan)});
            const QString glyphless = folder + QStringLiteral("/chinese-glyphless.pdf");
            // The glyph-less copy is made from the Tesseract scan, so it is attempted only after
            // that scan was written.
            if (ScanPages::writeGlyphlessFontLayerPdf(scan, glyphless))
                inputs.append({QStringLiteral("Chinese scan, glyph-less"), glyphless, source, {}, tools.referenceText(glyphless)});
        }
    }
    // writeOfficeDiagramPdf fills this with the diagram page's figure rectangles, and they are
    // copied into that input.
    QVector<QRectF> figures;
    const QString diagram = folder + QStringLiteral("/diagram.pdf");
    if (ScanPages::writeOfficeDiagramPdf(diagram, &figures)) {
        QImage page = ScanPages::drawnPage(diagram, 300);
        ScanPages::addNoise(page, 24, 8);
        const QString scan = folder + QStringLiteral("/diagram-scan.pdf");
        if (ScanPages::writeTesseractPdf(page, scan, QStringLiteral("eng"), "png"))
            inputs.append({QStringLiteral("LibreOffice diagram scan"), scan, QString(), figures, tools.referenceText(scan)});
    }
    // The diagram's rectangles are already stored in its input. Clearing the list ensures the Qt
    // page's input holds only its own figures.
    figures.clear();
    QImage page = ScanPages::figuresPage(&figures);
    ScanPages::addNoise(page, 24, 9);
    const QString qtScan = folder + QStringLiteral("/figures-scan.pdf");
    // Unlike the other scans, this one is written with "jpg" rather than "png".
    if (ScanPages::writeTesseractPdf(page, qtScan, QStringLiteral("eng"), "jpg"))
        inputs.append({QStringLiteral("Qt figures scan (JPEG)"), qtScan, QString(), figures, tools.referenceText(qtScan)});
    return inputs;
}

// The clock covers only the conversion, not the scoring. ours selects Pdf2WordCall with the given
// road; otherwise mutool converts. Only converted and seconds are filled when conversion fails.
ScanResult convert(const ScanInput& input, bool ours, Road road, const QString& folder, const HardPagesTools& tools)
{
    QDir().mkpath(folder);
    // runScanPages gives each converter its own folder, so outputs named after the same PDF do not
    // overwrite each other.
    const QString docx = folder + QLatin1Char('/') + QFileInfo(input.pdf).completeBaseName() + QStringLiteral(".docx");
    // Deletes any DOCX left from an earlier run so that scoring never reads it back.
    QFile::remove(docx);
    ScanResult result;
    QElapsedTimer clock;
    clock.start();
    // SUCCEEDED treats any non-negative HRESULT as success.
    result.converted = ours ? SUCCEEDED(Pdf2WordCall::convert(input.pdf, docx, 1, 1, int(road)).result) : tools.mutool(input.pdf, docx);
    result.seconds = clock.nsecsElapsed() / 1e9;
    if (!result.converted)
        return result;
    const QString text = tools.docxText(docx, 1);
    result.pairs = ScanPages::cjkPairs(text);
    // Stays 0 for inputs without printed source text; the row then shows "-".
    result.sourcePairs = input.source.isEmpty() ? 0 : ScanPages::characterPairsKept(input.source, text);
    const QList<QSizeF> pictures = ScanPages::pictureSizes(docx);
    result.pictures = pictures.size();
    // Receives its own copy of the sizes, so removing matched pictures does not change
    // result.pictures.
    result.figuresKept = figuresKept(input.figures, pictures);
    // The DOCX must hold exactly one picture with both sides near A4. The width tolerance is
    // max(10, 59.5) = 59.5, so any width from 535.5 to 654.5 points passes.
    result.keptWhole = pictures.size() == 1 && fits(pictures.front().width(), kPage.width()) && fits(pictures.front().height(), kPage.height());
    // The share of the reference text's words that the converted text keeps.
    result.words = DocumentPdfs::shareKept(DocumentPdfs::words(input.reference), DocumentPdfs::words(text));
    return result;
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

// Each converter's results go to separate counters. "ours plain" runs only on inputs with figures.
bool runScanPages(const QString& root, const HardPagesTools& tools, QTextStream& out)
{
    const QList<ScanInput> inputs = makeInputs(root + QStringLiteral("/scans"), tools);
    // A negative field width in QString::arg left-aligns the text, which is how the file and
    // converter columns line up.
    out << QStringLiteral("\nScans with a text layer and Chinese text (one run each; mutool convert the baseline; ours on the "
                          "layout road, and on the plain road for the scans' figures):\n"
                          "%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg(QStringLiteral("file"), -26)
               .arg(QStringLiteral("converter"), -10)
               .arg(QStringLiteral("s"), 7)
               .arg(QStringLiteral("CJK parted"), 14)
               .arg(QStringLiteral("source pairs"), 12)
               .arg(QStringLiteral("figures"), 9)
               .arg(QStringLiteral("whole"), 5)
               .arg(QStringLiteral("words"), 6);
    // Counts failures of both "ours" and "ours plain"; mutool failures are never counted.
    int failed = 0;
    int parted = 0;
    int neighbours = 0;
    // figures and kept are summed only on the plain road.
    int figures = 0;
    int kept = 0;
    // scans and whole are summed only on the layout road.
    int scans = 0;
    int whole = 0;
    int mutoolParted = 0;
    int mutoolNeighbours = 0;
    int layerParted = 0;
    int layerNeighbours = 0;
    for (const ScanInput& input : inputs) {
        for (const QString& converter : {QStringLiteral("ours"), QStringLiteral("ours plain"), QStringLiteral("mutool"), QStringLiteral("pdftotext")}) {
            const bool ours = converter == QLatin1String("ours");
            const bool plain = converter == QLatin1String("ours plain");
            // The three Chinese inputs have no figures, so the plain road is skipped for them.
            if (plain && input.figures.isEmpty())
                continue;
            ScanResult result;
            // The pdftotext row runs no converter and scores the reference text itself. seconds
            // and the figure counts stay 0, and words is 1 because the text is compared with
            // itself.
            if (converter == QLatin1String("pdftotext")) {
                // What the PDF's text (the layer) says, read as it is: the spaces it holds.
                result.converted = true;
                result.pairs = ScanPages::cjkPairs(input.reference);
                result.sourcePairs = input.source.isEmpty() ? 0 : ScanPages::characterPairsKept(input.source, input.reference);
                result.words = 1;
            } else {
                // ours || plain sends both of our rows to Pdf2WordCall. The folders become
                // "scans-ours", "scans-ours-plain" and "scans-mutool".
                result = convert(input, ours || plain, plain ? Road::Plain : Road::Layout,
                                 root + QStringLiteral("/scans-") + QString(converter).replace(QLatin1Char(' '), QLatin1Char('-')), tools);
            }
            if (ours) {
                failed += result.converted ? 0 : 1;
                parted += result.pairs.parted;
                neighbours += result.pairs.neighbours;
                // When all inputs are made, four of the five count here, since the printed Chinese
                // report is not a scan.
                scans += input.scanned ? 1 : 0;
                whole += input.scanned && result.keptWhole ? 1 : 0;
            } else if (plain) {
                failed += result.converted ? 0 : 1;
                figures += input.figures.size();
                kept += result.figuresKept;
            } else if (converter == QLatin1String("mutool")) {
                mutoolParted += result.pairs.parted;
                mutoolNeighbours += result.pairs.neighbours;
            } else {
                layerParted += result.pairs.parted;
                layerNeighbours += result.pairs.neighbours;
            }
            // The whole column is "-" for the printed report and for pdftotext. The words column
            // is filled only for inputs without Chinese source text.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                       .arg(input.name, -26)
                       .arg(converter, -10)
                       .arg(result.seconds, 7, 'f', 3)
                       .arg(QStringLiteral("%1/%2").arg(result.pairs.parted).arg(result.pairs.neighbours), 14)
                       .arg(input.source.isEmpty() ? QStringLiteral("-") : QString::number(result.sourcePairs, 'f', 3), 12)
                       .arg(QStringLiteral("%1/%2 (%3)").arg(result.figuresKept).arg(input.figures.size()).arg(result.pictures), 9)
                       .arg(input.scanned && converter != QLatin1String("pdftotext") ? (result.keptWhole ? QStringLiteral("yes") : QStringLiteral("no"))
                                                                                     : QStringLiteral("-"),
                            5)
                       .arg(input.source.isEmpty() ? QString::number(result.words, 'f', 3) : QStringLiteral("-"), 6);
            // Flushing makes each row appear as soon as its conversion ends.
            out.flush();
        }
    }
    // Each chained arg call fills the lowest placeholder still open. %8 and %9 therefore receive
    // kept and figures, and %10 and %11 receive whole and scans, even though the sentence names
    // %10 and %11 first.
    out << QStringLiteral("\nOver %1 files: neighbouring CJK characters parted by a space: ours %2 of %3, mutool %4 of %5, "
                          "the PDFs' own text (pdftotext) %6 of %7; scans kept whole on the layout road: ours %10 of %11; figures "
                          "kept as pictures of their size on the plain road: ours %8 of %9.\n")
               .arg(inputs.size())
               .arg(parted)
               .arg(neighbours)
               .arg(mutoolParted)
               .arg(mutoolNeighbours)
               .arg(layerParted)
               .arg(layerNeighbours)
               .arg(kept)
               .arg(figures)
               .arg(whole)
               .arg(scans);
    // Every goal but the first also requires a nonzero count, so a run with nothing to measure
    // does not pass.
    out << QStringLiteral("Goals for ours: no file fails (%1); no space between CJK characters where the source has none (%2); "
                          "every scan kept whole on the layout road (%3); every scan's figure kept as a picture on the plain road (%4).\n")
               .arg(verdict(failed == 0 && inputs.size() == 5), verdict(parted == 0 && neighbours > 0), verdict(whole == scans && scans > 0),
                    verdict(kept == figures && figures > 0));
    // Matches only the first goal; the CJK, whole-page and figure goals do not affect the return
    // value.
    return failed == 0 && inputs.size() == 5;
}
