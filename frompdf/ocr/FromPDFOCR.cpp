/*
 * Runs the OCR conversion as a loop over three steps (load, recognise, save), driven by m_step
 * until fail() or save() sets m_done. Load opens the PDF and starts the reader with the resolved
 * Tesseract language. Each recognise pass renders one page to a temporary JPEG, reads it through
 * OcrPageReader and stores its text by page number. Save picks the output route from the path's
 * suffix and the paragraph flag. The outcome stays in m_errorType, which callers read after
 * finished().
 */
#include "frompdf/ocr/FromPDFOCR.h"

#include "app/core/FileSystem.h"
#include "app/core/IProgress.h"
#include "app/core/Logger.h"
#include "app/core/ProgressWait.h"
#include "app/core/ToolPaths.h"
#include "frompdf/ocr/OcrParagraphBuilder.h"
#include "pdflib/service/DebenuDocument.h"
#include "platform/pdflibrary/PageImageFormat.h"
#include "shared/office/OfficeService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextStream>

namespace {

// The resolution and image format given to renderPageToFile for every page; kPageBreak is appended
// after each page's HTML to ask for a page break there.
const double kRenderDpi = 300.0;
const int kRenderJpeg = int(dpl::PageImageFormat::Jpeg);
const char* const kPageBreak = "<DIV style=\"page-break-after:always\"></DIV>";

// A fresh unique name in the cache folder for each call, so the image of one page never overwrites
// another's.
QString temporaryPath(const QString& suffix)
{
    return QDir::toNativeSeparators(FileSystem::cachePath() + QLatin1Char('/') + FileSystem::createUniqueId()
                                    + suffix);
}

// Compared case-insensitively, so "REPORT.TXT" matches ".txt".
bool hasSuffix(const QString& path, std::initializer_list<const char*> suffixes)
{
    for (const char* suffix : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Recognised text as HTML: markup characters stay text, line breaks stay line breaks.
QString plainTextAsHtml(const QString& text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

void log(const QString& text, int level)
{
    Logger::instance()->log(text, level);
}

} // namespace

FromPDFOCR::FromPDFOCR(QSharedPointer<DebenuService> service, const QString& sourcePath, const QString& password,
                       const QString& outputPath, int firstPage, int lastPage, const QString& ocrLanguage,
                       bool buildParagraphs, IProgress* progress, LanguageResolver languages, QObject* parent)
    : QObject(parent)
    , m_progress(progress)
    , m_service(std::move(service))
    , m_sourcePath(sourcePath)
    , m_outputPath(outputPath)
    , m_password(password)
    , m_firstPage(firstPage)
    , m_lastPage(lastPage)
    , m_currentPage(firstPage)
    , m_ocrLanguage(ocrLanguage)
    , m_buildParagraphs(buildParagraphs)
    , m_languages(std::move(languages))
{
    // A stop ends the page being recognised (and the loading of the languages), not only the
    // pages after it.
    if (m_progress)
        m_reader.setCancelCheck([progress = m_progress] { return progress->isStopped(); });
}

FromPDFOCR::~FromPDFOCR() = default;

QString FromPDFOCR::tessdataPath()
{
    return QDir::toNativeSeparators(ToolPaths::path(ToolPaths::TessData));
}

QString FromPDFOCR::tesseractLanguage() const
{
    // With a resolver, its answer is used as it is. Without one, "DE" becomes "de" and is used
    // only when "de.traineddata" exists in tessdata; otherwise the result is "eng".
    if (m_languages)
        return m_languages(m_ocrLanguage);
    const QString name = m_ocrLanguage.toLower();
    if (!name.isEmpty() && QFileInfo::exists(tessdataPath() + QStringLiteral("/%1.traineddata").arg(name)))
        return name;
    return QStringLiteral("eng");
}

void FromPDFOCR::run()
{
    log(QStringLiteral("OCR conversion [BEGIN]"), Logger::Debug);
    // Everything is reset at the start, so each call converts the whole range from its first page.
    m_step = Load;
    m_done = false;
    m_errorType = NoError;
    m_currentPage = m_firstPage;
    m_pageTexts.clear();

    // Progress is checked before every step, so a pause or stop takes effect before loading,
    // between pages and before saving.
    while (!m_done) {
        // A pause waits here without spending processor time; a stop ends the conversion.
        if (m_progress && !ProgressWait::untilResumed(m_progress)) {
            fail(Stopped);
            break;
        }
        switch (m_step) {
        case Load:
            load();
            break;
        case Recognize:
            recognizeNextPage();
            break;
        case Save:
            save();
            break;
        default:
            m_done = true;
            break;
        }
    }

    m_done = false;
    log(m_errorType == NoError ? QStringLiteral("OCR conversion [OK]") : QStringLiteral("OCR conversion [FAILED]"),
        Logger::Debug);
    emit finished();
}

void FromPDFOCR::fail(int errorType)
{
    m_errorType = errorType;
    m_done = true;
}

void FromPDFOCR::load()
{
    // reset() releases any document from an earlier run. isLoaded is checked first: a file that
    // opens but stays locked counts as a password failure, not a load failure.
    m_document.reset(new DebenuDocument(m_service, m_sourcePath, m_password, false));
    if (!m_document->isLoaded()) {
        log(QStringLiteral("Load file [FAILED] '%1'").arg(m_sourcePath), Logger::Error);
        fail(LoadFailed);
        return;
    }
    if (m_document->isPasswordRequired()) {
        log(QStringLiteral("Open file [FAILED] '%1'").arg(m_sourcePath), Logger::Error);
        fail(PasswordFailed);
        return;
    }
    log(QStringLiteral("Load document [OK]"), Logger::Debug);
    log(QStringLiteral("Tessdata:%1").arg(tessdataPath()), Logger::Debug);
    const QString language = tesseractLanguage();
    log(QStringLiteral("Lang:%1").arg(language), Logger::Debug);
    // init can fail because the cancel check ended the loading. wasCancelled tells that case
    // apart, so it is reported as Stopped, not EngineFailed.
    if (!m_reader.init(tessdataPath(), language)) {
        if (m_reader.wasCancelled()) {
            fail(Stopped);
            return;
        }
        log(QStringLiteral("Initialize OCR SDK [FAILED]"), Logger::Error);
        fail(EngineFailed);
        return;
    }
    log(QStringLiteral("Load OCR [OK]"), Logger::Debug);
    m_step = Recognize;
}

void FromPDFOCR::recognizeNextPage()
{
    // Past the last page the step becomes Save. When firstPage > lastPage this happens at once,
    // and save writes no page texts.
    if (m_currentPage > m_lastPage) {
        m_step = Save;
        return;
    }
    // Counted from the range's start, so that a range beginning at page 40 reports 1, 2, ...
    emit progressChanged(m_currentPage - m_firstPage + 1, m_lastPage - m_firstPage + 1);
    QString text;
    if (!scanPage(m_currentPage, &text)) {
        // A cancelled read counts as a stop; otherwise the reader's too-large flag picks
        // PageTooLarge over PageFailed. Any failed page ends the run before save, so nothing is
        // written.
        if (m_reader.wasCancelled())
            fail(Stopped);
        else
            fail(m_reader.wasTooLarge() ? PageTooLarge : PageFailed);
        return;
    }
    // QMap keeps its keys sorted, so every save path writes the pages in page order.
    m_pageTexts.insert(m_currentPage, text);
    ++m_currentPage;
}

bool FromPDFOCR::scanPage(int page, QString* text)
{
    const QString imagePath = temporaryPath(QStringLiteral(".jpg"));
    // Only the result 1 leads to recognition; 0 and 2 give the render reason, and any other value
    // the unknown-error reason.
    const int rendered = m_document->renderPageToFile(kRenderDpi, page, kRenderJpeg, imagePath);
    QString reason;
    bool recognised = false;
    if (rendered == 1)
        recognised = m_reader.recognizeFile(imagePath, text, &reason);
    else if (rendered == 0 || rendered == 2)
        reason = QStringLiteral("The page could not be rendered");
    else
        reason = QStringLiteral("Render page to image. Unknown error");
    QFile::remove(imagePath);
    // A cancelled page logs nothing, so a stop does not appear as an error.
    if (!recognised && !m_reader.wasCancelled())
        log(QStringLiteral("Scan document page:%1").arg(reason), Logger::Error);
    return recognised;
}

// ".txt" gets plain text. Otherwise buildParagraphs chooses paragraph HTML over one block per
// page, and either is written directly or through LibreOffice. m_done is set even after a failed
// save, which has already set the error.
void FromPDFOCR::save()
{
    // Text and HTML outputs are written here directly: LibreOffice's conversion does not make them.
    if (hasSuffix(m_outputPath, {".txt"})) {
        saveText(m_outputPath);
    } else if (m_buildParagraphs) {
        saveParagraphs();
    } else {
        savePages();
    }
    m_done = true;
}

bool FromPDFOCR::saveText(const QString& path)
{
    // Written under a temporary name and committed only when complete: a failed write leaves no file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        log(QStringLiteral("Open file for write [FAILED] File: '%1' Error: '%2'").arg(path, file.errorString()),
            Logger::Error);
        fail(SaveFailed);
        return false;
    }
    // UTF-8 with a byte-order mark. The page texts are joined with nothing between them, each
    // exactly as the reader returned it.
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream.setGenerateByteOrderMark(true);
    for (const QString& text : qAsConst(m_pageTexts))
        stream << text;
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        log(QStringLiteral("Save to:'%1' [FAILED]. Error:'%2'").arg(path, file.errorString()), Logger::Error);
        fail(SaveFailed);
        return false;
    }
    return true;
}

