#pragma once

#include <QString>
#include <QStringList>

// The picture formats the "To PDF" side converts, each named by its file suffixes, lower case and
// without the dot.
namespace PictureFormats {

// Pictures that make a page at their pixel size: "jpeg", "jpg", "png", "bmp".
QStringList suffixes();

// TIFF files, a page for each of theirs: "tiff", "tif".
QStringList tiffSuffixes();

// True when path ends in "." and one of the suffixes, in any case.
bool hasSuffix(const QString& path, const QStringList& suffixes);

} // namespace PictureFormats
