#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcess;

// The shared scorers are Python scripts; the benchmark runs several at once, their output going to
// files so that nothing waits on a full pipe while the benchmark does other work.
namespace ScorerScripts {

using Environment = QList<QPair<QString, QString>>;

struct Script
{
    QProcess* process = nullptr;
    QString log; // the script's output to log.out, its errors to log.err
};

struct Finished
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// QP_SHARED, or the folder "shared" beside the repository or beside a folder holding it (a work
// tree kept apart from the main checkout).
QString sharedFolder();

Script startScript(const QString& script, const QStringList& arguments, const Environment& environment, const QString& log);
Finished finishScript(const Script& script);
Finished runScript(const QString& script, const QStringList& arguments, const Environment& environment, const QString& log);

QString readText(const QString& path);
QString lastLines(const QString& text, int count);

} // namespace ScorerScripts
