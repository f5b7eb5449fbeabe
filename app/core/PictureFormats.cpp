/*
 * Lists the picture suffixes and tests paths against any suffix list.
 */
#include "app/core/PictureFormats.h"

namespace PictureFormats {

QStringList suffixes()
{
    return {QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp")};
}

QStringList tiffSuffixes()
{
    return {QStringLiteral("tiff"), QStringLiteral("tif")};
}

bool hasSuffix(const QString& path, const QStringList& suffixes)
{
    for (const QString& suffix : suffixes) {
        // The dot is required: "scan.PNG" matches "png", while "scanpng" does not.
        if (path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace PictureFormats
