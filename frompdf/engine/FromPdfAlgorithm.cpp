/*
 * Converts a list of FromPDFTask records one by one, records each outcome in m_result, and emits
 * summary followed by finished. run resets the result, lets startStatistics total the pages and
 * send the start metrics, then sends each task to the image export or the document export.
 * Progress counts pages: finished image pages accumulate in m_pagesBefore, the converter's current
 * page is held in m_pagesInStep, and updateProgress displays their sum. During a task, keepFailure
 * holds its first failure reason, and noteOutcome turns that reason into a note.
 */
#include "frompdf/engine/FromPdfAlgorithm.h"

#include "app/core/IProgress.h"
#include "app/core/Logger.h"
#include "app/core/ProgressWait.h"
#include "app/core/UserContext.h"
#include "frompdf/engine/OutputFolder.h"
#include "frompdf/engine/PageImageExport.h"
#include "pdflib/service/DebenuDocument.h"
#include "services/metrics/UsageStatistics.h"
#include "services/metrics/WorkflowCounter.h"

namespace {

// Save-mode codes of the usage statistics.
int outFolderCode(int saveMode)
{
    // Save modes not listed here map to 0.
    switch (saveMode) {
    case SaveMode::SubFolder:
        return 1;
    case SaveMode::SourceFolder:
        return 2;
    case SaveMode::ChosenFolder:
        return 5;
    default:
        return 0;
    }
}

int pagesOf(const FromPDFTask& task)
{
    // Ranges are inclusive: (1,3) and (5,5) give 3 + 1 = 4 pages.
    if (task.ranges.isEmpty())
        return task.pageCount;
    int pages = 0;
    for (const PageRange& range : task.ranges)
        pages += range.second - range.first + 1;
    return pages;
}

} // namespace

FromPdfAlgorithm::FromPdfAlgorithm(QSharedPointer<DebenuService> service, IProgress* progress, Host host)
    : m_service(std::move(service))
    , m_host(std::move(host))
    , m_progress(progress)
{
    // Registered so that summary's argument can travel through queued connections.
    qRegisterMetaType<FromPdfRunResult>("FromPdfRunResult");
}

FromPdfAlgorithm::~FromPdfAlgorithm()
{
    Logger::instance()->log(QStringLiteral("FromPdfAlgorithm::~FromPdfAlgorithm"), Logger::Debug);
}

void FromPdfAlgorithm::setTasks(const FromPDFTaskList& tasks) { m_tasks = tasks; }
void FromPdfAlgorithm::setImageQuality(int quality) { m_imageQuality = quality; }

void FromPdfAlgorithm::setSaveMode(int mode, const QString& customFolder)
{
    m_saveMode = mode;
    m_customFolder = customFolder;
}

bool FromPdfAlgorithm::mergeImages(const QString& folder, const QString& format, const QString& output)
{
    return PageImageExport::mergeImages(folder, format, output);
}

QString FromPdfAlgorithm::documentFileName(const QString& baseName, const QString& format, const PageRange& range,
                                           bool singleRangeInUse, int pageCount)
{
    // Each name is filled in one call: a "%2" in the source's name stays as it is.
    const QString first = QString::number(range.first);
    // For "report", "docx" and range (2,4), the result is "report_2-4.docx".
    if (range.first != range.second)
        return QStringLiteral("%1_%2-%3.%4").arg(baseName, first, QString::number(range.second), format);
    // A single page (3,3) becomes "report.docx" only when it is the single range in use and
    // pageCount is 1; otherwise it is "report_3.docx".
    if (singleRangeInUse && pageCount == 1)
        return QStringLiteral("%1.%2").arg(baseName, format);
    return QStringLiteral("%1_%2.%3").arg(baseName, first, format);
}

void FromPdfAlgorithm::run()
{
    emit started();
    m_result = FromPdfRunResult();
    // Returning here also keeps startStatistics from dividing by a task count of zero.
    if (m_tasks.isEmpty()) {
        emit summary(m_result);
        emit finished();
        return;
    }
    startStatistics();
    // The bar counts the pages done: from 0, so that a run of one page is no busy bar.
    if (m_progress) {
        m_progress->setMinimum(0);
        m_progress->setMaximum(m_totalPages);
    }

    while (m_currentTask < m_taskCount) {
        // When the wait returns false, the remaining tasks are skipped, but the result is still
        // stored and summary and finished are still emitted.
        if (!waitWhilePaused())
            break;
        const FromPDFTask task = m_tasks.at(m_currentTask);
        // Both are per-task state, set during conversion and read by noteOutcome.
        m_failure = FromPdfFailure::None;
        m_picturesLeftOut = false;
        bool converted = false;
        // A format that is neither image, document nor text leaves converted false, and the task
        // is noted as failing with m_failure still at None.
        if (FromPDFTask::isImageFormat(task.format))
            converted = exportToImages(task);
        else if (FromPDFTask::isDocumentFormat(task.format) || FromPDFTask::isTextFormat(task.format))
            converted = exportToDocument(task);
        // A task cut short by a stop is not a failure of its own.
        if (!(m_progress && m_progress->isStopped()))
            noteOutcome(task, converted);
        // Called before the increment so the text shows this task's position counting from 1.
        updateProgress();
        ++m_currentTask;
    }

    // Recorded only when a user context was supplied.
    if (UserContext* context = m_host.userContext)
        context->setLastConvertedFile(UserContext::FromPdf, m_lastOutput);
    m_result.taskCount = m_taskCount;
    emit summary(m_result);
    emit finished();
}

