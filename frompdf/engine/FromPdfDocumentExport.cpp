// The document branch of the conversion run: one task's ranges through the OCR converter or the
// PDF-to-Word converter.

#include "frompdf/engine/FromPdfAlgorithm.h"

#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "frompdf/check/CheckController.h"
#include "frompdf/engine/OutputFolder.h"
#include "frompdf/engine/RangeExtraction.h"
#include "frompdf/ocr/FromPDFOCR.h"
#include "frompdf/word/FromPDFToDoc.h"
#include "pdflib/service/DebenuDocument.h"
#include "pdflib/service/DebenuService.h"
#include "services/metrics/MetricSender.h"

#include <QDir>
#include <QStandardPaths>

#include <memory>

namespace {

void logDebug(const QString& text)
{
    Logger::instance()->log(text, Logger::Debug);
}

} // namespace

// Only scanned tasks get the question, and a stored "for all" answer wins over asking. The skip
// flag is checked before the use flag. The answer's applyToAll sets only the flag of the side
// chosen, so later scanned tasks in the same run take that answer without a prompt. For example,
// choosing OCR with apply-to-all sets m_useOcrForAll, and the next scanned task returns true
// before reaching the controller.
bool FromPdfAlgorithm::askUseOcr(const FromPDFTask& task)
{
    if (!task.scanned || m_skipOcrForAll)
        return false;
    if (m_useOcrForAll)
        return true;
    // The question needs the controller the application installs; without it (no GUI) the file
    // converts without OCR.
    CheckController* controller = m_host.checkController;
    if (!controller)
        return false;
    const CheckController::Answer answer = controller->ask(task.file.fileName());
    if (answer.useOcr)
        m_useOcrForAll = answer.applyToAll;
    else
        m_skipOcrForAll = answer.applyToAll;
    return answer.useOcr;
}

// Writes one output file per range and returns true only when every range wrote its file. A task
// with no ranges is kept as PagesOutside and writes nothing.
bool FromPdfAlgorithm::exportToDocument(const FromPDFTask& task)
{
    if (task.ranges.isEmpty()) {
        keepFailure(FromPdfFailure::PagesOutside);
        return false;
    }
    const bool useOcr = askUseOcr(task);
    const QString folder = OutputFolder::forSource(task.file, m_saveMode, m_customFolder);
    PageRangeList ranges = task.ranges;
    QString source = task.file.absoluteFilePath();
    QString password = task.password;
    bool needsDecryption = task.passwordRequired || task.encrypted;
    QStringList temporary;
    // The joined PDF below is written into this cache location, which may not exist yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));

    // With split off and several ranges, the ranges are first extracted into one temporary PDF so
    // the user gets a single output. For example, ranges 1-3 and 7-9 become a 6-page file that
    // converts as range 1-6. If the extraction fails, the original ranges stay and each converts
    // to its own file.
    if (!task.split && task.ranges.size() > 1) {
        const QString joined = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                        + QLatin1Char('/') + FileSystem::createUniqueId()
                                                        + QStringLiteral(".pdf"));
        if (RangeExtraction::extractToFile(m_service, source, password, task.encrypted, task.ranges, joined)) {
            temporary << joined;
            // The joined file's page count is read back from the library rather than summed from
            // the ranges.
            const int pages = DebenuDocument(m_service, joined, QString(), false).pageCount();
            ranges = {PageRange(1, pages)};
            source = joined;
            // The joined file is written without encryption.
            password.clear();
            needsDecryption = false;
        }
    }

    m_pagesInStep = 0;
    int error = NoError;
    // Every range wrote its file: what the user counts as converted.
    int rangesWritten = 0;
    const QString baseName = task.file.completeBaseName();
    // A false result from waitWhilePaused ends the loop early; the ranges not reached are not
    // written, so the task returns false.
    for (const PageRange& range : ranges) {
        if (!waitWhilePaused())
            break;
        // The "only range" argument uses the ranges after joining, so a joined file is named as a
        // single range.
        const QString name = documentFileName(baseName, task.format, range, ranges.size() == 1, task.pageCount);
        const QString output = FileSystem::uniqueFilePath(folder, name);
        int rangeError = NoError;
        if (useOcr) {
            rangeError = convertWithOcr(task, source, password, output, range);
        } else {
            // Only the Word path decrypts; the OCR converter receives the original source and its
            // password. After one successful decryption, source points at the decrypted copy and
            // needsDecryption is cleared, so later ranges reuse that copy.
            if (needsDecryption) {
                logDebug(QStringLiteral("Decrypt file to temp"));
                const QString decrypted =
                    QDir::toNativeSeparators(FileSystem::cachePath() + QLatin1Char('/') + FileSystem::createUniqueId());
                const int result = m_service->decryptFile(source, decrypted, password);
                logDebug(QStringLiteral("Decrypt result:%1").arg(result));
                if (result == 1) {
                    temporary << decrypted;
                    source = decrypted;
                    password.clear();
                    needsDecryption = false;
                } else {
                    logDebug(QStringLiteral("Decrypt [FAILED]"));
                    error = DecryptFailed;
                    keepFailure(FromPdfFailure::PasswordRejected);
                }
            }
            rangeError = convertWithWord(source, password, output, range);
        }
        // Codes above zero become the task's error for the metric. A negative code, such as -1
        // from convertWithWord, leaves error as it was.
        if (rangeError == NoError) {
            m_lastOutput = output;
            ++rangesWritten;
        } else if (rangeError > 0) {
            error = rangeError;
        }
        // Each range reports its pages from 1; what it did counts before the next range.
        m_pagesBefore += m_pagesInStep;
        m_pagesInStep = 0;
    }

    // Temporary files (the joined PDF and any decrypted copy) are removed after all ranges,
    // whether they succeeded or not.
    FileSystem::removeFiles(temporary);
    if (error != NoError)
        MetricSender::sendMetric(QStringLiteral("err1"), QStringLiteral("to") + task.format.toLower(), QString::number(error));
    return rangesWritten == ranges.size();
}

