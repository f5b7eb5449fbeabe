/*
 * Runs one headless LibreOffice conversion per saveAs call. It makes three temporary folders under
 * the work folder (output, profile and temporary files), writes the offline profile and builds the
 * "--convert-to" command line. It then runs soffice as a child process under a time-out, a memory
 * limit and a read confinement, using the filter, time-out and readable folders that the static
 * helpers supply. After the run it looks for the file LibreOffice named after the source and moves
 * it to the destination. Every exit goes through fail(), which records why, or returns true.
 */
#include "platform/libreoffice/LibreOfficeRunner.h"

#include "platform/libreoffice/OfflineProfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// What LibreOffice printed last: it explains a failed load or export there, often with exit code 0.
constexpr int keptOutputBytes = 2048;

// How LibreOffice ended and the last line it printed: "exit code 0; it printed \"...\"".
QString howItEnded(const ChildProcess::Result& run)
{
    QString text = run.outcome == ChildProcess::Outcome::Crashed ? QStringLiteral("it crashed")
                                                                 : QStringLiteral("exit code %1").arg(run.exitCode);
    // Only the last non-blank line is kept: output "a\nb\n" trims to "a\nb", and split gives "b".
    // Empty output splits into one empty string, so no "printed" part is added.
    const QString last = QString::fromLocal8Bit(run.output.trimmed().split('\n').last().trimmed());
    if (!last.isEmpty())
        text += QStringLiteral("; it printed \"%1\"").arg(last);
    return text;
}

} // namespace

LibreOfficeRunner::LibreOfficeRunner(const QString& sofficePath, const QString& workFolder)
    : m_soffice(sofficePath)
    , m_workFolder(workFolder)
{
}

