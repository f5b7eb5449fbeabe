/*
 * Builds the layout the conversion tabs share and leaves the table, the folder field and the "All
 * files" row to the view's virtual hooks. A run goes through it in order. prepareOutputFolders()
 * records the folders it creates, and moveToWorker() and startWorker() put the algorithm on its
 * own thread and start the clock. showRunStarted() swaps the bottom row to the progress control,
 * and showRunEnded() sends the metric, restores the controls and removes the created folders that
 * were left empty. The stacked layouts, m_madeFolders and m_elapsed are the state these calls
 * share.
 */
#include "ui/widgets/ConversionTab.h"

#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "services/metrics/MetricSender.h"
#include "services/metrics/UsageStatistics.h"
#include "ui/kit/Button.h"
#include "ui/kit/StyleNames.h"
#include "ui/widgets/DropArea.h"
#include "ui/widgets/MessageView.h"
#include "ui/widgets/ProgressControl.h"
#include "ui/widgets/TaskTable.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

// This only stores the dialogs, and the layout waits for buildPages(), because virtual hooks
// called while this base constructor runs would not reach the view's overrides.
ConversionTab::ConversionTab(QWidget* parent, FileDialogs dialogs)
    : QFrame(parent)
    , m_dialogs(std::move(dialogs))
{
}

void ConversionTab::buildPages()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* pageFrame = new QFrame(this);
    // Index 0 is the drop area and index 1 the table page; nothing in this file switches between
    // them.
    m_pages = new QStackedLayout(pageFrame);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_dropArea = new DropArea(pageFrame, m_dialogs.openFiles);
    m_dropArea->setFixedHeight(264);
    m_pages->addWidget(m_dropArea);
    m_pages->addWidget(buildTablePage());
    outer->addWidget(pageFrame);
    outer->addStretch();

    auto* bottomFrame = new QFrame(this);
    // Index 0 is the save row and index 1 the progress row, and showRunStarted() and
    // showRunEnded() switch by these numbers, so the order of the two addWidget calls must stay.
    m_bottom = new QStackedLayout(bottomFrame);
    m_bottom->setContentsMargins(0, 0, 0, 0);
    m_bottom->addWidget(buildSaveRow());
    auto* progressRow = new QFrame(bottomFrame);
    auto* progressLayout = new QHBoxLayout(progressRow);
    progressLayout->setContentsMargins(0, 7, 0, 0);
    m_progressControl = new ProgressControl(progressRow);
    progressLayout->addWidget(m_progressControl, 1);
    m_bottom->addWidget(progressRow);
    outer->addWidget(bottomFrame);
    outer->addStretch();
    // This is the same control seen through IProgress, which showRunEnded() asks whether the run
    // was stopped.
    m_progress = m_progressControl;
}

QWidget* ConversionTab::buildTablePage()
{
    auto* page = new QFrame;
    page->setObjectName(StyleName::tableBox);
    page->setFixedHeight(264);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The table is made first, then the add button, the view's side buttons and the "All files"
    // row, and that order is the order focus moves in.
    m_taskTable = buildTable(page);
    m_taskTable->setFixedWidth(631);
    row->addWidget(m_taskTable);
    auto* side = new QVBoxLayout;
    side->setAlignment(Qt::AlignHCenter);
    side->setContentsMargins(10, 0, 10, 0);
    side->setSpacing(10);
    side->addSpacing(35);
    m_addButton = namedButton(StyleName::buttonTableAdd, page);
    side->addWidget(m_addButton);
    addSideButtons(page, side);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);

    auto* all = new QFrame(page);
    all->setObjectName(StyleName::boxFromPDFAll);
    all->setFixedHeight(31);
    auto* allLayout = new QHBoxLayout(all);
    allLayout->setContentsMargins(0, 0, 0, 0);
    allLayout->setSpacing(0);
    // The label is created here but not added to allLayout; fillAllFilesRow() places it after the
    // 11 px spacing.
    m_allLabel = new QLabel(all);
    allLayout->addSpacing(11);
    fillAllFilesRow(all, allLayout);
    layout->addWidget(all);
    return page;
}

// By default no buttons are added, so the column holds only m_addButton.
void ConversionTab::addSideButtons(QWidget*, QVBoxLayout*)
{
}

