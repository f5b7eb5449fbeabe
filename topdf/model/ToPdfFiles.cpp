/*
 * Turns the paths a user adds into to-PDF tasks, keeping paths that are not existing regular files
 * apart as missing, and tells which paths are pictures by their suffix.
 */
#include "topdf/model/ToPdfFiles.h"

#include "app/core/PictureFormats.h"

#include <QFileInfo>

namespace ToPdfFiles {

NewTasks newTasks(const QStringList& paths, const QString& publisher)
{
    NewTasks result;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile()) {
            result.missing << path;
            continue;
        }
        ToPDFTask task;
        task.file = file;
        // The base name keeps every dot but the last: "report.v2.docx" gives "report.v2".
        task.fileSettings.fileName = file.completeBaseName();
        task.fileSettings.publisher = publisher;
        result.tasks << task;
    }
    return result;
}

bool isImage(const QString& path)
{
    // TIFF suffixes count as images here but not under hasPixelSize.
    return hasPixelSize(path) || PictureFormats::hasSuffix(path, PictureFormats::tiffSuffixes());
}

bool hasPixelSize(const QString& path)
{
    return PictureFormats::hasSuffix(path, PictureFormats::suffixes());
}

} // namespace ToPdfFiles
