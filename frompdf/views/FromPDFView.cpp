/*
 * Runs the "From PDF" page through the ConversionTab frame: the overridden builders (buildTable,
 * fillAllFilesRow, buildFolderField) supply the table, the all-files row and the save-folder
 * combo, and makeConnections wires them. Every way of adding files (button, drop area, table
 * drops, addFiles) ends in the model's addFiles signal, which reaches onAddToModel; the intake
 * reads the files there, calling this view back for progress and passwords, and the tasks it
 * returns go into the model. Table clicks are dispatched by column. onButtonConvert hands a
 * snapshot of the model's tasks to a FromPdfAlgorithm on a worker thread, and onFinished reports
 * the summary the worker sent back.
 */
#include "frompdf/views/FromPDFView.h"

#include "app/Application.h"
#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "app/core/SaveMode.h"
#include "app/core/Settings.h"
#include "app/core/UserContext.h"
#include "frompdf/check/CheckController.h"
#include "frompdf/checkview/CheckView.h"
#include "frompdf/engine/FromPdfAlgorithm.h"
#include "frompdf/model/FromPDFModel.h"
#include "frompdf/views/DocumentViewer.h"
#include "frompdf/views/ExportFormatListView.h"
#include "frompdf/views/FromPDFTable.h"
#include "pdflib/service/DebenuService.h"
#include "services/metrics/UsageStatistics.h"
#include "ui/kit/Button.h"
#include "ui/kit/StyleNames.h"
#include "ui/savefolder/SaveFolderDelegate.h"
#include "ui/savefolder/SaveFolderModel.h"
#include "ui/widgets/DropArea.h"
#include "ui/widgets/MessagePassword.h"
#include "ui/widgets/MessageView.h"
#include "ui/widgets/OpenFailureMessage.h"
#include "ui/widgets/ProgressControl.h"
#include "ui/widgets/ProgressDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

namespace {

void logDebug(const QString& text)
{
    Logger::instance()->log(text, Logger::Debug);
}

} // namespace

// buildPages must come before makeConnections, retranslate and readSettings, because those use the
// widgets that the builders create. readSettings comes last: m_storedSaveMode starts at -1, so
// this first reading always fills the combo.
FromPDFView::FromPDFView(QWidget* parent, FileDialogs dialogs)
    : ConversionTab(parent, std::move(dialogs))
    , m_model(new FromPDFModel(this))
    , m_intake(Application::instance()->debenuService(), this)
{
    m_model->setIntake(&m_intake);
    // The default is passed as a function rather than a value, so the model gets the application's
    // current default whenever it calls it.
    m_model->setDefaultOcrLanguage([] { return Application::instance()->defaultOcrLanguage(); });

    buildPages();
    m_dropArea->setSuffixes({QStringLiteral("pdf")});

    // Windows of their own: neither keeps the program running once the main window is closed.
    m_progressDialog = new ProgressDialog(nullptr);
    m_progressDialog->setAttribute(Qt::WA_QuitOnClose, false);
    m_viewer = new DocumentViewer(Application::instance()->debenuService(), nullptr);
    m_viewer->setAttribute(Qt::WA_QuitOnClose, false);

    makeConnections();
    retranslate();
    m_pages->setCurrentIndex(0);
    Application::instance()->userContext()->setSaveToFolder(FileSystem::desktopFolder());
    readSettings();
}

// m_viewer is a QPointer, so it is already null if closeEvent deleted the viewer; the check and
// the delete then do nothing.
FromPDFView::~FromPDFView()
{
    m_progress->stop();
    if (m_viewer)
        m_viewer->close();
    logDebug(QStringLiteral("FromPDFView::~FromPDFView"));
    delete m_progressDialog;
    delete m_viewer;
}

TaskTable* FromPDFView::buildTable(QWidget* page)
{
    m_table = new FromPDFTable(m_model, page);
    return m_table;
}

