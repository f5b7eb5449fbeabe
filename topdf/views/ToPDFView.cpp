/*
 * The to-PDF tab collects files into a ToPDFModel from the add button, the drop area or a drop on
 * the table, and shows the drop page while the model is empty and the table once it has rows.
 * Settings edits go out through edit() with a mode (0 one row, 1 every task, 2 the merged file's
 * general settings) and come back through updateFileSettings and updateLayoutSettings. Convert
 * builds a ToPDFAlgorithm on a worker thread; its summary is kept in m_result and shown once the
 * run ends. The merge box needs two rows or more, and checking it turns off each task's own file
 * settings.
 */
#include "topdf/views/ToPDFView.h"

#include "app/Application.h"
#include "app/core/EbookFormats.h"
#include "app/core/FileSystem.h"
#include "app/core/Logger.h"
#include "app/core/PictureFormats.h"
#include "app/core/Settings.h"
#include "app/core/UserContext.h"
#include "pdflib/service/DebenuService.h"
#include "services/metrics/UsageStatistics.h"
#include "shared/records/ToPdfRecords.h"
#include "topdf/model/ToPDFModel.h"
#include "topdf/model/ToPdfFiles.h"
#include "topdf/views/ToPDFTable.h"
#include "ui/kit/Button.h"
#include "ui/kit/StyleNames.h"
#include "ui/widgets/DropArea.h"
#include "ui/widgets/MessageView.h"
#include "ui/widgets/OpenFailureMessage.h"
#include "ui/widgets/ProgressControl.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QThread>
#include <QVBoxLayout>