// retranslate() dereferences m_deleteAll, so the view's fillAllFilesRow() has to call this before
// the first language change.
void ConversionTab::makeDeleteAll(QWidget* row)
{
    m_deleteAll = new Button(row);
    m_deleteAll->setObjectName(StyleName::buttonDeleteAll);
    m_deleteAll->setFixedWidth(80);
}

QWidget* ConversionTab::buildSaveRow()
{
    auto* row = new QFrame;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_saveLabel = new QLabel(row);
    m_saveLabel->setObjectName(StyleName::labelSaveTo);
    m_saveLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* folderField = buildFolderField(row);
    m_convertButton = new Button(row);
    m_convertButton->setObjectName(StyleName::buttonConvert);
    m_convertButton->setMinimumWidth(164);
    // The folder field is the only item added with stretch factor 1, so it takes whatever width
    // the label and the button, at least 164 px, leave.
    layout->addStretch();
    layout->addWidget(m_saveLabel);
    layout->addSpacing(6);
    layout->addWidget(folderField, 1);
    layout->addSpacing(6);
    layout->addWidget(m_convertButton);
    layout->addSpacing(1);
    return row;
}

void ConversionTab::retranslate()
{
    m_allLabel->setText(tr("All files:"));
    m_deleteAll->setText(tr("Delete all"));
    m_saveLabel->setText(tr("Save to folder:"));
    m_convertButton->setText(tr("CONVERT"));
}

void ConversionTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The table's viewport is repainted so that what it draws is drawn again in the new
        // language.
        m_taskTable->viewport()->update();
    }
    QFrame::changeEvent(event);
}

QStringList ConversionTab::pickFiles(const QString& folder, const QString& filter)
{
    const QString caption = tr("Select one or more files to open");
    // If openFiles is empty, the call falls back to QFileDialog, which returns an empty list when
    // the user cancels.
    return m_dialogs.openFiles ? m_dialogs.openFiles(this, caption, folder, filter)
                               : QFileDialog::getOpenFileNames(this, caption, folder, filter);
}