// The label takes all the stretch, which pushes the format button, the split box and the
// delete-all button to the right. The button's text is also the format that the for-all pop-up
// offers as current.
void FromPDFView::fillAllFilesRow(QWidget* row, QHBoxLayout* layout)
{
    m_formatButton = new QPushButton(QStringLiteral("doc"), row);
    m_formatButton->setObjectName(StyleName::buttonFormat);
    m_formatButton->setFixedWidth(40);
    m_splitAll = new QCheckBox(row);
    m_splitAll->setObjectName(StyleName::checkBoxSplitAll);
    m_splitAll->setFixedWidth(118);
    makeDeleteAll(row);
    layout->addWidget(m_allLabel, 1);
    layout->addWidget(m_formatButton);
    layout->addSpacing(7);
    layout->addWidget(m_splitAll);
    layout->addSpacing(5);
    layout->addWidget(m_deleteAll);
    layout->addSpacing(7);
}

// The combo shows ShownColumn; onChangeOutFolder reads ModeColumn. Row indexes double as save
// modes, which is why the current index is compared with ChosenFolderRow elsewhere.
QWidget* FromPDFView::buildFolderField(QWidget* row)
{
    m_saveCombo = new QComboBox(row);
    m_saveCombo->setFixedHeight(39);
    m_saveModel = new SaveFolderModel(m_saveCombo);
    m_saveCombo->setItemDelegate(new SaveFolderDelegate(m_saveCombo));
    m_saveCombo->setModel(m_saveModel);
    m_saveCombo->setModelColumn(SaveFolderModel::ShownColumn);
    return m_saveCombo;
}

void FromPDFView::makeConnections()
{
    connect(m_addButton, &QPushButton::clicked, this, &FromPDFView::onButtonAdd);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FromPDFView::onDataChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FromPDFView::onDataChanged);
    // The drop mode is recorded before the files go through the model's addFiles signal, so it is
    // set by the time onAddToModel reports the addition.
    connect(m_dropArea, &DropArea::droppedFiles, this, [this](const QStringList& files, int dropMode) {
        setAddSource(dropMode);
        emit m_model->addFiles(files);
    });
    connect(m_table, &QAbstractItemView::clicked, this, &FromPDFView::onTableClicked);
    connect(m_formatButton, &QPushButton::clicked, this, &FromPDFView::onButtonSelectFormatForAll);
    connect(m_deleteAll, &QPushButton::clicked, m_model, &FromPDFModel::clear);
    connect(m_splitAll, &QCheckBox::stateChanged, this, [this](int state) { m_model->setSplitForAll(state == Qt::Checked); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &FromPDFView::onDataChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FromPDFView::onDataChanged);
    connect(m_saveCombo, SIGNAL(activated(int)), this, SLOT(onChangeOutFolder(int)));
    connect(m_convertButton, &QPushButton::clicked, this, &FromPDFView::onButtonConvert);
    connect(m_table, &FromPDFTable::droppedFiles, m_model, &FromPDFModel::addFiles);
    connect(Settings::instance(), &Settings::changed, this, &FromPDFView::readSettings);
    connect(m_model, &FromPDFModel::addFiles, this, &FromPDFView::onAddToModel);
    // The conversion thread waits until the question is answered here.
    connect(Application::instance()->checkController(), SIGNAL(requestForScanned()), this, SLOT(onCheckScanned()),
            Qt::BlockingQueuedConnection);
}

void FromPDFView::retranslate()
{
    ConversionTab::retranslate();
    m_splitAll->setText(tr("Split all"));
    m_dropArea->setFilter(tr("Files (*.pdf)"));
    m_dropArea->setTitle(tr("Add PDF File"));
}

// Deleting the viewer makes the QPointer m_viewer null, so later preview clicks skip it.
void FromPDFView::closeEvent(QCloseEvent* event)
{
    delete m_viewer;
    event->accept();
}

void FromPDFView::addFiles(QStringList files)
{
    emit m_model->addFiles(files);
}

void FromPDFView::setPageRanges(int id, const PageRangeList& ranges)
{
    m_model->setPageRanges(id, ranges);
}

// Page 0 is shown while the model has no rows and page 1 otherwise, so every insertion, removal or
// reset re-picks it.
void FromPDFView::onDataChanged()
{
    m_pages->setCurrentIndex(m_model->isEmpty() ? 0 : 1);
}

void FromPDFView::onButtonAdd()
{
    const QStringList files = pickFiles(FileSystem::desktopFolder(), tr("Files (*.pdf)"));
    if (!files.isEmpty())
        emit m_model->addFiles(files);
}

