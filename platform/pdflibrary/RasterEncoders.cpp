/*
 * Turns a three-byte-per-pixel RGB raster into complete file bytes in memory. BMP is assembled by
 * hand from its two headers and padded bottom-up BGR rows. TIFF goes through libtiff, whose write
 * and seek callbacks grow the caller's byte vector. JPEG is handed to the MuPDF-side encoder.
 * Every encoder fills out and reports failure as false; writing the file is left to the caller.
 */
#include "platform/pdflibrary/RasterEncoders.h"

#include "platform/mupdf/JpegEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tiffio.h>
#include <zlib.h>

namespace dpl {

bool deflateBytes(const Bytes& plain, Bytes& packed)
{
    // compressBound is the worst case for this input, so compress2 cannot run short of room; the
    // vector then shrinks to the real size, at level 6.
    uLongf size = compressBound(uLong(plain.size()));
    packed.resize(size);
    if (compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 6) != Z_OK)
        return false;
    packed.resize(size);
    return true;
}

size_t bottomUpRowSize(int width)
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, and adding 3 and
    // clearing the low two bits gives 16.
    return (size_t(width) * 3 + 3) & ~size_t(3);
}

void appendBitmapInfoHeader(const RgbRaster& raster, Bytes& out)
{
    // BMP stores resolution per metre: 150 dpi / 0.0254 is 5905.5, which rounds to 5906.
    const unsigned long pixelsPerMetre = std::lround(raster.dpi / 0.0254);
    put32(out, 40);
    put32(out, static_cast<unsigned long>(raster.width));
    // A positive height tells readers that rows are stored bottom-up, as appendBottomUpBgr writes
    // them.
    put32(out, static_cast<unsigned long>(raster.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // uncompressed
    put32(out, bottomUpRowSize(raster.width) * raster.height);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 0);
    put32(out, 0);
}

void appendBottomUpBgr(const RgbRaster& raster, Bytes& out)
{
    const size_t rowSize = bottomUpRowSize(raster.width);
    const size_t start = out.size();
    // Resizing with zeros leaves the row padding zero, so only the pixel bytes need writing.
    out.resize(start + rowSize * raster.height, 0);
    unsigned char* target = out.data() + start;
    // The first row written is the raster's last one, y = height - 1.
    for (int y = raster.height - 1; y >= 0; --y, target += rowSize) {
        const unsigned char* source = raster.row(y);
        for (int x = 0; x < raster.width; ++x) {
            // Red and blue are swapped because BMP stores each pixel as blue, green, red.
            target[x * 3] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3];
        }
    }
}

bool encodeBmp(const RgbRaster& raster, Bytes& out)
{
    // 54 is the 14-byte file header plus the 40-byte info header. The size field is 32 bits, so
    // larger files are refused. For example, width 5 and height 2 give 16 * 2 = 32 pixel bytes, an
    // 86-byte file.
    const unsigned long long imageSize = (unsigned long long)bottomUpRowSize(raster.width) * raster.height;
    if (imageSize + 54 > 0xFFFFFFFFull)
        return false;
    out.clear();
    out.reserve(size_t(imageSize) + 54);
    out.push_back('B');
    out.push_back('M');
    put32(out, (unsigned long)(imageSize + 54));
    put32(out, 0);
    put32(out, 54);
    appendBitmapInfoHeader(raster, out);
    appendBottomUpBgr(raster, out);
    return true;
}

namespace {

// libtiff writes through these into a growing buffer: the file is built in memory and handed to
// the caller whole, like every other encoder's.
struct TiffMemory
{
    // The caller's output vector; position is where the next write lands and is moved by seeks.
    Bytes* bytes;
    toff_t position = 0;
};

tmsize_t tiffRead(thandle_t, void*, tmsize_t)
{
    // The file is opened only for writing, so reads supply nothing.
    return 0;
}

tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t size)
{
    auto* memory = static_cast<TiffMemory*>(handle);
    // Writes at the current position and grow the vector when they pass its end: position 100 with
    // size 50 resizes it to 150. A seek past the end followed by a write leaves zeros in the gap.
    const toff_t end = memory->position + toff_t(size);
    if (end > 0xFFFFFFFFull) // a classic TIFF addresses 4 GB
        return -1;
    if (end > memory->bytes->size())
        memory->bytes->resize(size_t(end));
    std::memcpy(memory->bytes->data() + memory->position, data, size_t(size));
    memory->position = end;
    return size;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* memory = static_cast<TiffMemory*>(handle);
    // SEEK_SET and any other value count from 0. Seeking never resizes; only a later write does.
    const toff_t base = whence == SEEK_CUR ? memory->position : whence == SEEK_END ? memory->bytes->size()
                                                                                   : 0;
    memory->position = base + offset;
    return memory->position;
}

int tiffClose(thandle_t)
{
    // Nothing to release: the bytes belong to the caller.
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<TiffMemory*>(handle)->bytes->size();
}

// The library's errors become a false result, not lines on the program's standard error.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

// Baseline RGB TIFF: Deflate-compressed strips of about 256 kB with horizontal differencing.
bool encodeTiff(const RgbRaster& raster, Bytes& out)
{
    // Cleared first, so on failure out may still hold the partial bytes libtiff wrote.
    out.clear();
    TiffMemory memory{&out};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF* tiff = TIFFClientOpenExt("page", "w", &memory, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                   nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;

    const size_t rowBytes = size_t(raster.width) * 3;
    // Strips hold about 262144 bytes of rows: width 1000 gives 3000-byte rows and 87 rows per
    // strip, and a row over 256 kB still gets 1. The inner max keeps a zero width from dividing by
    // zero.
    const int rowsPerStrip = std::max(1, int(262144 / std::max<size_t>(rowBytes, 1)));
    bool written = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(raster.width))
                   && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(raster.height))
                   && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3)
                   && TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
                   && TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
                   && TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE)
                   && TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 6) && TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL)
                   && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip))
                   && TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(raster.dpi))
                   && TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(raster.dpi))
                   && TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The predictor works in place, so each row goes through a copy.
    std::vector<unsigned char> row(rowBytes);
    // Stops at the first field or scanline that fails.
    for (int y = 0; written && y < raster.height; ++y) {
        std::memcpy(row.data(), raster.row(y), rowBytes);
        written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
    }
    // The directory is written only if everything before it succeeded, but TIFFClose always runs
    // so the handle is released.
    written = written && TIFFWriteDirectory(tiff) == 1;
    TIFFClose(tiff);
    return written;
}

bool encodeJpeg(const RgbRaster& raster, int quality, Bytes& out)
{
    // The raster's stride and dpi are passed through, with 3 components per pixel.
    return qpmupdf::encodeJpeg(raster.pixels, raster.width, raster.height, raster.stride, 3, quality, raster.dpi, out);
}

} // namespace dpl
