/*
 * Converts office documents and HTML pages to PDF through the shared office service. That service
 * writes an intermediate PDF, which deliverPdf then keeps as a merge part or finishes into the
 * output file.
 */
#include "topdf/workers/ToPDFWorkerOffice.h"

#include "app/core/Logger.h"
#include "shared/office/OfficeService.h"
#include "topdf/workers/PdfFinish.h"
#include "topdf/workers/ToPdfOutput.h"

namespace {

void log(const QString& text)
{
    Logger::instance()->log(text, Logger::Debug);
}

} // namespace

ToPDFWorkerOffice::ToPDFWorkerOffice(ToPdfWorkerContext context)
    : m_context(std::move(context))
{
}

bool ToPDFWorkerOffice::execute(const ToPDFTask& task, int saveMode, const QString& outputFolder)
{
    m_resultPath.clear();
    const QString source = task.file.filePath();
    ToPdfOutput::logTaskBegin(QStringLiteral("Convert doc office to pdf. Begin"), source);
    // Any suffix outside this fixed list fails with NotSupported before the office service runs.
    if (!ToPdfOutput::hasSuffix(source, {"doc", "docx", "odt", "ods", "xls", "xlsx", "htm", "html"}))
        return fail(ToPdfFailure::NotSupported);

    const QString intermediate = ToPdfOutput::temporaryPdfPath();
    log(QStringLiteral("Create temporary pdf file"));
    if (!OfficeService::instance().saveDocAs(source, intermediate, m_context.stopRequested)) {
        log(QStringLiteral("Can not convert office document to PDF :%1").arg(source));
        // The service's last outcome turns a time-out into TimedOut and the memory bound into
        // OfficeOverMemory; every other failure becomes OfficeFailed.
        return fail(ToPdfFailure::ofProgram(OfficeService::instance().lastOutcome(), ToPdfFailure::OfficeFailed));
    }
    log(QStringLiteral("pdf written. Temporary file path:%1").arg(intermediate));

    ToPdfFailure::Reason failure = ToPdfFailure::None;
    // deliverPdf sets failure only when it returns an empty path.
    const QString target = deliverPdf(m_context.service, intermediate, task, saveMode, outputFolder, &failure);
    if (target.isEmpty())
        return fail(failure);
    m_resultPath = target;
    ToPdfOutput::logTaskEnd(target);
    return true;
}
