/*
 * Examines PDFs on the calling thread by running the information workers directly and reading
 * their results once run returns. addFiles runs one InformationWorkerList over all the paths and
 * takes its result from the finished signal. unlock and unlockOrSkip each open the file again with
 * the typed password through an InformationWorker, and copy what the worker learned into the task.
 * The DebenuService is shared with every worker, and the prompts object supplies every dialog.
 */
#include "frompdf/engine/FromPdfIntake.h"

#include "app/core/Logger.h"
#include "frompdf/engine/IIntakePrompts.h"
#include "frompdf/engine/InformationWorker.h"
#include "frompdf/engine/InformationWorkerList.h"

#include <QFileInfo>

FromPdfIntake::FromPdfIntake(QSharedPointer<DebenuService> service, IIntakePrompts* prompts)
    : m_service(std::move(service))
    , m_prompts(prompts)
{
}

FromPDFTaskList FromPdfIntake::addFiles(const QStringList& paths)
{
    IProgress* progress = m_prompts->showAddProgress();
    InformationWorkerList worker(m_service, paths, progress);
    bool successed = false;
    FromPDFTaskList tasks;
    // The lambda captures locals by reference. That holds because run emits finished before it
    // returns. If finished never fires, successed stays false and the result is empty.
    QObject::connect(&worker, &InformationWorkerList::finished, [&](bool ok, const FromPDFTaskList& items) {
        successed = ok;
        tasks = items;
    });
    worker.run();
    Logger::instance()->log(QStringLiteral("Add complete"), Logger::Debug);
    m_prompts->hideAddProgress();
    // A user stop returns no tasks and shows no unreadable files.
    if (!successed)
        return FromPDFTaskList();

    QStringList unreadable;
    // Only file names, not full paths, are shown to the user.
    for (const QString& path : worker.unreadableFiles())
        unreadable << QFileInfo(path).fileName();
    if (!unreadable.isEmpty())
        m_prompts->showUnreadableFiles(unreadable);
    return tasks;
}

bool FromPdfIntake::unlock(FromPDFTask* task)
{
    const QString path = task->file.filePath();
    // A task that needs no password returns true. A task that needs one but has no path returns
    // false without asking.
    if (!task->needsPassword() || path.isEmpty())
        return !task->needsPassword();

    const QString fileName = task->file.fileName();
    QString typed;
    // Cancelling, or typing only whitespace, ends the unlock without opening the file; the
    // password is trimmed before use.
    if (!m_prompts->askPassword(fileName, &typed) || typed.trimmed().isEmpty())
        return false;

    InformationWorker worker(m_service, path, typed.trimmed());
    worker.run();
    if (!worker.isDone())
        return false;
    const PdfInformation information = worker.information();
    if (!worker.isLoaded()) {
        // The file went away or broke since it was added: keep the task as it was.
        m_prompts->showUnreadableFiles({fileName});
        return false;
    }
    // The fields are copied before the password check. A rejected password therefore also resets
    // the page count and flags to the worker's defaults, such as 0 pages.
    task->passwordRequired = information.passwordProtected;
    task->password = information.password;
    task->pageCount = information.pageCount;
    task->securityInfo5Is6 = information.securityInfo5Is6;
    task->encrypted = information.encrypted;
    task->scanned = information.scanned;
    task->repaired = information.repaired;
    // The library refused the password: the worker reported protection but gave back no password.
    if (information.passwordProtected && information.password.isEmpty())
        m_prompts->showWrongPassword(fileName);
    return !task->needsPassword();
}

FromPdfIntake::UnlockResult FromPdfIntake::unlockOrSkip(FromPDFTask* task)
{
    const QString name = task->file.baseName();
    // Loops until the user gives a working password or chooses a way out; each wrong password
    // returns here.
    for (;;) {
        QString typed;
        switch (m_prompts->askPasswordOrSkip(name, &typed)) {
        // Closing the prompt is the user's way out of it, as SKIP is.
        case IIntakePrompts::PasswordChoice::Closed:
        case IIntakePrompts::PasswordChoice::Skip:
            return UnlockResult::Skipped;
        case IIntakePrompts::PasswordChoice::SkipAll:
            return UnlockResult::SkippedAll;
        case IIntakePrompts::PasswordChoice::Ok:
            break;
        }
        InformationWorker worker(m_service, task->file.filePath(), typed);
        worker.run();
        if (!worker.isLoaded()) {
            // Gone or broken since it was added: asking again could never succeed.
            m_prompts->showUnreadableFiles({task->file.fileName()});
            return UnlockResult::Unreadable;
        }
        const PdfInformation information = worker.information();
        if (information.passwordRequired) {
            m_prompts->showWrongPassword(name);
            continue;
        }
        // Unlike unlock, the typed password is kept as typed, without trimming.
        task->password = typed;
        task->pageCount = information.pageCount;
        task->scanned = information.scanned;
        task->encrypted = information.encrypted;
        task->repaired = information.repaired;
        // The flag stays set: the file is still protected, and the task now carries its password.
        task->passwordRequired = true;
        return UnlockResult::Unlocked;
    }
}
