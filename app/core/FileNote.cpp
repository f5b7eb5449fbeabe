/*
 * Checks a source file on disk in a fixed order and returns the first translated reason it cannot
 * be converted.
 */
#include "app/core/FileNote.h"

#include <QFileInfo>

QString SourceFileCheck::problem(const QFileInfo& file)
{
    // Copied and refreshed so that details the caller's object cached earlier are not used.
    QFileInfo fresh(file);
    fresh.refresh();
    if (!fresh.exists())
        return tr("the file is no longer there");
    if (!fresh.isFile())
        return tr("it is no file");
    if (fresh.size() == 0)
        return tr("the file is empty");
    if (!fresh.isReadable())
        return tr("the file cannot be read");
    return QString();
}
