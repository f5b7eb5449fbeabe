// The pictures of figures: drawn pixels written as PNG files any reader decodes to the same
// pixels, and each figure drawn at the resolution what it holds can show.

#include "platform/mupdf/FitzContext.h"
#include "platform/pdf2word/engine/document/PictureMaker.h"
#include "platform/pdf2word/engine/document/PngEncoder.h"
#include "platform/pdf2word/engine/read/PageReader.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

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

// A picture of 100 x 80 pixels of many colours, as an inline image's hexadecimal samples.
QByteArray gradientSamples()
{
    QByteArray hex;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            const char rgb[3] = {char(x * 2), char(y * 3), char((x + y) % 256)};
            hex += QByteArray(rgb, 3).toHex();
        }
    }
    return hex;
}

// Content drawing that picture 72 x 57.6 points large (100 dpi) at (100, 600), and more.
QByteArray pictureContent(const QByteArray& more)
{
    return "q 72 0 0 57.6 100 600 cm BI /W 100 /H 80 /CS /RGB /BPC 8 /F /AHx ID\n" + gradientSamples() + ">\nEI Q\n" + more;
}

} // namespace

class Pdf2WordPicturesTest : public QObject
{
    Q_OBJECT

private:
    qpmupdf::ContextPtr m_context = qpmupdf::newContext();

    // The resolution (dpi) of the picture made of the one figure that holds everything page 1 of
    // the content draws; -1 when none was made.
    double pictureDpi(const QByteArray& content, bool withLabels = false)
    {
        fz_context* ctx = m_context.get();
        const PageModels::OpenedPage opened(ctx, content);
        fz_display_list* list = opened.list;
        Looks looks(ctx);
        PageReader reader(ctx, looks);
        QVector<TextLine> lines;
        PageGraphics graphics;
        double dpi = -1;
        if (list && reader.read(list, opened.mediabox, nullptr, &lines, &graphics)) {
            FoundFigure figure;
            for (const Shape& shape : graphics.shapes)
                figure.box = fz_union_rect(figure.box, shape.box);
            for (const TextLine& line : lines) {
                figure.box = fz_union_rect(figure.box, line.box);
                if (withLabels)
                    figure.labels << line.box;
            }
            PictureMaker maker(ctx);
            QList<FlowImage> pictures;
            QStringList whys;
            maker.makeAll(list, fz_identity, graphics, {figure}, PictureMaker::Clock::now() + std::chrono::seconds(20), {}, &pictures,
                          &whys);
            QImage image;
            if (pictures.size() == 1 && image.loadFromData(pictures.front().data))
                dpi = image.width() * 72.0 / (figure.box.x1 - figure.box.x0);
        }
        return dpi;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_context);
    }

    // A drawing of a few flat colours is written with a palette, a picture of many colours as
    // RGB, a grey one as grey; each reads back pixel for pixel, a large one handed to the
    // compressor in many pieces too. A pixmap with alpha is refused.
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
        // A page-sized photo, compressed piece by piece and read back as one stream.
        fz_pixmap* large = pixmapOf(ctx, 1600, 1200, 3, [](int x, int y) { return (x * 7 + y) << 8 | (x ^ y) % 256; });
        const QByteArray chartPng = encodePng(ctx, chart);
        const QByteArray photoPng = encodePng(ctx, photo);
        const QByteArray greyPng = encodePng(ctx, grey);
        QCOMPARE(colourType(chartPng), 3);
        QCOMPARE(colourType(photoPng), 2);
        QCOMPARE(colourType(greyPng), 0);
        QVERIFY(decodesTo(chartPng, ctx, chart));
        QVERIFY(decodesTo(photoPng, ctx, photo));
        QVERIFY(decodesTo(greyPng, ctx, grey));
        QVERIFY(decodesTo(encodePng(ctx, large), ctx, large));
        // The chart's 180,000 samples take a few hundred bytes.
        QVERIFY2(chartPng.size() < 2000, qPrintable(QString::number(chartPng.size())));
        fz_pixmap* withAlpha = fz_new_pixmap(ctx, fz_device_rgb(ctx), 10, 10, nullptr, 1);
        QVERIFY(encodePng(ctx, withAlpha).isEmpty());
        for (fz_pixmap* pixmap : {chart, photo, grey, large, withAlpha})
            fz_drop_pixmap(ctx, pixmap);
    }

    // A picture shown at 100 dpi inside a hairline frame (a word processor's picture border) is
    // drawn at 100 dpi: the frame shows as well there, and more pixels would show nothing of the
    // picture. A bar drawn over it, or labels drawn into it, want print resolution (300 dpi).
    void framedPicturesKeepTheirResolution()
    {
        const QByteArray frame = "0.5 w 99 599 74 59.6 re S\n";
        const double framed = pictureDpi(pictureContent(frame));
        QVERIFY2(framed >= 98 && framed <= 102, qPrintable(QString::number(framed)));
        const double barred = pictureDpi(pictureContent(frame + "0 0 1 rg 110 610 20 30 re f\n"));
        QVERIFY2(barred >= 298, qPrintable(QString::number(barred)));
        const double labelled = pictureDpi(pictureContent(frame + "BT /F1 8 Tf 105 605 Td (Label) Tj ET\n"), true);
        QVERIFY2(labelled >= 298, qPrintable(QString::number(labelled)));
    }

    // Resolutions follow from the figures alone: a drawing gets print resolution, and a page of
    // eight drawings as large as a page each, which would need 49 megapixels at it, draws them all
    // coarser alike, within 12 megapixels in all.
    void pageFiguresShareABudgetOfPixels()
    {
        PageGraphics graphics;
        QVector<FoundFigure> figures(1);
        figures[0].box = fz_make_rect(100, 100, 200, 200);
        graphics.shapes << PageModels::fill(110, 110, 190, 190, 0xFF0000);
        QCOMPARE(PictureMaker::resolutions(graphics, figures), QVector<float>{300});
        figures = QVector<FoundFigure>(8);
        for (FoundFigure& figure : figures)
            figure.box = fz_make_rect(0, 0, 500, 700);
        const QVector<float> dpis = PictureMaker::resolutions(graphics, figures);
        double pixels = 0;
        for (float dpi : dpis) {
            QCOMPARE(dpi, dpis.front());
            pixels += 500.0 * 700.0 * dpi * dpi / (72.0 * 72.0);
        }
        QVERIFY2(dpis.front() > 140 && pixels <= 12e6 * 1.001, qPrintable(QString::number(dpis.front())));
    }
};

QTEST_GUILESS_MAIN(Pdf2WordPicturesTest)
#include "test_pdf2wordpictures.moc"
