#include "platform/pdf2word/engine/document/PngEncoder.h"

#include <zlib.h>

#include <QVector>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace p2w {

namespace {

// Rows are handed to zlib in pieces of about this many bytes, and its output taken in pieces as large.
const int kPiece = 1 << 18;
// zlib's levels up to 3 share its fast strategy; 3 takes about as long as 1 and writes less.
const int kLevel = 3;
// A picture of more than kLeastBandBytes of rows is compressed in bands on several threads, at
// most kMostThreads.
const qint64 kLeastBandBytes = qint64(1) << 20;
const int kMostThreads = 4;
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

// Feeds the input to zlib and appends what it writes to out; false when zlib failed.
bool deflateInto(z_stream& stream, const char* input, int size, int flush, QByteArray& out)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    stream.avail_in = uInt(size);
    int result = Z_OK;
    do {
        const int had = out.size();
        out.resize(had + kPiece);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        stream.avail_out = kPiece;
        result = deflate(&stream, flush);
        out.resize(had + kPiece - int(stream.avail_out));
        if (result == Z_STREAM_ERROR)
            return false;
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result == Z_OK));
    return stream.avail_in == 0 && (flush != Z_FINISH || result == Z_STREAM_END);
}

// The rows from first to last (exclusive), each after its filter byte 0 (none), deflated with
// zlib's fast strategy as a bare deflate stream (no header) ended at a byte boundary, or ended
// for good when it holds the image's last row; *adler is the Adler-32 checksum of what it took in.
bool compressBand(const unsigned char* samples, int first, int last, bool final, int rowBytes, int stride, QByteArray* out,
                  uLong* adler)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    *adler = adler32(0, nullptr, 0);
    QByteArray piece;
    piece.reserve(kPiece + rowBytes + 1);
    bool ok = true;
    for (int row = first; row < last && ok; ++row) {
        piece.append('\0');
        piece.append(reinterpret_cast<const char*>(samples + size_t(row) * stride), rowBytes);
        if (piece.size() >= kPiece || row + 1 == last) {
            *adler = adler32(*adler, reinterpret_cast<const Bytef*>(piece.constData()), uInt(piece.size()));
            const int flush = row + 1 < last ? Z_NO_FLUSH : final ? Z_FINISH
                                                                  : Z_SYNC_FLUSH;
            ok = deflateInto(stream, piece.constData(), piece.size(), flush, *out);
            piece.resize(0);
        }
    }
    deflateEnd(&stream);
    return ok;
}

// The rows deflated into one zlib stream. A large picture is compressed in bands on threads of
// their own (as many as the machine has cores, at most kMostThreads): each band a deflate stream
// ended at a byte boundary, so that the bands one after the other are one stream, whose checksum
// is the bands' combined.
bool compressRows(const unsigned char* samples, int rows, int rowBytes, int stride, QByteArray& out)
{
    const qint64 bytes = qint64(rows) * (rowBytes + 1);
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    const int bands = int(std::max<qint64>(1, std::min<qint64>({qint64(std::min(cores, kMostThreads)), bytes / kLeastBandBytes, rows})));
    QVector<QByteArray> deflated(bands);
    QVector<uLong> sums(bands);
    QVector<int> lengths(bands);
    QVector<char> done(bands, 0);
    const auto band = [&](int b) {
        const int first = int(qint64(rows) * b / bands);
        const int last = int(qint64(rows) * (b + 1) / bands);
        lengths[b] = (last - first) * (rowBytes + 1);
        done[b] = compressBand(samples, first, last, b + 1 == bands, rowBytes, stride, &deflated[b], &sums[b]) ? 1 : 0;
    };
    std::vector<std::thread> threads;
    for (int b = 1; b < bands; ++b)
        threads.emplace_back(band, b);
    band(0);
    for (std::thread& thread : threads)
        thread.join();
    if (done.contains(0))
        return false;
    // A zlib header: deflate with a 32 KB window, fast compression (its check bits make it a
    // multiple of 31); then the bands, then the checksum of all the rows, high byte first.
    out.append("\x78\x5e", 2);
    uLong adler = sums[0];
    for (int b = 0; b < bands; ++b) {
        out.append(deflated[b]);
        if (b > 0)
            adler = adler32_combine(adler, sums[b], lengths[b]);
    }
    appendNumber(out, quint32(adler));
    return true;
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
