#pragma once

#include "tests/quillbook/BookFiles.h"

// Office documents, made at test time, whose pictures are linked (named by an address or a
// path) instead of embedded: the entries of their ZIP packages.
namespace LinkedDocuments {

// A DOCX as Word writes a linked picture: "Above the lighthouse.", a 200 by 100 pt picture whose
// data lies at address, "Below the lighthouse.".
QList<BookFiles::ZipEntry> docx(const QString& address);

// An ODS as LibreOffice writes a linked picture: a sheet "Tides" with "High water" in its first
// cell and a picture whose data lies at address.
QList<BookFiles::ZipEntry> ods(const QString& address);

} // namespace LinkedDocuments
