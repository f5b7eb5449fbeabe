/*
 * Keeps one static table of output formats and answers lookups by scanning it in row order. find
 * compares names without regard to case and returns a pointer into the table, which lives as long
 * as the program. offered returns the names flagged Offered, so the pop-up's order is the table's
 * row order.
 */
#include "frompdf/engine/OutputFormats.h"

namespace OutputFormats {

namespace {

// Turns the enum class value into the int the table stores as renderCode.
constexpr int code(dpl::PageImageFormat format)
{
    return int(format);
}

// The offered formats first, in the pop-up's order.
const Format kFormats[] = {
    {"doc", Kind::Document, Offered, -1},
    {"docx", Kind::Document, Offered, -1},
    {"rtf", Kind::Document, Offered, -1},
    {"odt", Kind::Document, Offered, -1},
    {"jpg", Kind::Image, Offered, code(dpl::PageImageFormat::Jpeg)},
    {"png", Kind::Image, Offered, code(dpl::PageImageFormat::Png)},
    {"bmp", Kind::Image, Offered, code(dpl::PageImageFormat::Bmp)},
    {"tiff", Kind::Image, Offered, code(dpl::PageImageFormat::Tiff)},
    {"gif", Kind::Image, Offered, code(dpl::PageImageFormat::Gif)},
    {"eps", Kind::Image, Offered | OnePerPage, code(dpl::PageImageFormat::Eps)},
    {"html", Kind::Document, Offered, code(dpl::PageImageFormat::Html)},
    {"wmf", Kind::Image, Offered | OnePerPage, code(dpl::PageImageFormat::Wmf)},
    {"ods", Kind::Document, 0, -1},
    {"txt", Kind::Text, 0, -1},
    {"emf", Kind::None, 0, code(dpl::PageImageFormat::Emf)},
};

} // namespace

const Format* find(const QString& name)
{
    for (const Format& format : kFormats) {
        // The first row whose name matches is returned.
        if (name.compare(QLatin1String(format.name), Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

QStringList offered()
{
    QStringList names;
    for (const Format& format : kFormats) {
        if (format.flags & Offered)
            names << QString::fromLatin1(format.name);
    }
    return names;
}

} // namespace OutputFormats
