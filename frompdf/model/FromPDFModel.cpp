/*
 * A table model over FromPDFTask rows: it shows number, file name, pages, format and split
 * columns, plus roles the view reads, and its editing methods change rows and call notify. tasks
 * builds the list a conversion runs on. It copies each row, sets the OCR language from the
 * settings, asks for missing passwords through the intake, writes an unlocked password back to its
 * row, and fills empty ranges with the whole document. Skipped rows are returned as file notes.
 */
#include "frompdf/model/FromPDFModel.h"

#include "app/core/Logger.h"
#include "app/core/Settings.h"
#include "frompdf/engine/FromPdfIntake.h"

FromPDFModel::FromPDFModel(QObject* parent)
    : TaskListModel(FileNameColumn, parent)
{
}

int FromPDFModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant FromPDFModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isRow(index.row()))
        return QVariant();
    const FromPDFTask& task = m_tasks.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NumberColumn:
            // Row numbers start at 1.
            return index.row() + 1;
        case FileNameColumn:
            return task.file.completeBaseName();
        case PagesColumn:
            if (!task.ranges.isEmpty())
                return pageRangeListText(task.ranges);
            // Without chosen ranges the cell shows "All" with the page count, or "?" when the
            // count is below 1, as for a locked file with 0 pages.
            return tr("All (%1)").arg(task.pageCount < 1 ? QStringLiteral("?") : QString::number(task.pageCount));
        case FormatColumn:
            return task.format;
        case SplitColumn:
            // Always-split formats show as split whatever the task's own flag says.
            return FromPDFTask::isAlwaysSplitFormat(task.format) || task.split;
        default:
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        if (index.column() == NumberColumn)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant();
    case NeedsPasswordRole:
        return task.needsPassword();
    case FilePathRole:
        return task.file.filePath();
    case PasswordRole:
        return task.password;
    case ForcedSplitRole:
        return FromPDFTask::isAlwaysSplitFormat(task.format);
    case OcrLanguageAppliesRole:
        return FromPDFTask::isDocumentFormat(task.format) || FromPDFTask::isTextFormat(task.format);
    default:
        return QVariant();
    }
}

QVariant FromPDFModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return section == FileNameColumn ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NumberColumn:
        return QStringLiteral("#");
    case FileNameColumn:
        return tr("Filename");
    case PagesColumn:
        return tr("Pages");
    case FormatColumn:
        return tr("To");
    case SplitColumn:
        return tr("Split");
    case PasswordColumn:
        return tr("Password");
    default:
        return QVariant();
    }
}

void FromPDFModel::add(const FromPDFTaskList& tasks)
{
    Logger::instance()->log(QStringLiteral("void FromPDFModel::add(const FromPDFTaskList&)"), Logger::Debug);
    Logger::instance()->log(QStringLiteral("Task count:%1").arg(tasks.size()), Logger::Debug);
    appendTasks(tasks);
}

QString FromPDFModel::defaultOcrLanguage() const
{
    // Without a language callback the default is "EN".
    return m_defaultOcrLanguage ? m_defaultOcrLanguage() : QStringLiteral("EN");
}

// setOcrLanguage gives the language only to formats that can use OCR and leaves the others without.
void FromPDFModel::applyFormat(FromPDFTask* task, const QString& format, const QString& defaultLanguage)
{
    task->setFormat(format);
    task->setOcrLanguage(defaultLanguage);
}

void FromPDFModel::setFormat(int row, const QString& format)
{
    if (!isRow(row))
        return;
    applyFormat(&m_tasks[row], format, defaultOcrLanguage());
    notify();
}

void FromPDFModel::setFormatForAll(const QString& format)
{
    // The default language is looked up once for all rows.
    const QString language = defaultOcrLanguage();
    for (FromPDFTask& task : m_tasks)
        applyFormat(&task, format, language);
    notify();
}

void FromPDFModel::toggleSplit(int row)
{
    if (!isRow(row))
        return;
    // This flips the flag even for always-split formats, which setSplitForAll leaves alone; the
    // cell still shows split for them.
    m_tasks[row].split = !m_tasks[row].split;
    notify();
}

void FromPDFModel::setSplitForAll(bool on)
{
    for (FromPDFTask& task : m_tasks) {
        if (!FromPDFTask::isAlwaysSplitFormat(task.format))
            task.split = on;
    }
    notify();
}

void FromPDFModel::setPageRanges(int row, const PageRangeList& ranges)
{
    if (!isRow(row))
        return;
    m_tasks[row].ranges = ranges;
    // Marks that the user chose the ranges.
    m_tasks[row].rangesChosen = true;
    notify();
}

FromPDFTaskList FromPDFModel::tasks(FileNotes* skipped)
{
    // The settings' language goes into the conversion copies only; the rows keep their own
    // language.
    const QString language = Settings::instance()->ocrLanguage();
    FromPDFTaskList result;
    FileNotes left;
    bool skipAll = false;
    for (int row = 0; row < m_tasks.size(); ++row) {
        FromPDFTask task = m_tasks.at(row);
        task.setOcrLanguage(language);
        if (task.needsPassword()) {
            const FromPdfIntake::UnlockResult unlocked =
                skipAll || !m_intake ? FromPdfIntake::UnlockResult::Skipped : m_intake->unlockOrSkip(&task);
            if (unlocked == FromPdfIntake::UnlockResult::SkippedAll)
                skipAll = true;
            if (unlocked == FromPdfIntake::UnlockResult::Unreadable)
                left.append({task.file.fileName(), tr("skipped: it can no longer be opened")});
            else if (unlocked != FromPdfIntake::UnlockResult::Unlocked)
                left.append({task.file.fileName(), tr("skipped: no password was given")});
            if (unlocked != FromPdfIntake::UnlockResult::Unlocked)
                continue;
            // The row keeps the password, so the next conversion does not ask again.
            FromPDFTask stored = m_tasks.at(row);
            stored.password = task.password;
            stored.pageCount = task.pageCount;
            stored.scanned = task.scanned;
            stored.encrypted = task.encrypted;
            stored.repaired = task.repaired;
            stored.passwordRequired = true;
            setTask(row, stored);
        }
        result << task;
    }
    for (FromPDFTask& task : result) {
        // An empty range list means the whole document; for example, 12 pages give 1-12. The rows
        // keep their empty ranges, so the pages column still shows "All".
        if (task.ranges.isEmpty())
            task.ranges << PageRange(1, task.pageCount);
    }
    // The notes are written only when the caller asks for them.
    if (skipped)
        *skipped = left;
    return result;
}