namespace {

UserContext* userContext()
{
    return Application::instance()->userContext();
}

// "*.epub *.mobi *.fb2" for a file dialog's filter.
QString patterns(const QStringList& suffixes)
{
    // An empty list gives an empty string.
    QStringList patterns;
    for (const QString& suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    return patterns.join(QLatin1Char(' '));
}

} // namespace

// The steps run in order: buildPages creates the widgets that retranslate, makeConnections and
// updateControls use, and readSettings may replace the desktop default with a stored chosen folder
// before the merged file name is set.
ToPDFView::ToPDFView(QWidget* parent, FileDialogs dialogs)
    : ConversionTab(parent, std::move(dialogs))
    , m_model(new ToPDFModel(this))
{
    registerToPdfRecordTypes();
    buildPages();
    // The suffixes the drop area accepts come from the user context; the format groups added below
    // are passed on their own.
    m_dropArea->setSuffixes(userContext()->supportedFormats());
    m_dropArea->addFormat(QStringLiteral("JPG, PNG, BMP, TIFF"), QStringLiteral(":/style/images/formats_images.png"));
    m_dropArea->addFormat(EbookFormats::suffixes().join(QStringLiteral(", ")).toUpper(),
                          QStringLiteral(":/style/images/formats_ebook.png"));
    m_dropArea->addFormat(QStringLiteral("HTML, HTM"), QStringLiteral(":/style/images/formats_html.png"));
    m_dropArea->addFormat(QStringLiteral("DOC, DOCX, XLS, XLSX, ODT, ODS"), QStringLiteral(":/style/images/formats_docs.png"));

    retranslate();
    makeConnections();
    // Page 0 is the drop page, the one showRows picks while the model is empty.
    m_pages->setCurrentIndex(0);
    updateControls();
    // Normally the "From PDF" tab has put the desktop here already.
    if (userContext()->saveToFolder().isEmpty())
        userContext()->setSaveToFolder(FileSystem::desktopFolder());
    readSettings();
    resetMergedFileName();
}

ToPDFView::~ToPDFView()
{
    // A run still under way uses the progress control: it ends before the control goes. Its
    // thread's own deletion may never come (the application drops queued calls while it stops
    // the workers at quit), so the thread goes with the tab.
    if (m_thread) {
        m_progress->stop();
        m_thread->wait();
        delete m_thread;
    }
}

TaskTable* ToPDFView::buildTable(QWidget* page)
{
    m_table = new ToPDFTable(m_model, page);
    // The table is given the same supported formats as the drop area.
    m_table->setSupportedFormats(userContext()->supportedFormats());
    return m_table;
}

void ToPDFView::addSideButtons(QWidget* page, QVBoxLayout* column)
{
    m_upButton = namedButton(StyleName::buttonMoveUp, page);
    m_downButton = namedButton(StyleName::buttonMoveDown, page);
    // They stay off until the table's selection changes to something selected.
    m_upButton->setEnabled(false);
    m_downButton->setEnabled(false);
    column->addWidget(m_upButton);
    column->addWidget(m_downButton);
}

void ToPDFView::fillAllFilesRow(QWidget* row, QHBoxLayout* layout)
{
    m_allLabel->setFixedWidth(106);
    m_merge = new QCheckBox(row);
    m_merge->setObjectName(StyleName::checkBoxSplitAll);
    m_merge->setFixedWidth(434);
    m_settingsForAll = namedButton(StyleName::settingsForAll, row);
    m_settingsForAll->setFixedSize(20, 20);
    // makeDeleteAll creates m_deleteAll, which is added to the layout below.
    makeDeleteAll(row);
    layout->addWidget(m_allLabel);
    layout->addWidget(m_merge);
    layout->addWidget(m_settingsForAll);
    layout->addSpacing(25);
    layout->addWidget(m_deleteAll);
    layout->addStretch();
}

QWidget* ToPDFView::buildFolderField(QWidget* row)
{
    auto* folderBox = new QFrame(row);
    folderBox->setObjectName(StyleName::box);
    folderBox->setFixedHeight(38);
    auto* folderLayout = new QHBoxLayout(folderBox);
    folderLayout->setContentsMargins(2, 2, 8, 2);
    m_folderEdit = new QLineEdit(folderBox);
    m_folderEdit->setObjectName(StyleName::cleanEdit);
    // The folder changes only through the folder button or the user context, whose change signal
    // refreshes this edit.
    m_folderEdit->setReadOnly(true);
    m_folderButton = namedButton(StyleName::buttonInputFolder, folderBox);
    folderLayout->addWidget(m_folderEdit);
    folderLayout->addWidget(m_folderButton);
    return folderBox;
}

void ToPDFView::makeConnections()
{
    connect(m_addButton, &QPushButton::clicked, this, &ToPDFView::onButtonAdd);
    // The drop mode goes to setAddSource first; the files then take the same path through onAdd as
    // those of the add button.
    connect(m_dropArea, &DropArea::droppedFiles, this, [this](const QStringList& files, int dropMode) {
        setAddSource(dropMode);
        onAdd(files);
    });
    // Every reset, insertion or removal picks the page anew and rechecks whether merging is
    // possible.
    auto showRows = [this] {
        m_pages->setCurrentIndex(m_model->isEmpty() ? 0 : 1);
        updateControls();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, showRows);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, showRows);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, showRows);
    connect(m_table, &QAbstractItemView::clicked, this, &ToPDFView::onTableClicked);
    connect(m_folderButton, &QPushButton::clicked, this, &ToPDFView::chooseFolder);
    connect(userContext(), &UserContext::saveToFolderChanged, this, &ToPDFView::updateSaveFolderView);
    connect(m_convertButton, &QPushButton::clicked, this, &ToPDFView::onButtonConvert);
    connect(m_table, &ToPDFTable::droppedFiles, this, &ToPDFView::onAdd);
    connect(m_deleteAll, &QPushButton::clicked, m_model, &ToPDFModel::clear);
    connect(Settings::instance(), SIGNAL(changed()), this, SLOT(readSettings()));
    // Tasks added later get the same setting in onAdd.
    connect(m_merge, &QCheckBox::stateChanged, this, [this] { m_model->setFileSettingsEnabled(!m_merge->isChecked()); });
    connect(m_settingsForAll, &QPushButton::clicked, this, &ToPDFView::onButtonSettingsForAll);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // Both buttons follow whether the selection change added any rows.
                m_upButton->setEnabled(!selected.isEmpty());
                m_downButton->setEnabled(!selected.isEmpty());
            });
    connect(m_upButton, &QPushButton::clicked, this, &ToPDFView::buttonMoveUp);
    connect(m_downButton, &QPushButton::clicked, this, &ToPDFView::buttonMoveDown);
}