// The metric counts the paths handed over, including any the intake then refuses.
// m_intake.addFiles returns its tasks directly and may call this view's prompts meanwhile; an
// empty result leaves the model unchanged.
void FromPDFView::onAddToModel(QStringList urls)
{
    logDebug(QStringLiteral("void FromPDFView::onAddToModel(QStringList)"));
    // A cancelled file dialog hands over nothing: there is nothing to read.
    if (urls.isEmpty())
        return;
    sendAddMetric(urls.size());
    const FromPDFTaskList tasks = m_intake.addFiles(urls);
    if (!tasks.isEmpty())
        m_model->add(tasks);
}

// When the add did not succeed, the items are dropped.
void FromPDFView::onAddFinished(bool successed, FromPDFTaskList items)
{
    logDebug(QStringLiteral("Add finished. Count:%1").arg(items.size()));
    if (successed)
        m_model->add(items);
}

// Centres a dialog of 430 by 100 pixels on the window. For example, a frame left of 100 and a rect
// from 0 to 799 give 100 + 399 - 215 = 284. The dialog is moved after show().
void FromPDFView::onAddStarted()
{
    QWidget* window = this->window();
    const QRect frame = window->frameGeometry();
    const QRect area = window->rect();
    const int x = frame.left() + (area.left() + area.right()) / 2 - 215;
    const int y = frame.top() + (area.top() + area.bottom()) / 2 - 50;
    m_progressDialog->setModal(true);
    m_progressDialog->show();
    m_progressDialog->move(x, y);
    m_progressDialog->setTitle(QString());
}

void FromPDFView::onAddComplete()
{
    // The hide is queued, so it happens only after the current event has been handled rather than
    // inside the intake's call.
    QMetaObject::invokeMethod(m_progressDialog, "hide", Qt::QueuedConnection);
}

IProgress* FromPDFView::showAddProgress()
{
    onAddStarted();
    return m_progressDialog->progress();
}

void FromPDFView::hideAddProgress()
{
    onAddComplete();
}

// The skip buttons are hidden, so the only choices are a password or closing. On close the result
// is false and *password is left untouched.
bool FromPDFView::askPassword(const QString& fileName, QString* password)
{
    MessagePassword prompt(this);
    prompt.setText(fileName);
    prompt.setSkipVisible(false);
    prompt.setSkipAllVisible(false);
    if (prompt.exec() == QDialog::Rejected)
        return false;
    *password = prompt.password();
    return true;
}

// A closed dialog is checked first, and SkipAll is checked before Skip, so SkipAll wins if both
// are set. *password is written only for Ok.
IIntakePrompts::PasswordChoice FromPDFView::askPasswordOrSkip(const QString& fileName, QString* password)
{
    MessagePassword prompt(this);
    prompt.setText(fileName);
    prompt.setSkipVisible(true);
    prompt.setSkipAllVisible(true);
    if (prompt.exec() == QDialog::Rejected)
        return PasswordChoice::Closed;
    if (prompt.isSkipAll())
        return PasswordChoice::SkipAll;
    if (prompt.isSkip())
        return PasswordChoice::Skip;
    *password = prompt.password();
    return PasswordChoice::Ok;
}

void FromPDFView::showWrongPassword(const QString& fileName)
{
    QScopedPointer<MessageView> message(
        MessageView::createOkMessage(tr("Can not open file"), tr("The password for %1 is incorrect").arg(fileName), this));
    message->exec();
}

void FromPDFView::showUnreadableFiles(const QStringList& fileNames)
{
    QScopedPointer<MessageView> message(MessageView::createOkMessage(
        tr("Can not open file"),
        tr("These files could not be opened as PDF documents and were not added: %1").arg(fileNames.join(QStringLiteral(", "))),
        this));
    message->exec();
}

// Returns true at once when the row needs no password. A protected row without a file path gives
// false without asking. Otherwise a copy of the task is unlocked through the intake and written
// back, so the model keeps the password, and the result is true once the task no longer needs one.
bool FromPDFView::askPassword(const QModelIndex& index)
{
    const bool needsPassword = index.data(FromPDFModel::NeedsPasswordRole).toBool();
    if (!needsPassword || index.data(FromPDFModel::FilePathRole).toString().isEmpty())
        return !needsPassword;
    FromPDFTask task = m_model->task(index.row());
    m_intake.unlock(&task);
    m_model->setTask(index.row(), task);
    return !task.needsPassword();
}