void FromPDFOCR::savePages()
{
    QString html;
    // Each page becomes escaped text plus a page break; for example "a<b\nc" becomes "a&lt;b<br>c"
    // followed by kPageBreak.
    for (const QString& text : qAsConst(m_pageTexts))
        html += plainTextAsHtml(text) + QLatin1String(kPageBreak);
    // ".odt" is accepted here but not in saveParagraphs: page-by-page ODT is made by Qt's own
    // writer, while paragraph ODT goes through LibreOffice.
    if (hasSuffix(m_outputPath, {".odt", ".html", ".htm"})) {
        if (!writeHtml(m_outputPath, html))
            fail(SaveFailed);
        return;
    }
    saveThroughOffice(html);
}

void FromPDFOCR::saveParagraphs()
{
    const QString html = OcrParagraphs::buildHtml(m_pageTexts);
    if (hasSuffix(m_outputPath, {".html", ".htm"})) {
        if (!writeHtml(m_outputPath, html))
            fail(SaveFailed);
        return;
    }
    saveThroughOffice(html);
}

void FromPDFOCR::saveThroughOffice(const QString& html)
{
    const QString htmlPath = temporaryPath(QStringLiteral(".html"));
    if (!writeHtml(htmlPath, html)) {
        fail(SaveFailed);
        return;
    }
    log(QStringLiteral("Save to ODF:%1").arg(QStringLiteral("[OK]")), Logger::Error);
    OfficeService& office = OfficeService::instance();
    // A stop ends LibreOffice too: the run ends as at any other step, without output.
    IProgress* progress = m_progress;
    const auto stopped = [progress] { return progress && progress->isStopped(); };
    // The temporary HTML is deleted after a success or a stop; after any other failure it stays in
    // the cache folder.
    if (office.saveDocAs(htmlPath, m_outputPath, stopped)) {
        log(QStringLiteral("Save to doc: '%1' [OK]").arg(m_outputPath), Logger::Debug);
        QFile::remove(htmlPath);
        return;
    }
    // The stop check is asked again after saveDocAs fails, so a stop during the conversion is not
    // mistaken for LibreOffice's own failure.
    if (stopped()) {
        QFile::remove(htmlPath);
        fail(Stopped);
        return;
    }
    log(QStringLiteral("Office service. Error message:%1 Error code:%2")
            .arg(office.errorMessage(), QString::number(office.errorCode())),
        Logger::Debug);
    fail(SaveFailed);
}

bool FromPDFOCR::writeHtml(const QString& path, const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    // ODF for an ".odt", HTML otherwise, made in memory (the writer closes its device) and saved
    // under a temporary name that takes the path only when complete: a failed write leaves no file.
    QBuffer bytes;
    const QByteArray format = hasSuffix(path, {".odt"}) ? QByteArrayLiteral("odf") : QByteArrayLiteral("html");
    QTextDocumentWriter writer(&bytes, format);
    QSaveFile file(path);
    // The && chain stops at the first failure: a document that was not written never opens the
    // file, and a short write is never committed.
    if (writer.write(&document) && file.open(QIODevice::WriteOnly) && file.write(bytes.data()) == bytes.size()
        && file.commit())
        return true;
    log(QStringLiteral("Save to:'%1' [FAILED]. Error:'%2'").arg(path, file.errorString()), Logger::Error);
    return false;
}