int FromPdfAlgorithm::convertWithOcr(const FromPDFTask& task, const QString& source, const QString& password,
                                     const QString& output, const PageRange& range)
{
    // Paragraphs are built unless the host supplies a check and that check refuses the language.
    const bool buildParagraphs = m_host.canBuildParagraphs ? m_host.canBuildParagraphs(task.ocrLanguage) : true;
    FromPDFOCR converter(m_service, source, password, output, range.first, range.second, task.ocrLanguage,
                         buildParagraphs, m_progress, m_host.tesseractLanguage);
    // The converter names the page it starts on; done are the pages before it, and the whole
    // range once it has written its output.
    connect(&converter, &FromPDFOCR::progressChanged, this,
            [this](int current, int total) { onConverterProgress(current - 1, total); });
    converter.run();
    if (converter.errorType() != 0) {
        keepFailure(FromPdfFailure::ofOcr(converter.errorType()));
        // The converter's error type is offset by OcrErrorBase, so OCR codes stay apart from the
        // Word converter's codes.
        return OcrErrorBase + converter.errorType();
    }
    // Marks the whole range as done; for example, range 4-9 reports 6 of 6.
    onConverterProgress(range.second - range.first + 1, range.second - range.first + 1);
    return NoError;
}

int FromPdfAlgorithm::convertWithWord(const QString& source, const QString& password, const QString& output,
                                      const PageRange& range)
{
    // Each attempt builds a fresh converter on the same source and output. m_picturesLeftOut is
    // only ever switched on, so pictures left out by either attempt are remembered.
    auto convert = [&](int mode) {
        FromPDFToDoc converter(source, password, output, range.first, range.second, m_progress);
        converter.setMode(mode);
        connect(&converter, &FromPDFToDoc::progressChanged, this, &FromPdfAlgorithm::onConverterProgress);
        converter.convert();
        m_picturesLeftOut = m_picturesLeftOut || !converter.leftOut().isEmpty();
        // A failure that the retry in mode 2 overcomes is no reason of the task's.
        if (mode == 2 || converter.status() != FromPDFToDoc::RetryInMode2)
            keepFailure(FromPdfFailure::ofWord(converter.result()));
        return converter.status();
    };
    int status = convert(0);
    if (status == FromPDFToDoc::RetryInMode2) {
        // Progress is reset so the retry's pages are not counted on top of the first attempt.
        m_pagesInStep = 0;
        status = convert(2);
    }
    // Maps the converter's final status to the task's error codes; status 2 becomes DecryptFailed.
    switch (status) {
    case 0:
        return NoError;
    case 1:
        return WordStatus1;
    case 2:
        return DecryptFailed;
    case 3:
        return WordStatus3;
    case 4:
        return WordFailed;
    case 5:
        return WordRetryFailed;
    default:
        return -1; // no output, and no code of its own
    }
}