QString ToPDFView::filter() const
{
    // Five groups, the first joining all the others; the ";;" separators below split them for the
    // file dialog.
    const QString documents = patterns({"doc", "docx", "xls", "xlsx", "odt", "ods"});
    const QString html = patterns({"html", "htm"});
    const QString images = patterns(PictureFormats::suffixes() + PictureFormats::tiffSuffixes());
    const QString books = patterns(EbookFormats::suffixes());
    const QString all = QStringList({documents, html, images, books}).join(QLatin1Char(' '));
    return QStringLiteral("%1;;%2;;%3;;%4;;%5")
        .arg(tr("All supported formats (%1)").arg(all), tr("Images (%1)").arg(images),
             tr("Documents (%1)").arg(documents), tr("Ebook (%1)").arg(books), tr("HTML (%1)").arg(html));
}

void ToPDFView::retranslate()
{
    ConversionTab::retranslate();
    // The second argument tells this text apart from other "Add file" texts for translators.
    m_dropArea->setTitle(tr("Add file", "for drop area"));
    m_dropArea->setFilter(filter());
    m_merge->setText(tr("Merge all in one PDF file"));
}

void ToPDFView::showEvent(QShowEvent* event)
{
    // The elided folder text depends on the edit's width, so it is redone on show and on resize.
    updateSaveFolderView();
    QFrame::showEvent(event);
}

void ToPDFView::resizeEvent(QResizeEvent* event)
{
    // The base class resizes first, so that contentsRect already has the new width.
    QFrame::resizeEvent(event);
    updateSaveFolderView();
}

QString ToPDFView::mergedFileName()
{
    // Year, month and day, then hours, minutes and seconds; the prefix is translatable.
    return tr("merged_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd__HH-mm-ss")));
}

void ToPDFView::addFiles(const QStringList& files)
{
    onAdd(files);
}

void ToPDFView::onButtonAdd()
{
    QSharedPointer<QSettings> settings = Application::instance()->settings();
    // The dialog opens in the folder of the last pick, or on the desktop the first time; the
    // folder of the first chosen file is stored for the next time.
    const QString folder =
        settings->value(QStringLiteral("last_select_folder"), FileSystem::desktopFolder()).toString();
    const QStringList files = pickFiles(folder, filter());
    if (files.isEmpty())
        return;
    settings->setValue(QStringLiteral("last_select_folder"), QFileInfo(files.first()).absolutePath());
    settings->sync();
    onAdd(files);
}

void ToPDFView::onAdd(QStringList files)
{
    // An empty list sends no metric.
    if (files.isEmpty())
        return;
    sendAddMetric(files.size());
    // Paths that are not existing files are left out of the model and listed to the user.
    ToPdfFiles::NewTasks added = ToPdfFiles::newTasks(files, Settings::instance()->defaultPublisher());
    // While the results are merged, a task has no file settings of its own, also a new one.
    for (ToPDFTask& task : added.tasks)
        task.fileSettingsEnabled = !m_merge->isChecked();
    if (!added.tasks.isEmpty())
        m_model->addTasks(added.tasks);
    if (!added.missing.isEmpty())
        showMissingFiles(added.missing);
}

void ToPDFView::showMissingFiles(const QStringList& paths)
{
    Logger::instance()->log(QStringLiteral("Files not found: %1").arg(paths.join(QStringLiteral(", "))), Logger::Warning);
    QStringList names;
    for (const QString& path : paths)
        names << QDir::toNativeSeparators(path);
    // The scoped pointer deletes the message once the modal exec returns.
    QScopedPointer<MessageView> message(MessageView::createOkMessage(
        tr("Can not open file"),
        tr("These files could not be found and were not added: %1").arg(names.join(QStringLiteral(", "))), this));
    message->exec();
}

void ToPDFView::onTableClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // The settings column edits that one row in mode 0; removing a row clears the selection, which
    // disables the move buttons.
    if (index.column() == ToPDFModel::SettingsColumn) {
        emit edit(index.row(), m_model->task(index.row()), 0);
    } else if (index.column() == ToPDFModel::RemoveColumn) {
        m_model->removeRow(index.row());
        m_table->clearSelection();
    }
}

void ToPDFView::buttonMoveUp()
{
    move(true);
}

void ToPDFView::buttonMoveDown()
{
    move(false);
}