// The remove case clears the selection so that it does not carry over to the row that moves up.
// Rows with ForcedSplitRole ignore split clicks. Preview and page ranges go ahead only once
// askPassword succeeds, and preview also needs a viewer that still exists. The password case drops
// the result because askPassword has already stored the unlocked task.
void FromPDFView::onTableClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    switch (index.column()) {
    case FromPDFModel::RemoveColumn:
        m_model->removeRow(row, QModelIndex());
        m_table->clearSelection();
        break;
    case FromPDFModel::SplitColumn:
        if (!index.data(FromPDFModel::ForcedSplitRole).toBool())
            m_model->toggleSplit(row);
        break;
    case FromPDFModel::FormatColumn:
        openFormatPopup(index);
        break;
    case FromPDFModel::PreviewColumn:
        if (!askPassword(index) || !m_viewer)
            break;
        m_viewer->setDocument(index.data(FromPDFModel::FilePathRole).toString(),
                              index.data(FromPDFModel::PasswordRole).toString());
        m_viewer->show();
        m_viewer->raise();
        m_viewer->activateWindow();
        break;
    case FromPDFModel::PagesColumn:
        if (askPassword(index))
            emit selectRanges(row, m_model->task(row));
        break;
    case FromPDFModel::PasswordColumn:
        askPassword(index);
        break;
    default:
        break;
    }
}

// m_popupRow and m_popupOpen track the pop-up across clicks. For example, a click on row 2 opens
// it. A second click on that cell closes it, and onClose leaves the flag set because the cursor is
// on that cell; the click then arrives here, clears the flag and returns, so the third click opens
// it again.
void FromPDFView::openFormatPopup(const QModelIndex& index)
{
    const int row = index.row();
    // The click that closed the pop-up on this very cell must not open it again.
    if (row == m_popupRow && m_popupOpen) {
        m_popupOpen = false;
        return;
    }
    m_popupRow = row;
    m_popupOpen = true;
    auto* popup = new ExportFormatListView(this);
    popup->setCurrentFormat(index.data(Qt::DisplayRole).toString());
    // The row is used as the id, so formatSelected tells setFormat which row to change.
    popup->setId(row);
    connect(popup, &ExportFormatListView::formatSelected, this, [this](int id, const QString& format) {
        m_model->setFormat(id, format);
        m_popupOpen = false;
    });
    // Dismissed elsewhere: the next click on the cell opens it again. Dismissed by a click on the
    // cell itself: that click is still on its way and must find the flag set.
    connect(popup, &ExportFormatListView::onClose, this, [this](bool picked) {
        if (picked)
            return;
        const QModelIndex under = m_table->indexAt(m_table->viewport()->mapFromGlobal(QCursor::pos()));
        if (under.row() != m_popupRow || under.column() != FromPDFModel::FormatColumn)
            m_popupOpen = false;
    });
    const QPoint cell(m_table->columnViewportPosition(index.column()), m_table->rowViewportPosition(row));
    // Places the pop-up just under the cell's top-left corner: 27 pixels down and 1 pixel left.
    popup->move(m_table->viewport()->mapToGlobal(cell) + QPoint(-1, 27));
    popup->show();
}

// The id is ignored because the choice goes to every row. The button text is updated so that the
// next pop-up starts from the chosen format.
void FromPDFView::onButtonSelectFormatForAll()
{
    auto* popup = new ExportFormatListView(this);
    popup->setCurrentFormat(m_formatButton->text());
    connect(popup, &ExportFormatListView::formatSelected, this, [this](int, const QString& format) {
        m_formatButton->setText(format);
        m_model->setFormatForAll(format);
    });
    popup->move(m_formatButton->mapToGlobal(m_formatButton->rect().bottomLeft()) + QPoint(6, 6));
    popup->show();
}

