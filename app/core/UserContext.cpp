/*
 * Holds per-user state shared by the conversion pages: the save folder, the file and layout
 * settings, and the last converted file of each side, plus the list of accepted input suffixes. Of
 * these setters only the save folder's emits a signal.
 */
#include "app/core/UserContext.h"

#include "app/core/EbookFormats.h"
#include "app/core/PictureFormats.h"

#include <algorithm>

UserContext::UserContext(QObject* parent)
    : QObject(parent)
{
}

QString UserContext::saveToFolder() const
{
    return m_saveToFolder;
}

void UserContext::setSaveToFolder(const QString& folder)
{
    m_saveToFolder = folder;
    // Emitted on every call, even when the folder is unchanged.
    emit saveToFolderChanged(m_saveToFolder);
}

FileSettingsData UserContext::fileSettings() const
{
    return m_fileSettings;
}

void UserContext::setFileSettings(const FileSettingsData& data)
{
    m_fileSettings = data;
}

LayoutSettingsData UserContext::layoutSettings() const
{
    return m_layoutSettings;
}

void UserContext::setLayoutSettings(const LayoutSettingsData& data)
{
    m_layoutSettings = data;
}

// Any side other than FromPdf or ToPdf yields an empty path.
QString UserContext::lastConvertedFile(int side) const
{
    switch (side) {
    case FromPdf:
        return m_lastConvertedFromPdf;
    case ToPdf:
        return m_lastConvertedToPdf;
    default:
        return QString();
    }
}

// Paths for any other side are dropped without notice.
void UserContext::setLastConvertedFile(int side, const QString& path)
{
    if (side == FromPdf)
        m_lastConvertedFromPdf = path;
    else if (side == ToPdf)
        m_lastConvertedToPdf = path;
}

QStringList UserContext::supportedFormats() const
{
    // TIFF last, its short suffix first.
    QStringList tiff = PictureFormats::tiffSuffixes();
    // tiffSuffixes() gives "tiff", "tif"; reversed, the whole list ends with "tif", "tiff".
    std::reverse(tiff.begin(), tiff.end());
    return QStringList{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("odt"),
                       QStringLiteral("ods"), QStringLiteral("xlsx"), QStringLiteral("html"), QStringLiteral("htm")}
           + PictureFormats::suffixes() + EbookFormats::suffixes() + tiff;
}