void ToPDFView::move(bool up)
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    // A move past either end returns false and leaves the current row as it was, e.g. moving row 0
    // up.
    if (!(up ? m_model->moveUp(row) : m_model->moveDown(row)))
        return;
    // Current index and selection follow the moved row to its new place.
    m_table->setCurrentIndex(m_model->index(up ? row - 1 : row + 1, 0));
    m_table->selectRow(up ? row - 1 : row + 1);
}

void ToPDFView::updateControls()
{
    // Below two rows the box is unchecked as well as disabled; unchecking also turns each task's
    // file settings back on through stateChanged.
    if (m_model->rowCount() >= 2) {
        m_merge->setEnabled(true);
        return;
    }
    m_merge->setChecked(false);
    m_merge->setEnabled(false);
}

void ToPDFView::onButtonSettingsForAll()
{
    // Modes 1 and 2 take -1 as id, since they are for no single row.
    ToPDFTask task;
    if (m_merge->isChecked()) {
        task.fileSettings = userContext()->fileSettings();
        task.layoutSettings = userContext()->layoutSettings();
        emit edit(-1, task, 2);
        return;
    }
    // What all files get unless the user changes it: the default publisher, no password.
    task.fileSettings.publisher = Settings::instance()->defaultPublisher();
    emit edit(-1, task, 1);
}

void ToPDFView::updateFileSettings(int id, FileSettingsData fileSettings, int editMode)
{
    switch (editMode) {
    case 0:
        // Mode 2 changes only the general settings of the user context, not the tasks.
        m_model->setFileSettings(id, fileSettings);
        break;
    case 1:
        m_model->setFileSettingsForAll(fileSettings);
        break;
    case 2:
        userContext()->setFileSettings(fileSettings);
        break;
    default:
        break;
    }
}

void ToPDFView::updateLayoutSettings(int id, LayoutSettingsData layoutSettings, int editMode)
{
    switch (editMode) {
    case 0:
        m_model->setLayoutSettings(id, layoutSettings);
        break;
    // The general layout is stored and also given to every task, because each task carries its own
    // layout and the merged file takes its pages as they come.
    case 2:
        userContext()->setLayoutSettings(layoutSettings);
        Q_FALLTHROUGH();
    case 1:
        m_model->setLayoutSettingsForAll(layoutSettings);
        break;
    default:
        break;
    }
}

void ToPDFView::saveTask(int id, ToPDFTask task)
{
    // The whole task at row id is replaced.
    m_model->setTask(id, task);
}

void ToPDFView::readSettings()
{
    // A folder chosen in this tab lasts for the session: a stored save mode replaces it only
    // when the stored one changed (saving other settings leaves it alone).
    const SaveMode saveMode = Settings::instance()->saveMode();
    // The path counts only for a chosen folder; e.g. a publisher change fires changed() with an
    // unchanged save mode, so the folder picked in this tab stays.
    const QString path = saveMode.mode == SaveMode::ChosenFolder ? saveMode.path : QString();
    if (saveMode.mode != m_storedSaveMode || path != m_storedSavePath) {
        m_storedSaveMode = saveMode.mode;
        m_storedSavePath = path;
        if (saveMode.mode == SaveMode::ChosenFolder)
            userContext()->setSaveToFolder(saveMode.path);
    }
    FileSettingsData general = userContext()->fileSettings();
    // The general publisher follows the default publisher on each settings change.
    general.publisher = Settings::instance()->defaultPublisher();
    userContext()->setFileSettings(general);
}

void ToPDFView::chooseFolder()
{
    const QString folder = pickFolder(userContext()->saveToFolder());
    // An empty result means the dialog was cancelled.
    if (!folder.isEmpty())
        userContext()->setSaveToFolder(folder);
}

void ToPDFView::updateSaveFolderView()
{
    const QString folder = QDir::toNativeSeparators(userContext()->saveToFolder());
    // Eliding in the middle keeps both the start and the end of the path in sight.
    m_folderEdit->setText(m_folderEdit->fontMetrics().elidedText(folder, Qt::ElideMiddle, m_folderEdit->contentsRect().width() - 12));
    m_folderEdit->setToolTip(folder);
}

