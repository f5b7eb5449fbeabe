/*
 * Starts Python scorer scripts as child processes that write stdout and stderr to files, then
 * collects the exit code and both texts when a script ends. startScript creates the QProcess and
 * finishScript deletes it, so each started Script must be finished exactly once and its process
 * pointer not used afterwards. runScript does both steps back to back.
 */
#include "bench/pdf2word/ScorerScripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace ScorerScripts {

namespace {

// Debian's Python, which has OpenCV, PyMuPDF and NumPy for the scorers that compare prints.
const char* const kPython = "/usr/bin/python3";
// One hour: the longest finishScript waits before it kills a script.
const int kScorerTimeoutMs = 60 * 60 * 1000;

} // namespace

QString sharedFolder()
{
    const QString named = qEnvironmentVariable("QP_SHARED");
    if (!named.isEmpty())
        return QDir(named).absolutePath();
    // cdUp runs before the first check, so the search starts at the repository root's parent and
    // climbs until a "shared" folder is found or the filesystem root is reached.
    for (QDir dir(QStringLiteral(QP_REPOSITORY_ROOT)); dir.cdUp();) {
        if (QFileInfo(dir.filePath(QStringLiteral("shared"))).isDir())
            return dir.filePath(QStringLiteral("shared"));
    }
    // Returned even when that folder does not exist.
    return QDir::cleanPath(QStringLiteral(QP_REPOSITORY_ROOT "/../shared"));
}

Script startScript(const QString& script, const QStringList& arguments, const Environment& environment, const QString& log)
{
    Script started{new QProcess, log};
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // These pairs override system variables of the same name, and a later pair overrides an
    // earlier one.
    for (const auto& variable : environment)
        variables.insert(variable.first, variable.second);
    started.process->setProcessEnvironment(variables);
    started.process->setStandardOutputFile(log + QStringLiteral(".out"));
    started.process->setStandardErrorFile(log + QStringLiteral(".err"));
    started.process->start(QLatin1String(kPython), QStringList{script} + arguments);
    return started;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Finished finishScript(const Script& script)
{
    Finished finished;
    if (!script.process->waitForFinished(kScorerTimeoutMs))
        script.process->kill();
    script.process->waitForFinished();
    // A crashed or killed script leaves exitCode at -1.
    if (script.process->exitStatus() == QProcess::NormalExit)
        finished.exitCode = script.process->exitCode();
    delete script.process;
    finished.output = readText(script.log + QStringLiteral(".out"));
    finished.errors = readText(script.log + QStringLiteral(".err"));
    return finished;
}

Finished runScript(const QString& script, const QStringList& arguments, const Environment& environment, const QString& log)
{
    return finishScript(startScript(script, arguments, environment, log));
}

QString lastLines(const QString& text, int count)
{
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    // Counts the last lines after trimming, and always ends with a newline. Given "a\nb\nc\n" with
    // count 2, the result is "b\nc\n"; empty text gives "\n".
    return QStringList(lines.mid(qMax(0, lines.size() - count))).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace ScorerScripts
