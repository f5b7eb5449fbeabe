// The pictures of figures: drawn pixels written as PNG files any reader decodes to the same
// pixels.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/document/PngEncoder.h"

#include <QImage>
#include <QtTest>

using namespace p2w;

namespace {

// A pixmap of width x height whose pixel (x, y) has the colour colourAt(x, y) (0xRRGGBB, or the
// grey level of a one-component pixmap).
template <typename ColourAt>
fz_pixmap* pixmapOf(fz_context* ctx, int width, int height, int components, ColourAt colourAt)
{
    fz_pixmap* pixmap = fz_new_pixmap(ctx, components == 1 ? fz_device_gray(ctx) : fz_device_rgb(ctx), width, height, nullptr, 0);
    unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const int stride = int(fz_pixmap_stride(ctx, pixmap));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int colour = colourAt(x, y);
            unsigned char* p = samples + y * stride + x * components;
            if (components == 1) {
                p[0] = static_cast<unsigned char>(colour);
            } else {
                p[0] = static_cast<unsigned char>(colour >> 16);
                p[1] = static_cast<unsigned char>(colour >> 8);
                p[2] = static_cast<unsigned char>(colour);
            }
        }
    }
    return pixmap;
}

// Whether the PNG decodes (with Qt's reader) to the pixmap's pixels.
bool decodesTo(const QByteArray& png, fz_context* ctx, fz_pixmap* pixmap)
{
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return false;
    const int components = fz_pixmap_components(ctx, pixmap);
    const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const int stride = int(fz_pixmap_stride(ctx, pixmap));
    if (image.width() != fz_pixmap_width(ctx, pixmap) || image.height() != fz_pixmap_height(ctx, pixmap))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const unsigned char* p = samples + y * stride + x * components;
            const QRgb want = components == 1 ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
            if (image.pixel(x, y) != want)
                return false;
        }
    }
    return true;
}

// The colour type a PNG's header gives (0 grey, 2 RGB, 3 palette).
int colourType(const QByteArray& png)
{
    return png.size() > 25 ? png[25] : -1;
}

} // namespace

class Pdf2WordPicturesTest : public QObject
{
    Q_OBJECT

private:
    qpmupdf::ContextPtr m_context = qpmupdf::newContext();

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
    }

    // A drawing of a few flat colours is written with a palette, a picture of many colours as
    // RGB, a grey one as grey; each reads back pixel for pixel. A pixmap with alpha is refused.
    void picturesAreWrittenAsLosslessPng()
    {
        fz_context* ctx = m_context.get();
        // A chart: paper, two bars, a black axis.
        fz_pixmap* chart = pixmapOf(ctx, 300, 200, 3, [](int x, int y) {
            return y > 190 ? 0x000000 : x > 40 && x < 90 && y > 50 ? 0x4472C4
                                    : x > 120 && x < 170 && y > 90 ? 0xED7D31
                                                                   : 0xFFFFFF;
        });
        fz_pixmap* photo = pixmapOf(ctx, 257, 120, 3, [](int x, int y) { return x << 16 | y << 8 | (x + y) % 256; });
        fz_pixmap* grey = pixmapOf(ctx, 64, 64, 1, [](int x, int y) { return (x * 4 + y) % 256; });
        const QByteArray chartPng = encodePng(ctx, chart);
        const QByteArray photoPng = encodePng(ctx, photo);
        const QByteArray greyPng = encodePng(ctx, grey);
        QCOMPARE(colourType(chartPng), 3);
        QCOMPARE(colourType(photoPng), 2);
        QCOMPARE(colourType(greyPng), 0);
        QVERIFY(decodesTo(chartPng, ctx, chart));
        QVERIFY(decodesTo(photoPng, ctx, photo));
        QVERIFY(decodesTo(greyPng, ctx, grey));
        // The chart's 180,000 samples take a few hundred bytes.
        QVERIFY2(chartPng.size() < 2000, qPrintable(QString::number(chartPng.size())));
        fz_pixmap* withAlpha = fz_new_pixmap(ctx, fz_device_rgb(ctx), 10, 10, nullptr, 1);
        QVERIFY(encodePng(ctx, withAlpha).isEmpty());
        for (fz_pixmap* pixmap : {chart, photo, grey, withAlpha})
            fz_drop_pixmap(ctx, pixmap);
    }
};

QTEST_GUILESS_MAIN(Pdf2WordPicturesTest)
#include "test_pdf2wordpictures.moc"
