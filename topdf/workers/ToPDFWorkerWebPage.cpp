/*
 * Converts a web page to PDF. It runs the QuillWeb tool with the page, an intermediate path and
 * numbers for the layout, then hands the intermediate to deliverPdf. A non-zero exit code alone
 * does not fail the task; only a run that did not finish, or one that left no file, does.
 */
#include "topdf/workers/ToPDFWorkerWebPage.h"

#include "app/core/Logger.h"
#include "app/core/ToolPaths.h"
#include "platform/process/ChildProcess.h"
#include "topdf/workers/PdfFinish.h"
#include "topdf/workers/ToPdfOutput.h"

#include <QFile>

namespace {

// Maps the layout's page size to the tool's numeric code; any size not listed here gets 0.
int pageSizeCode(int pageSize)
{
    switch (pageSize) {
    case LayoutSettingsData::Letter:
        return 2;
    case LayoutSettingsData::A3:
        return 8;
    case LayoutSettingsData::A5:
        return 9;
    case LayoutSettingsData::B5:
        return 1;
    default:
        return 0;
    }
}

} // namespace

ToPDFWorkerWebPage::ToPDFWorkerWebPage(ToPdfWorkerContext context)
    : m_context(std::move(context))
{
}

QStringList ToPDFWorkerWebPage::arguments(const ToPDFTask& task, const QString& output)
{
    const LayoutSettingsData& layout = task.layoutSettings;
    // The tool reads its arguments by position: source, output, page size code, margin in
    // millimetres, then 1 for landscape and 0 otherwise. For example, an A5 landscape page gives
    // "9", the margin, "1".
    return {task.file.filePath(), output, QString::number(pageSizeCode(layout.pageSize)),
            QString::number(LayoutSettingsData::marginMillimetres(layout.margin)),
            QString::number(layout.orientation == LayoutSettingsData::Landscape ? 1 : 0)};
}

bool ToPDFWorkerWebPage::execute(const ToPDFTask& task, int saveMode, const QString& outputFolder)
{
    m_resultPath.clear();
    // A missing source fails with WebPageFailed before any tool is started.
    if (!task.file.exists())
        return fail(ToPdfFailure::WebPageFailed);

    const QString intermediate = ToPdfOutput::temporaryPdfPath();
    // The tool may end with an error code over a picture it could not load and still write the
    // page: the PDF it leaves decides.
    const ChildProcess::Result run =
        ChildProcess::run(ToolPaths::path(ToolPaths::QuillWeb), arguments(task, intermediate),
                          ToPdfOutput::timeoutFor(task.file.filePath(), 5, 1), m_context.stopRequested);
    // Any outcome other than Finished, such as a time-out, fails the task even if a file was
    // written.
    if (run.outcome != ChildProcess::Outcome::Finished || !QFile::exists(intermediate)) {
        Logger::instance()->log(QStringLiteral("Web page to PDF [FAILED] %1 (%2, exit code %3)")
                                    .arg(task.file.filePath())
                                    .arg(int(run.outcome))
                                    .arg(run.exitCode),
                                Logger::Error);
        // A run that did not finish may have left a partial intermediate behind; it is removed
        // here.
        QFile::remove(intermediate);
        return fail(ToPdfFailure::ofProgram(run, ToPdfFailure::WebPageFailed));
    }

    ToPdfFailure::Reason failure = ToPdfFailure::None;
    const QString target = deliverPdf(m_context.service, intermediate, task, saveMode, outputFolder, &failure);
    if (target.isEmpty())
        return fail(failure);
    m_resultPath = target;
    return true;
}