void FromPdfAlgorithm::noteOutcome(const FromPDFTask& task, bool converted)
{
    const QString name = task.file.fileName();
    if (converted) {
        if (task.repaired)
            m_result.repaired.append(
                {name, tr("the file was damaged and has been repaired; pages found: %1").arg(task.pageCount)});
        if (m_picturesLeftOut)
            m_result.incomplete.append({name, tr("converted without some of its pictures; the log says which and why")});
        return;
    }
    // A file that went away, or became another file, since it was added says so better than what
    // the converter made of it.
    QString problem = SourceFileCheck::problem(task.file);
    if (problem.isEmpty()) {
        // Opens the file again with the task's password to tell an unreadable file apart from a
        // rejected password.
        const DebenuDocument document(m_service, task.file.filePath(), task.password);
        if (!document.isLoaded())
            problem = FromPdfFailure::text(FromPdfFailure::NotOpened);
        else if (document.isPasswordRequired())
            problem = FromPdfFailure::text(FromPdfFailure::PasswordRejected);
    }
    m_result.failures.append({name, problem.isEmpty() ? FromPdfFailure::text(m_failure) : problem});
}

void FromPdfAlgorithm::keepFailure(FromPdfFailure::Reason reason)
{
    // Later reasons are ignored until run resets m_failure for the next task.
    if (m_failure == FromPdfFailure::None)
        m_failure = reason;
}

void FromPdfAlgorithm::startStatistics()
{
    // Resets the task counter and page total for this run.
    m_taskCount = m_tasks.size();
    m_currentTask = 0;
    m_totalPages = 0;
    WorkflowCounter workflow;
    WorkflowCounter rangesWorkflow;
    int pageSum = 0;
    for (const FromPDFTask& task : m_tasks) {
        m_totalPages += pagesOf(task);
        const QString key = QStringLiteral("to") + task.format.toLower();
        workflow.add(key);
        // Only ranges the user committed count toward the page-range workflow.
        if (!task.ranges.isEmpty() && task.rangesChosen)
            rangesWorkflow.add(key);
        pageSum += task.pageCount;
    }
    clearUsageStatistics();
    setFromPdfOutFolder(outFolderCode(m_saveMode));
    setStartFilesCount(m_taskCount);
    // Integer division truncates: page counts of 3 and 4 give an average of 3. run has already
    // returned on an empty list, so m_taskCount is never zero here.
    setStartAvgPages(pageSum / m_taskCount);
    setStartWorkflow(workflow.toString());
    setStartPageRangesWorkflow(rangesWorkflow.toString());
    sendStartMetrics();
}

bool FromPdfAlgorithm::exportToImages(const FromPDFTask& task)
{
    PageImageExport exporter(m_service, m_progress);
    exporter.setImageQuality(m_imageQuality);
    exporter.setRunPages(m_totalPages);
    connect(&exporter, &PageImageExport::pageFinished, this, &FromPdfAlgorithm::onImagePageFinished);
    // Each task's output folder is chosen from its own source file and the save mode.
    const int error = exporter.exportTask(task, OutputFolder::forSource(task.file, m_saveMode, m_customFolder));
    if (!exporter.lastOutput().isEmpty())
        m_lastOutput = exporter.lastOutput();
    // Counts as written only when there was no error and at least one file was produced.
    const bool written = error == PageImageExport::NoError && !exporter.lastOutput().isEmpty();
    // Without an error and without an image the file did not open.
    if (!written)
        keepFailure(error != PageImageExport::NoError ? FromPdfFailure::ofImageExport(error) : FromPdfFailure::NotOpened);
    return written;
}

void FromPdfAlgorithm::onImagePageFinished()
{
    // Each finished image page adds one to the pages done.
    ++m_pagesBefore;
    updateProgress();
}

void FromPdfAlgorithm::onConverterProgress(int current, int)
{
    // Replaces the converter's page count rather than adding to it; the total argument is not
    // used.
    m_pagesInStep = current;
    updateProgress();
}

bool FromPdfAlgorithm::waitWhilePaused() const
{
    return ProgressWait::untilResumed(m_progress);
}

void FromPdfAlgorithm::updateProgress()
{
    if (!m_progress)
        return;
    const int value = m_pagesBefore + m_pagesInStep;
    m_progress->setValue(value);
    m_progress->setText(tr("%1 of %2 converting. %3 of %4 pages")
                            .arg(m_currentTask + 1)
                            .arg(m_taskCount)
                            .arg(value)
                            .arg(m_totalPages));
}