QString LibreOfficeRunner::pdfFilterName(const QString& sourceSuffix)
{
    // The suffix is compared exactly: "xlsx" gives calc_pdf_Export, while "docx" or any unlisted
    // suffix gives writer_pdf_Export.
    static const QStringList calc = {QStringLiteral("xls"), QStringLiteral("xlsb"), QStringLiteral("xlsx"),
                                     QStringLiteral("ods")};
    static const QStringList impress = {QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odp")};
    if (calc.contains(sourceSuffix))
        return QStringLiteral("calc_pdf_Export");
    if (impress.contains(sourceSuffix))
        return QStringLiteral("impress_pdf_Export");
    return QStringLiteral("writer_pdf_Export");
}

QString LibreOfficeRunner::convertFilter(const QString& source, const QString& destination)
{
    // The destination's suffix is lower-cased, so "out.PDF" from "sheet.ods" gives
    // "pdf:calc_pdf_Export". A suffix not listed here falls back to the Word 97 filter.
    const QString suffix = QFileInfo(destination).suffix().toLower();
    if (suffix == QLatin1String("docx"))
        return QStringLiteral("docx:MS Word 2007 XML:UTF8");
    if (suffix == QLatin1String("odt"))
        return QStringLiteral("odt");
    if (suffix == QLatin1String("rtf"))
        return QStringLiteral("rtf:Rich Text Format:UTF8");
    if (suffix == QLatin1String("pdf"))
        return QStringLiteral("pdf:%1").arg(pdfFilterName(QFileInfo(source).suffix()));
    return QStringLiteral("doc:MS Word 97:UTF8");
}

int LibreOfficeRunner::timeoutFor(const QString& source)
{
    return ChildProcess::timeoutFor(source, 3, 1, 63);
}

QStringList LibreOfficeRunner::readableFolders(const QString& program, const QString& source, const QStringList& ownFolders)
{
    const QFileInfo document(source);
    // The document itself too, where a link names it from another folder.
    QStringList folders = ReadConfinement::systemFolders() + ReadConfinement::userFontFolders() + ownFolders;
    // Adds the program's own folder so LibreOffice can load its installation, and the source's
    // folder for files stored beside the document.
    folders << QFileInfo(program).absolutePath() << document.absolutePath() << document.canonicalFilePath();
    return folders;
}

bool LibreOfficeRunner::saveAs(const QString& source, const QString& destination,
                               const ChildProcess::StopRequest& stopRequested) const
{
    // Both are reset first so that lastRun() and lastError() describe only this call, even when it
    // fails before LibreOffice starts.
    m_lastRun = ChildProcess::Result();
    m_lastError.clear();
    // The work folder must exist before QTemporaryDir can create inside it; a failure here shows
    // up as an invalid folder below.
    QDir().mkpath(m_workFolder);
    // Both folders go away with this call, whatever LibreOffice left in them.
    QTemporaryDir outputFolder(m_workFolder + QStringLiteral("/office-out-XXXXXX"));
    QTemporaryDir profile(m_workFolder + QStringLiteral("/office-profile-XXXXXX"));
    // Its temporary files go here: the system's temporary folder is not among what it may read.
    QTemporaryDir temporary(m_workFolder + QStringLiteral("/office-tmp-XXXXXX"));
    if (!outputFolder.isValid() || !profile.isValid() || !temporary.isValid())
        return fail(QStringLiteral("No work folder could be made in %1").arg(m_workFolder));
    // A document converts without fetching what it links to.
    if (!OfflineProfile::write(profile.path()))
        return fail(QStringLiteral("The settings of LibreOffice's profile could not be written in %1").arg(profile.path()));

    // The profile address is percent-encoded: with a raw space in it LibreOffice waits for ever.
    const QStringList arguments = {
        QStringLiteral("--headless"),
        QStringLiteral("-env:UserInstallation=%1/").arg(QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded)),
        QStringLiteral("--convert-to"),
        convertFilter(source, destination),
        source,
        QStringLiteral("--outdir"),
        outputFolder.path(),
    };
    qDebug() << Q_FUNC_INFO << "Programm:" << QDir::toNativeSeparators(m_soffice);
    qDebug() << Q_FUNC_INFO << "Arguments:" << arguments.join(QLatin1Char('|'));

    ChildProcess::Options options;
    options.timeoutMs = timeoutFor(source);
    options.stopRequested = stopRequested;
    options.keptOutputBytes = keptOutputBytes;
    options.memoryLimitBytes = memoryLimitBytes;
    // The output, profile and temporary folders are passed as LibreOffice's own folders, so the
    // confinement lets it use them.
    options.confinement =
        ReadConfinement(readableFolders(m_soffice, source, {outputFolder.path(), profile.path(), temporary.path()}));
    // Sets TMPDIR to the temporary folder, which lies inside the readable folders.
    options.environment = QStringList{QStringLiteral("TMPDIR=") + temporary.path()};
    // The run still goes ahead without Landlock; only a warning is logged.
    if (!ReadConfinement::available())
        qWarning("The kernel offers no Landlock: LibreOffice may read what a document links to outside its folder");
    m_lastRun = ChildProcess::run(m_soffice, arguments, options);
    // A crash is not a failure by itself: it falls through with a normal finish, and the produced
    // file decides the result.
    switch (m_lastRun.outcome) {
    case ChildProcess::Outcome::FailedToStart:
        return fail(QStringLiteral("LibreOffice could not be started: %1").arg(QDir::toNativeSeparators(m_soffice)));
    case ChildProcess::Outcome::TimedOut:
        return fail(QStringLiteral("LibreOffice ran past its time-out and was ended"));
    case ChildProcess::Outcome::Stopped:
        return fail(QStringLiteral("The conversion was stopped"));
    case ChildProcess::Outcome::OverMemory:
        // The limit is shown in megabytes: 2 << 30 bytes shifted right by 20 gives 2048.
        return fail(QStringLiteral("LibreOffice needed more than %1 MB of memory and was ended").arg(memoryLimitBytes >> 20));
    case ChildProcess::Outcome::Crashed:
    case ChildProcess::Outcome::Finished:
        break;
    }
    if (m_lastRun.exitCode != 0 && QFileInfo::exists(destination))
        return fail(QStringLiteral("LibreOffice failed (%1)").arg(howItEnded(m_lastRun)));

    // LibreOffice names its file after the source, with the filter's own (lower-case) suffix.
    const QString suffix = QFileInfo(destination).suffix();
    const QString baseName = QFileInfo(source).completeBaseName();
    // completeBaseName keeps the inner dots: "a.b.docx" gives "a.b". For destination "out.PDF",
    // "a.b.PDF" is tried first, then "a.b.pdf".
    QString produced = QStringLiteral("%1/%2.%3").arg(outputFolder.path(), baseName, suffix);
    if (!QFileInfo::exists(produced))
        produced = QStringLiteral("%1/%2.%3").arg(outputFolder.path(), baseName, suffix.toLower());
    const QFileInfo result(produced);
    // An empty file counts as no result, whatever the exit code.
    if (!result.isFile() || result.size() == 0)
        return fail(QStringLiteral("LibreOffice wrote no %1 (%2)").arg(result.fileName(), howItEnded(m_lastRun)));
    // The old destination is removed only now, once a converted file exists, because QFile::rename
    // and QFile::copy do not overwrite an existing file.
    if (QFileInfo::exists(destination))
        QFile::remove(destination);
    // The work folder may sit on another file system than the destination: copy then.
    if (QFile::rename(produced, destination) || QFile::copy(produced, destination))
        return true;
    return fail(QStringLiteral("The converted file could not be put at %1").arg(QDir::toNativeSeparators(destination)));
}

bool LibreOfficeRunner::fail(const QString& reason) const
{
    // Returns false so that each failure path reads as "return fail(...)".
    m_lastError = reason;
    return false;
}
