#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cstddef>

class QFileInfo;

// What a conversion run tells the user about one of its files besides the count: why it was not
// converted, or what happened to it on the way (a damaged file repaired). The text is already in
// the user's language.
struct FileNote
{
    QString fileName;
    QString text;
};

using FileNotes = QList<FileNote>;

// One row of a table of reasons: a reason and its text, untranslated (QT_TRANSLATE_NOOP).
template <typename Reason>
struct ReasonText
{
    Reason reason;
    const char* text;
};

// The text of reason in table, translated in context; empty when the table has no row for it.
template <typename Reason, std::size_t Rows>
QString reasonText(const char* context, const ReasonText<Reason> (&table)[Rows], Reason reason)
{
    for (const ReasonText<Reason>& row : table) {
        if (row.reason == reason)
            return QCoreApplication::translate(context, row.text);
    }
    return QString();
}

// Why a source file cannot be converted whatever a converter would make of it: it is gone, no
// file, empty or cannot be read.
class SourceFileCheck
{
    Q_DECLARE_TR_FUNCTIONS(SourceFileCheck)

public:
    // The reason in the user's language; empty when the file can be read.
    static QString problem(const QFileInfo& file);
};
