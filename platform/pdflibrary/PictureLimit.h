#pragma once

// The most pixels a picture may have that is decoded whole: a picture added to a PDF, a TIFF page
// split by the image tool, a page image read by OCR. Decoded, a larger one takes more than a
// gigabyte (OCR's page preparation several), more than a conversion may hold.
namespace dpl {

constexpr long long maximumImagePixels = 300LL * 1000 * 1000;

} // namespace dpl