void FromPDFView::readSettings()
{
    // A folder chosen here lasts for the session: when the settings panel saves other settings
    // the stored save mode is unchanged and the choice stays; a newly stored one replaces it.
    // (The path counts only for the chosen-folder mode: the others store none.)
    const SaveMode saveMode = Settings::instance()->saveMode();
    // For example, two readings that both store ChosenFolderRow with the same path return early,
    // and the folder the user picked in the combo stays.
    const QString path = saveMode.mode == SaveFolderModel::ChosenFolderRow ? saveMode.path : QString();
    if (saveMode.mode == m_storedSaveMode && path == m_storedSavePath)
        return;
    m_storedSaveMode = saveMode.mode;
    m_storedSavePath = path;
    if (saveMode.mode == SaveFolderModel::ChosenFolderRow)
        m_saveModel->setData(m_saveModel->index(SaveFolderModel::ChosenFolderRow, SaveFolderModel::ShownColumn),
                             saveMode.path, Qt::EditRole);
    // A stored mode outside the combo's rows falls back to row 0. m_lastSaveIndex follows, so a
    // cancelled folder pick returns to this row.
    m_saveCombo->setCurrentIndex(saveMode.mode >= 0 && saveMode.mode < m_saveCombo->count() ? saveMode.mode : 0);
    m_lastSaveIndex = m_saveCombo->currentIndex();
}

// The mode comes from ModeColumn of the activated row. Only the chosen-folder row opens the folder
// picker, which starts at the path that row shows. If the pick is cancelled, the combo goes back
// to the last accepted row and m_lastSaveIndex is kept; otherwise the new path is written into the
// row.
void FromPDFView::onChangeOutFolder(int index)
{
    const int mode = m_saveModel->index(index, SaveFolderModel::ModeColumn).data().toInt();
    if (mode == SaveFolderModel::ChosenFolderRow) {
        const QModelIndex path = m_saveModel->index(index, SaveFolderModel::ShownColumn);
        const QString folder = pickFolder(path.data().toString());
        if (folder.isEmpty()) {
            m_saveCombo->setCurrentIndex(m_lastSaveIndex);
            return;
        }
        m_saveModel->setData(path, folder, Qt::EditRole);
    }
    m_lastSaveIndex = index;
}

// Only the chosen-folder row has a path. Every other mode gives an empty string, both to
// SaveMode::folderFor and to the algorithm.
QString FromPDFView::saveFolderPath() const
{
    if (m_saveCombo->currentIndex() != SaveFolderModel::ChosenFolderRow)
        return QString();
    return m_saveModel->index(SaveFolderModel::ChosenFolderRow, SaveFolderModel::ShownColumn).data().toString();
}

// m_running stops a second click from starting a second run. The early returns (no tasks, or a
// folder that cannot be prepared) come before any run state changes, so a refused click leaves the
// last result and the progress control as they were.
void FromPDFView::onButtonConvert()
{
    if (m_running)
        return;
    FileNotes skipped;
    const FromPDFTaskList tasks = m_model->tasks(&skipped);
    if (tasks.isEmpty())
        return;
    // Nothing is converted while an output folder cannot take the results.
    QStringList folders;
    // Each task may resolve to its own folder, for example one beside each source file. Duplicates
    // are dropped, so each folder is prepared once.
    for (const FromPDFTask& task : tasks) {
        // Not made here: the folders that the run makes are known, and go again when left empty.
        const QString folder =
            QDir::toNativeSeparators(SaveMode::folderFor(m_saveCombo->currentIndex(), task.file, saveFolderPath()));
        if (!folders.contains(folder))
            folders << folder;
    }
    if (!prepareOutputFolders(folders))
        return;
    m_progress->reset();
    // Cleared before the worker starts, so that its result can never be overwritten.
    Application::instance()->userContext()->setLastConvertedFile(UserContext::FromPdf, QString());
    m_runResult = FromPdfRunResult();
    // The task count is set here, so the end-of-run message has a file total even if no summary
    // arrives.
    m_runResult.taskCount = tasks.size();
    m_runSkipped = skipped;
    m_running = true;

    Application* app = Application::instance();
    FromPdfAlgorithm::Host host;
    host.checkController = app->checkController();
    host.userContext = app->userContext();
    // The lambdas capture the application pointer, not this view, and the worker thread calls
    // them.
    host.canBuildParagraphs = [app](const QString& code) { return app->canBuildParagraphs(code); };
    host.tesseractLanguage = [app](const QString& code) { return app->tesseractLanguage(code); };
    auto* algorithm = new FromPdfAlgorithm(app->debenuService(), m_progress, host);
    algorithm->setTasks(tasks);
    algorithm->setImageQuality(Settings::instance()->qualityImages());
    algorithm->setSaveMode(m_saveCombo->currentIndex(), saveFolderPath());
    QThread* thread = moveToWorker(algorithm);
    // The signal crosses threads, so the result arrives queued on this thread and replaces the
    // result cleared above.
    connect(algorithm, SIGNAL(summary(FromPdfRunResult)), this, SLOT(onRunSummary(FromPdfRunResult)));
    Application::instance()->registerWorker(thread, m_progress);
    startWorker(thread);
}

