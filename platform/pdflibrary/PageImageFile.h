#pragma once

#include "platform/pdflibrary/LibraryFitz.h"
#include "platform/pdflibrary/PageImageFormat.h"

#include <string>

namespace dpl {

// Whether the code names an image format RenderPageToFile writes.
bool isPageImageFormat(int code);

// Renders a page (1-based) at dpi and writes it to path in the given format, replacing the file
// only once the new one is complete. Returns 0, CannotOpenOutput or CannotReplaceOutput when the
// file could not be written, or another error code when rendering or encoding failed.
int writePageImage(fz_context* ctx, pdf_document* doc, int page, double dpi, PageImageFormat format, const std::string& path);

} // namespace dpl
