#pragma once

namespace dpl {

// The render-format codes RenderPageToFile's callers pass as its options. The library writes the
// image formats; EMF and HTML are codes of the library's interface it writes no page in.
enum class PageImageFormat : int {
    Bmp = 0,
    Jpeg = 1,
    Wmf = 2,
    Emf = 3,
    Eps = 4,
    Png = 5,
    Gif = 6,
    Tiff = 7,
    Html = 9,
};

} // namespace dpl