QList<QWidget*> FromPDFView::runControls() const
{
    return {m_splitAll, m_formatButton, m_deleteAll, m_addButton};
}

void FromPDFView::onStarted()
{
    showRunStarted(runControls());
}

void FromPDFView::onRunSummary(const FromPdfRunResult& result)
{
    m_runResult = result;
}

// The message's "written" flag comes from whether the worker left a last converted file, which was
// cleared when the run started. The progress control is reset only after the message.
void FromPDFView::onFinished()
{
    const bool stopped = showRunEnded(runControls());
    emit finished();

    showCompletionMessage(stopped, Application::instance()->userContext()->lastConvertedFile(UserContext::FromPdf));
    m_progress->reset();
    Application::instance()->activateWindow();
}

// For example, with taskCount 5, two skipped files and one failure, files is 7, and the text reads
// "1 of 7 files could not be converted, 2 skipped". The details list joins skipped files,
// failures, repaired files and incomplete files, in that order.
MessageView* FromPDFView::runMessage(const FromPdfRunResult& result, const FileNotes& skipped, bool stopped, bool written,
                                     QWidget* parent)
{
    // Files skipped for want of their password are counted apart from those that failed.
    const int failed = result.failures.size();
    const int files = result.taskCount + skipped.size();
    QString title = tr("Convert complete");
    QString text;
    if (stopped)
        text = cancelledText(!written);
    else if (!written) {
        title = tr("Convert failed");
        text = skipped.isEmpty() ? tr("None of your files could be converted.")
                                 : tr("%1 of %2 files could not be converted, %3 skipped.").arg(failed).arg(files).arg(skipped.size());
    } else if (failed > 0 && !skipped.isEmpty())
        text = tr("%1 of %2 files could not be converted, %3 skipped. You can open the folder to view the result.")
                   .arg(failed)
                   .arg(files)
                   .arg(skipped.size());
    else if (failed > 0)
        text = tr("%1 of %2 files could not be converted. You can open the folder to view the result.").arg(failed).arg(files);
    else if (!skipped.isEmpty())
        text = tr("%1 of %2 files skipped, the others converted. You can open the folder to view the result.")
                   .arg(skipped.size())
                   .arg(files);
    else
        text = tr("All of your files has been converted. You can open the folder to view the result.");
    return completionMessage(title, text, skipped + result.failures + result.repaired + result.incomplete, written, parent);
}

// The output folder is opened only if the user asks for it; if opening the file's location fails,
// a message names its folder.
void FromPDFView::showCompletionMessage(bool stopped, const QString& file)
{
    if (askOpenFolder(runMessage(m_runResult, m_runSkipped, stopped, !file.isEmpty(), this))
        && !Application::instance()->openLinkInExplorer(file))
        OpenFailureMessage::showForFolder(file, this);
}

// Through the BlockingQueuedConnection, this runs on the GUI thread while the worker waits. The
// worker resumes only after the dialog closes and the controller has been updated.
void FromPDFView::onCheckScanned()
{
    onCheckQuestion(tr("This file appears to be a scanned PDF. We recommended to use OCR for conversion."),
                    tr("UCE OCR"), tr("WITHOUT OCR"));
}

void FromPDFView::onCheckQuestion(QString text, QString commitButton, QString discardButton)
{
    CheckController* controller = Application::instance()->checkController();
    CheckView view(this);
    view.setTitle(controller->fileName());
    view.setText(text);
    view.setUseOcrText(commitButton);
    view.setWithoutOcrText(discardButton);
    view.exec();
    // A result code of 1 means use OCR; any other result, including closing the dialog, means
    // converting without it.
    controller->setUseOcr(view.resultCode() == 1);
    controller->setApplyToAll(view.isApplyToAllChecked());
    controller->setState(0);
}
