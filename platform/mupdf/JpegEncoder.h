#pragma once

#include <cstddef>
#include <vector>

namespace qpmupdf {

// Rows of 8-bit samples, grey (components 1) or R, G, B (3), top row first, as a baseline JPEG
// of the given quality (1 to 100) with dpi recorded in it (none when 0). False, with out left
// as it was, for a side longer than JPEG holds or when libjpeg fails (out of memory); libjpeg's
// errors end in here, never the process.
bool encodeJpeg(const unsigned char* pixels, int width, int height, std::ptrdiff_t stride, int components, int quality,
                int dpi, std::vector<unsigned char>& out);

} // namespace qpmupdf