void ToPDFView::onButtonConvert()
{
    // A second click while a run is going does nothing.
    if (m_running)
        return;
    // The progress is reset even when there is nothing to convert.
    m_progress->reset();
    const QList<ToPDFTask> tasks = m_model->tasks();
    if (tasks.isEmpty())
        return;
    // Nothing is converted for a folder that cannot take the results.
    const QString folder = userContext()->saveToFolder();
    // prepareOutputFolders decides whether the run may start with this folder.
    if (!prepareOutputFolders({folder}))
        return;
    m_running = true;
    // Until the summary arrives, m_result holds only the task count of the new run.
    m_result = ToPdfRunResult();
    m_result.taskCount = tasks.size();
    // Cleared before the worker starts, so that its result can never be overwritten.
    userContext()->setLastConvertedFile(UserContext::ToPdf, QString());

    auto* algorithm = new ToPDFAlgorithm(Application::instance()->debenuService(), m_progress, userContext());
    algorithm->setTasks(tasks);
    algorithm->setOutputFolder(folder);
    // The box is only enabled with two rows or more, so one file is never merged.
    algorithm->setMerge(m_merge->isEnabled() && m_merge->isChecked());
    algorithm->setFileSettings(userContext()->fileSettings());
    algorithm->setLayoutSettings(userContext()->layoutSettings());
    QThread* thread = moveToWorker(algorithm);
    // The summary comes from the worker thread; it is emitted just before finished, so m_result is
    // set before the run's end is shown.
    connect(algorithm, SIGNAL(summary(ToPdfRunResult)), this, SLOT(onRunSummary(ToPdfRunResult)));
    // The destructor uses m_thread to stop the run and wait for it.
    m_thread = thread;
    Application::instance()->registerWorker(thread, m_progress);
    startWorker(thread);
}

QList<QWidget*> ToPDFView::runControls() const
{
    // m_merge is left out here: its state after a run is worked out by updateControls from the row
    // count.
    return {m_addButton, m_upButton, m_downButton, m_deleteAll, m_settingsForAll};
}

void ToPDFView::onStarted()
{
    showRunStarted(runControls() << m_merge);
}

void ToPDFView::onRunSummary(const ToPdfRunResult& result)
{
    m_result = result;
}

void ToPDFView::onFinished()
{
    // showRunEnded returns whether the run was stopped.
    const bool stopped = showRunEnded(runControls());
    updateControls();
    // Each run gets a fresh time-stamped name for the next merged file.
    resetMergedFileName();
    emit finished();

    showCompletionMessage(stopped);
    m_progress->reset();
}

void ToPDFView::resetMergedFileName()
{
    FileSettingsData general = userContext()->fileSettings();
    general.fileName = mergedFileName();
    userContext()->setFileSettings(general);
}

MessageView* ToPDFView::runMessage(const ToPdfRunResult& result, bool stopped, const QString& lastFile, QWidget* parent)
{
    // Whether anything was written comes from the last converted file passed in, not from
    // result.lastFile.
    const bool nothingWritten = lastFile.isEmpty();
    QString title = tr("Conversion has been completed.");
    QString text;
    // The cases go in order: stop, nothing written, merge failed, some failures, all done; e.g. 2
    // failures of 5 tasks give "2 of 5 files could not be converted".
    if (stopped) {
        text = cancelledText(nothingWritten);
    } else if (nothingWritten) {
        title = tr("Conversion has failed.");
        text = tr("None of your files could be converted.");
    } else if (result.mergeFailed) {
        text = tr("The files could not be merged into one PDF file. Each converted file is in the folder under its "
                  "own name.");
    } else if (!result.failures.isEmpty()) {
        text = tr("%1 of %2 files could not be converted. You can open the folder to view the result.")
                   .arg(result.failures.size())
                   .arg(result.taskCount);
    } else {
        text = tr("Congratulations to all of your files in the folder, open it to view them!");
    }
    // Each file that failed is named with its reason (after a stop too: those ran to their end).
    return completionMessage(title, text, result.failures, !nothingWritten, parent);
}

void ToPDFView::showCompletionMessage(bool stopped)
{
    // The last converted file was cleared when the run started, so it is empty when the run wrote
    // nothing; when opening it in the file manager fails, a message about the folder is shown
    // instead.
    const QString file = userContext()->lastConvertedFile(UserContext::ToPdf);
    if (askOpenFolder(runMessage(m_result, stopped, file, this)) && !Application::instance()->openLinkInExplorer(file))
        OpenFailureMessage::showForFolder(file, this);
}
