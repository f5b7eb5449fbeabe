/*
 * Compresses rows of 8-bit grey or RGB samples into an in-memory JPEG with libjpeg and copies the
 * result into out. Any fatal libjpeg error calls leaveOnJpegError, which jumps back to the setjmp
 * in encodeJpeg; that branch frees the compressor and buffer and returns false.
 */
#include "platform/mupdf/JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace qpmupdf {

namespace {

// The longest side a JPEG's header holds.
const int kLongestSide = 65500;

struct JpegErrorExit
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void leaveOnJpegError(j_common_ptr info)
{
    // info->err points at manager, the first member of JpegErrorExit, so the cast reaches jump.
    std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1);
}

} // namespace

bool encodeJpeg(const unsigned char* pixels, int width, int height, std::ptrdiff_t stride, int components, int quality,
                int dpi, std::vector<unsigned char>& out)
{
    if (width > kLongestSide || height > kLongestSide || (components != 1 && components != 3))
        return false;
    jpeg_compress_struct info;
    JpegErrorExit error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveOnJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (dpi > 0) {
        info.density_unit = 1; // dots per inch
        // X_density is 16 bits wide, so a larger dpi is clamped to 65535.
        info.X_density = UINT16(std::min(dpi, 65535));
        info.Y_density = info.X_density;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows lie stride bytes apart; for stride 3000 and scanline 2 the row starts 6000 bytes
        // in. The cast is needed only because JSAMPROW is not const.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * std::ptrdiff_t(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

} // namespace qpmupdf