QString ConversionTab::pickFolder(const QString& start)
{
    const QString caption = tr("Select destination folder");
    return m_dialogs.chooseFolder ? m_dialogs.chooseFolder(this, caption, start)
                                  : QFileDialog::getExistingDirectory(this, caption, start,
                                                                      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QThread* ConversionTab::moveToWorker(QObject* algorithm)
{
    // The thread has no parent and is deleted through its own finished(), which follows the quit()
    // triggered by the algorithm's finished().
    auto* thread = new QThread;
    algorithm->moveToThread(thread);
    // run() is invoked in the worker thread because the algorithm now lives there, while the
    // connections to this tab's slots cross threads, so onStarted() and onFinished() run in the
    // tab's thread.
    connect(thread, SIGNAL(started()), algorithm, SLOT(run()));
    connect(algorithm, SIGNAL(finished()), thread, SLOT(quit()));
    connect(algorithm, SIGNAL(started()), this, SLOT(onStarted()));
    connect(algorithm, SIGNAL(finished()), this, SLOT(onFinished()));
    connect(algorithm, SIGNAL(finished()), algorithm, SLOT(deleteLater()));
    connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
    return thread;
}

void ConversionTab::startWorker(QThread* thread)
{
    // The clock restarts just after start(), so the time showRunEnded() reads covers the run in
    // milliseconds.
    thread->start(QThread::InheritPriority);
    m_elapsed.restart();
}

void ConversionTab::showRunStarted(const QList<QWidget*>& controls)
{
    m_bottom->setCurrentIndex(1);
    for (QWidget* control : controls)
        control->setEnabled(false);
    m_taskTable->fadeIn();
    m_taskTable->setEnabled(false);
    emit started();
}

bool ConversionTab::showRunEnded(const QList<QWidget*>& controls)
{
    // Nothing in this file sets m_running to true; it is only cleared here.
    m_running = false;
    // A stopped run sends "cancel" with the milliseconds as a string, and a finished run sends
    // "end" with them as an int, for example 5300 after 5.3 seconds.
    const bool stopped = m_progress->isStopped();
    const qint64 elapsed = m_elapsed.elapsed();
    if (stopped)
        MetricSender::sendMetric(QStringLiteral("cancel"), startWorkflow(), QString::number(elapsed));
    else
        MetricSender::sendMetricNumber(QStringLiteral("end"), int(elapsed));

    m_bottom->setCurrentIndex(0);
    for (QWidget* control : controls)
        control->setEnabled(true);
    m_taskTable->fadeOut();
    m_taskTable->setEnabled(true);
    // The folders prepareOutputFolders() made are removed here if the run left them empty, and any
    // folder holding output stays.
    removeEmptyMadeFolders();
    return stopped;
}

MessageView* ConversionTab::completionMessage(const QString& title, const QString& text, const FileNotes& notes,
                                              bool offerFolder, QWidget* parent)
{
    MessageView* message = MessageView::createOkMessage(title, text, parent);
    QStringList lines;
    for (const FileNote& note : notes)
        lines << (note.text.isEmpty() ? note.fileName : tr("%1: %2").arg(note.fileName, note.text));
    message->setDetails(lines);
    if (offerFolder) {
        auto* openFolder = new Button(message);
        openFolder->setObjectName(StyleName::buttonMessageOpenFolder);
        openFolder->setText(tr("OPEN FOLDER"));
        // askOpenFolder() compares exec()'s result with HelpRole, so the two must change together.
        message->addButton(openFolder, QDialogButtonBox::HelpRole);
    }
    return message;
}

bool ConversionTab::askOpenFolder(MessageView* message)
{
    // This takes ownership, so the message is deleted on return and the caller must not use it
    // afterwards.
    QScopedPointer<MessageView> owned(message);
    return owned->exec() == QDialogButtonBox::HelpRole;
}

QString ConversionTab::cancelledText(bool nothingWritten)
{
    return nothingWritten ? tr("The operation was cancelled before any file was written.")
                          : tr("The operation was cancelled. You can open the folder to view the result.");
}

MessageView* ConversionTab::unwritableFoldersMessage(const QList<UnwritableFolder>& folders, QWidget* parent)
{
    QStringList named;
    for (const UnwritableFolder& folder : folders)
        named << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(folder.folder), folder.reason);
    // The singular text is chosen only for exactly one folder, and every folder with its reason
    // fills the one %1, for example "/out/a (denied), /out/b (full)".
    const QString text =
        folders.size() == 1
            ? tr("The folder %1 cannot be created or written to. Choose another folder to save your files in.")
            : tr("The folders %1 cannot be created or written to. Choose another folder to save your files in.");
    return MessageView::createOkMessage(tr("Can not save files"), text.arg(named.join(QStringLiteral(", "))), parent);
}

namespace {

// The folders of path that do not exist, each after the folder it lies in.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // The climb stops at the first path that exists or is a link, so a dangling link is never
    // taken for a folder to make. At the root the parent equals the path, which ends the loop. For
    // /out/a/b with only /out present, the result is [/out/a, /out/a/b].
    while (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        missing.prepend(folder);
        const QString outer = QFileInfo(folder).absolutePath();
        if (outer == folder)
            break;
        folder = outer;
    }
    return missing;
}

} // namespace

bool ConversionTab::prepareOutputFolders(const QStringList& folders)
{
    // The previous run's folders are forgotten so that only this preparation's folders are removed
    // later.
    m_madeFolders.clear();
    QList<UnwritableFolder> unwritable;
    for (const QString& folder : folders) {
        // The missing folders are computed before makeWritableFolder, because afterwards the
        // folders it creates would already exist and none would be recorded.
        const QStringList missing = missingFolders(folder);
        QString reason;
        const bool writable = FileSystem::makeWritableFolder(folder, &reason);
        for (const QString& made : missing) {
            // Only paths that are folders now count as made, so a failure partway records only the
            // levels that were created.
            if (QFileInfo(made).isDir())
                m_madeFolders << made;
        }
        if (writable)
            continue;
        Logger::instance()->log(QStringLiteral("Output folder not writable: %1 (%2)").arg(folder, reason), Logger::Warning);
        unwritable.append({folder, reason});
    }
    if (unwritable.isEmpty())
        return true;
    // No conversion follows a false answer, so the folders made for this attempt are removed now.
    removeEmptyMadeFolders();
    QScopedPointer<MessageView> message(unwritableFoldersMessage(unwritable, this));
    message->exec();
    return false;
}

void ConversionTab::removeEmptyMadeFolders()
{
    // Innermost first; a folder that holds anything stays (rmdir removes empty folders only).
    for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder)
        QDir().rmdir(*folder);
    // The list is cleared so that a later call does not try these folders again.
    m_madeFolders.clear();
}
