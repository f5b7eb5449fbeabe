/*
 * Examines a list of paths one by one on the calling thread. It collects a task for each readable
 * PDF and the path of each one the library cannot read, while driving a progress dialog. After
 * every file, processEvents lets the dialog's stop take effect; a stop discards both lists, and
 * finished then reports false. Paths that are not existing .pdf files are passed over without a
 * report. Results go out through finished(ok, tasks), followed by complete.
 */
#include "frompdf/engine/InformationWorkerList.h"

#include "app/core/Logger.h"
#include "frompdf/engine/PdfFacts.h"
#include "pdflib/service/DebenuDocument.h"

#include <QCoreApplication>
#include <QFileInfo>

InformationWorkerList::InformationWorkerList(QSharedPointer<DebenuService> service, const QStringList& paths,
                                             IProgress* progress, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_paths(paths)
    , m_progress(progress)
{
}

IProgress* InformationWorkerList::progress()
{
    // Without a progress, the member m_nullProgress stands in, so run needs no null checks.
    return m_progress ? m_progress : &m_nullProgress;
}

void InformationWorkerList::run()
{
    emit started();
    Logger* logger = Logger::instance();
    logger->log(QStringLiteral("Add worker running..."), Logger::Debug);

    const int count = m_paths.size();
    progress()->reset();
    // The bar runs from 1 to the file count and starts at 1; setValue(i) after each file makes 3
    // files show 1, 2 and 3.
    progress()->setMinimum(1);
    progress()->setMaximum(count);
    progress()->setText(QString());
    progress()->setValue(1);
    logger->log(QStringLiteral("Total files:%1").arg(count), Logger::Debug);

    m_tasks.clear();
    m_unreadable.clear();
    if (!progress()->isStopped()) {
        for (int i = 1; i <= count; ++i) {
            const QString& path = m_paths.at(i - 1);
            const QFileInfo info(path);
            // Only existing files with a .pdf suffix, in any case, are examined. Other paths are
            // skipped silently but still move the bar.
            if (info.isFile() && path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
                progress()->setText(tr("%1 out of %2 files. %3").arg(QString::number(i), QString::number(count), info.fileName()));
                FromPDFTask task;
                if (examine(path, &task)) {
                    m_tasks << task;
                } else {
                    // A file the library cannot read would become a task of 0 pages that converts
                    // to nothing: it is reported instead.
                    logger->log(QStringLiteral("Open file [FAILED] '%1'").arg(path), Logger::Warning);
                    m_unreadable << path;
                }
            }
            progress()->setValue(i);
            QCoreApplication::processEvents();
            if (progress()->isStopped())
                break;
        }
    }

    bool successed = true;
    if (progress()->isStopped()) {
        m_tasks.clear();
        m_unreadable.clear();
        successed = false;
    }
    emit finished(successed, m_tasks);
    emit complete();
}

bool InformationWorkerList::examine(const QString& path, FromPDFTask* task)
{
    DebenuDocument document(m_service, path, QString(), false);
    task->file = QFileInfo(path);
    if (!document.isLoaded())
        return false;
    // A protected file becomes a task without a page count; it is unlocked later through the
    // intake.
    if (document.isPasswordRequired()) {
        task->passwordRequired = true;
        return true;
    }
    task->format = QStringLiteral("doc");
    task->passwordRequired = false;
    task->pageCount = document.pageCount();
    task->securityInfo5Is6 = document.securityInfo5Is6();
    task->encrypted = document.isEncrypted();
    task->scanned = PdfFacts::looksScanned(document);
    task->repaired = document.wasRepaired();
    // A file that opens but has 0 pages counts as unreadable.
    return task->pageCount > 0;
}
