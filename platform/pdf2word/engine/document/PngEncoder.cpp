#include "platform/pdf2word/engine/document/PngEncoder.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <memory>

namespace p2w {

namespace {

// Rows are handed to the compressor in pieces of about this many bytes, and its output taken in
// pieces as large.
const int kPiece = 1 << 18;
// ISA-L's level 2: its level 1 is as fast and writes more, its level 3 takes three times as long.
const int kLevel = 2;
const size_t kLevelBufferSize = ISAL_DEF_LVL2_DEFAULT;
// A palette holds at most this many colours.
const int kPaletteSize = 256;

void appendNumber(QByteArray& bytes, quint32 value)
{
    const char digits[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(digits, 4);
}

// A chunk: its length, its type and data, and the CRC of both.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendNumber(png, quint32(data.size()));
    const int start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + start), uInt(png.size() - start));
    appendNumber(png, quint32(crc));
}

// Feeds the input to the compressor and appends what it writes to out; false when it failed.
bool deflateInto(isal_zstream& stream, const QByteArray& input, bool last, QByteArray& out)
{
    stream.next_in = reinterpret_cast<uint8_t*>(const_cast<char*>(input.constData()));
    stream.avail_in = uint32_t(input.size());
    stream.end_of_stream = last ? 1 : 0;
    do {
        const int had = out.size();
        out.resize(had + kPiece);
        stream.next_out = reinterpret_cast<uint8_t*>(out.data() + had);
        stream.avail_out = kPiece;
        const int result = isal_deflate(&stream);
        out.resize(had + kPiece - int(stream.avail_out));
        if (result != COMP_OK)
            return false;
    } while (stream.avail_in > 0 || stream.avail_out == 0 || (last && stream.internal_state.state != ZSTATE_END));
    return true;
}

// The rows, each after its filter byte 0 (none), deflated into one zlib stream.
bool compressRows(const unsigned char* samples, int rows, int rowBytes, int stride, QByteArray& out)
{
    std::unique_ptr<isal_zstream> stream(new isal_zstream);
    std::unique_ptr<uint8_t[]> levelBuffer(new uint8_t[kLevelBufferSize]);
    isal_deflate_init(stream.get());
    stream->level = kLevel;
    stream->level_buf = levelBuffer.get();
    stream->level_buf_size = uint32_t(kLevelBufferSize);
    stream->gzip_flag = IGZIP_ZLIB;
    QByteArray piece;
    piece.reserve(kPiece + rowBytes + 1);
    bool ok = true;
    for (int row = 0; row < rows && ok; ++row) {
        piece.append('\0');
        piece.append(reinterpret_cast<const char*>(samples + size_t(row) * stride), rowBytes);
        if (piece.size() >= kPiece || row + 1 == rows) {
            ok = deflateInto(*stream, piece, row + 1 == rows, out);
            piece.resize(0);
        }
    }
    return ok;
}

// The colours of an RGB pixmap as indexes into a palette (RGB triples), one byte a pixel; false
// when it has more colours than a palette holds. A drawing of a few flat colours (a chart, most
// of it paper) has so few, and its indexes are a third of its samples to compress.
bool indexColours(const unsigned char* samples, int width, int height, int stride, QByteArray* palette, QByteArray* indexes)
{
    // Open addressing over twice as many slots as colours: a colour (plus one, 0 marks a free slot)
    // and its index.
    const int slots = 2 * kPaletteSize;
    quint32 keys[slots] = {};
    unsigned char values[slots];
    indexes->resize(width * height);
    unsigned char* index = reinterpret_cast<unsigned char*>(indexes->data());
    quint32 last = 0;
    unsigned char lastIndex = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* p = samples + size_t(y) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            const quint32 key = (quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2]) + 1;
            if (key != last) {
                int slot = int((key * 2654435761u) >> 23) % slots;
                while (keys[slot] != 0 && keys[slot] != key)
                    slot = (slot + 1) % slots;
                if (keys[slot] == 0) {
                    if (palette->size() == 3 * kPaletteSize)
                        return false;
                    keys[slot] = key;
                    values[slot] = static_cast<unsigned char>(palette->size() / 3);
                    palette->append(reinterpret_cast<const char*>(p), 3);
                }
                last = key;
                lastIndex = values[slot];
            }
            *index++ = lastIndex;
        }
    }
    return true;
}

// The PNG of the rows: eight bits a sample of colour type (0 grey, 2 RGB, 3 indexed), its palette
// where it has one.
QByteArray pngOf(const unsigned char* samples, int width, int height, int components, int stride, char colourType,
                 const QByteArray& palette)
{
    QByteArray header;
    appendNumber(header, quint32(width));
    appendNumber(header, quint32(height));
    // Deflate, adaptive filters, not interlaced.
    const char format[5] = {8, colourType, 0, 0, 0};
    header.append(format, 5);
    QByteArray data;
    if (!compressRows(samples, height, width * components, stride, data))
        return QByteArray();
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    if (!palette.isEmpty())
        appendChunk(png, "PLTE", palette);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace

QByteArray encodePng(fz_context* ctx, fz_pixmap* pixmap)
{
    const int width = fz_pixmap_width(ctx, pixmap);
    const int height = fz_pixmap_height(ctx, pixmap);
    const int components = fz_pixmap_components(ctx, pixmap);
    const int stride = int(fz_pixmap_stride(ctx, pixmap));
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    if (fz_pixmap_alpha(ctx, pixmap) || (components != 1 && components != 3) || width <= 0 || height <= 0)
        return QByteArray();
    if (components == 1)
        return pngOf(samples, width, height, 1, stride, 0, QByteArray());
    QByteArray palette;
    QByteArray indexes;
    if (indexColours(samples, width, height, stride, &palette, &indexes))
        return pngOf(reinterpret_cast<const unsigned char*>(indexes.constData()), width, height, 1, width, 3, palette);
    return pngOf(samples, width, height, 3, stride, 2, QByteArray());
}

} // namespace p2w
