#include "quillbook/PdfOnlyPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace PdfOnlyPrinting {

bool hidePrintSupport(const QString& workFolder)
{
    // One linking folder for each folder of the path, in its order, so that Qt searches the same
    // plugins in the same order.
    QStringList linkingFolders;
    const QStringList pluginFolders = QCoreApplication::libraryPaths();
    for (int i = 0; i < pluginFolders.size(); ++i) {
        const QString linking = QStringLiteral("%1/qt-plugins/%2").arg(workFolder).arg(i);
        if (!QDir().mkpath(linking))
            return false;
        const QFileInfoList kinds = QDir(pluginFolders.at(i)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo& kind : kinds) {
            if (kind.fileName() != QLatin1String("printsupport")
                && !QFile::link(kind.absoluteFilePath(), linking + QLatin1Char('/') + kind.fileName()))
                return false;
        }
        linkingFolders << linking;
    }
    QCoreApplication::setLibraryPaths(linkingFolders);
    return true;
}

} // namespace PdfOnlyPrinting
