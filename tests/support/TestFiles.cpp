/*
 * Gives tests a sandbox folder, taken from QP_TEST_SANDBOX or else the system temp folder, plus
 * helpers that write and read whole files, run an outside program to its end and list a folder;
 * jpegDeclaring rewrites the height and width bytes of a JPEG frame header so the file claims
 * another size.
 */
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace TestFiles {

QString sandbox()
{
    const QString fromRunner = qEnvironmentVariable("QP_TEST_SANDBOX");
    // An unset variable and an empty one both give the temp folder.
    return fromRunner.isEmpty() ? QDir::tempPath() : fromRunner;
}

QString sandboxFolder(const QString& name)
{
    const QString folder = sandbox() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure even though the file was already opened and truncated.
    return file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int run(const QString& program, const QStringList& arguments, QByteArray* out, QByteArray* err, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // A failed start or a timeout kills the process and waits for it, so no child outlives the
    // call; both cases return -1.
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray jpegDeclaring(QByteArray jpeg, int width, int height)
{
    // The frame header: marker, length (2 bytes), precision (1), height (2), width (2).
    const int frame = jpeg.indexOf("\xFF\xC0");
    // The last width byte sits 8 bytes past the marker, so a header cut short returns an empty
    // array.
    if (frame < 0 || frame + 9 > jpeg.size())
        return QByteArray();
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace TestFiles
