#include "platform/pdf2word/engine/document/PictureMaker.h"

#include "platform/mupdf/FitzContext.h"
#include "platform/mupdf/JpegEncoder.h"
#include "platform/mupdf/PageRun.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/document/FanOutDevice.h"
#include "platform/pdf2word/engine/document/PngEncoder.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/read/PageDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace p2w {

namespace {

// A page's figures are drawn in one pass of at most this many pixels in all (some 36 MB; a page
// and a third at print resolution): where they want more (a poster's charts), each is drawn
// coarser alike, down to pictures.lowestDpi. This bounds a page's time and memory on any machine; the
// clock never decides a resolution.
const double kPagePixels = 12e6;

QByteArray bytesOf(fz_context* ctx, fz_buffer* buffer)
{
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

// The resolution the page shows a picture at (pixels per inch along its wider side), from where
// the whole picture goes: the shape may show only a part of it.
float shownDpi(const Shape& shape)
{
    const float widthInches = std::hypot(shape.ctm.a, shape.ctm.b) / 72;
    const float heightInches = std::hypot(shape.ctm.c, shape.ctm.d) / 72;
    if (!shape.image || widthInches <= 0 || heightInches <= 0)
        return documentTuning().pictures.drawingDpi;
    return std::max(shape.image->w / widthInches, shape.image->h / heightInches);
}

// Whether the page shows a picture finer than figures are drawn (in whole dpi): such a picture
// (a photo of thousands of pixels an inch) is drawn at that resolution, as large as the page
// shows it.
bool finerThanDrawn(const Shape& shape)
{
    return qRound(shownDpi(shape)) > documentTuning().pictures.drawingDpi;
}

// A drawn photo (RGB, without alpha) as a JPEG; empty when libjpeg failed (out of memory).
QByteArray jpegOf(fz_context* ctx, fz_pixmap* pixmap)
{
    std::vector<unsigned char> jpeg;
    if (!qpmupdf::encodeJpeg(fz_pixmap_samples(ctx, pixmap), fz_pixmap_width(ctx, pixmap), fz_pixmap_height(ctx, pixmap),
                             fz_pixmap_stride(ctx, pixmap), fz_pixmap_components(ctx, pixmap), documentTuning().pictures.photoQuality, 0, jpeg))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(jpeg.data()), int(jpeg.size()));
}

// Whether an opaque picture is stored as a JPEG (a photo).
bool storedAsJpeg(fz_context* ctx, const Shape& shape)
{
    if (!shape.image || shape.transparent)
        return false;
    const fz_compressed_buffer* stored = fz_compressed_image_buffer(ctx, shape.image);
    return stored && stored->params.type == FZ_IMAGE_JPEG;
}

// Why a picture is no picture at all: its data holds none of its pixels (a JPEG of nothing but
// its header), which MuPDF would draw as a black box. Empty when its first pixels decode, or when
// decoding them needs more memory than the page may take (drawing the figure then tells).
QString withoutPixels(fz_context* ctx, fz_image* image)
{
    fz_compressed_buffer* stored = image ? fz_compressed_image_buffer(ctx, image) : nullptr;
    if (!stored)
        return QString();
    fz_stream* stream = nullptr;
    size_t available = 0;
    int eighth = 3; // a JPEG decoded at an eighth of its size: the check needs no more
    const size_t refusals = qpmupdf::capRefusals(ctx);
    const bool decoded = fzRun(ctx, [&] {
        stream = fz_open_image_decomp_stream_from_buffer(ctx, stored, &eighth);
        available = fz_available(ctx, stream, 1);
    });
    fz_drop_stream(ctx, stream);
    // Decoders take a refusal of memory for the end of the data: it says nothing of the data.
    if (qpmupdf::capRefusals(ctx) != refusals || (!decoded && fz_caught(ctx) == FZ_ERROR_MEMORY))
        return QString();
    if (decoded)
        return available == 0 ? QStringLiteral("its picture's data holds none of its pixels") : QString();
    return QStringLiteral("its picture cannot be decoded (%1)").arg(QString::fromUtf8(fz_caught_message(ctx)));
}

// Why a figure that is a picture alone is left out (withoutPixels of every picture it shows).
QString pictureWithoutPixels(fz_context* ctx, const PageGraphics& graphics, const FoundFigure& figure)
{
    if (figure.imageShape >= 0)
        return withoutPixels(ctx, graphics.shapes[figure.imageShape].image);
    if (!figure.lonePicture)
        return QString();
    QString why;
    for (const Shape& shape : graphics.shapes) {
        if (shape.kind == Shape::Picture && contains(shape.box, figure.box)) {
            why = withoutPixels(ctx, shape.image);
            if (why.isEmpty())
                return why;
        }
    }
    return why;
}

// The pixels of a figure drawn at dpi.
double pixelsAt(const FoundFigure& figure, float dpi)
{
    return double(width(figure.box)) * (figure.box.y1 - figure.box.y0) * dpi * dpi / (72.0 * 72.0);
}

// The resolution a figure's content can show: pictures keep their own, drawings and the labels
// drawn in get print resolution. Hairlines (a picture's frame, rules over it) show as well at the
// pictures' resolution. A lone picture drawn in tiles shows at its tiles' resolution.
float wantedDpi(const PageGraphics& graphics, const FoundFigure& figure)
{
    float dpi = 0;
    bool drawing = figure.withText && !figure.labels.isEmpty();
    for (const Shape& shape : graphics.shapes) {
        if (figure.lonePicture ? shape.kind == Shape::Picture && contains(shape.box, figure.box) : contains(figure.box, shape.box)) {
            if (shape.kind == Shape::Picture)
                dpi = std::max(dpi, shownDpi(shape));
            else
                drawing = drawing || !shape.thin;
        }
    }
    if (figure.lonePicture && dpi <= 0) {
        for (const Shape& shape : graphics.shapes) {
            if (shape.kind == Shape::Picture && contains(figure.box, shape.box))
                dpi = std::max(dpi, shownDpi(shape));
        }
    }
    if (drawing || dpi <= 0)
        dpi = std::max(dpi, documentTuning().pictures.drawingDpi);
    return std::min(documentTuning().pictures.drawingDpi, std::max(documentTuning().pictures.leastDpi, dpi));
}

} // namespace

PictureMaker::PictureMaker(fz_context* ctx)
    : m_ctx(ctx)
{
}

bool PictureMaker::takeStored(const Shape& shape, FlowImage* picture)
{
    fz_image* image = shape.image;
    if (!image || shape.transparent || image->mask || image->imagemask || image->use_colorkey || image->use_decode)
        return false;
    // Upright and not mirrored: the stored picture looks as the page shows it; and whole (not a
    // part of a scan, nor cut by a clip).
    const fz_matrix m = shape.ctm;
    if (std::fabs(m.b) > 1e-3f || std::fabs(m.c) > 1e-3f || m.a <= 0 || m.d <= 0)
        return false;
    if (!contains(shape.box, fz_transform_rect(fz_unit_rect, m)))
        return false;
    if (finerThanDrawn(shape))
        return false;
    fz_compressed_buffer* stored = fz_compressed_image_buffer(m_ctx, image);
    if (!stored || stored->params.type != FZ_IMAGE_JPEG || (image->n != 1 && image->n != 3)
        || stored->params.u.jpeg.color_transform == 0)
        return false;
    picture->data = bytesOf(m_ctx, stored->buffer);
    picture->type = QStringLiteral("jpeg");
    return true;
}

bool PictureMaker::draw(fz_display_list* list, const QVector<FoundFigure>& figures, const Batch& batch, fz_cookie* cookie,
                        QVector<fz_pixmap*>* pixmaps, QString* error)
{
    const int count = batch.figures.size();
    pixmaps->fill(nullptr, count);
    const fz_rect page = fz_transform_rect(fz_bound_display_list(m_ctx, list), m_turn);
    fz_rect scissor = fz_empty_rect;
    // Everything with a destructor is made here, before MuPDF's frame: an error (the page's time
    // or memory running out) jumps out of it past any destructor.
    QVector<fz_matrix> scales(count);
    QVector<PageDeviceOptions> options(count);
    QVector<fz_rect> areas(count);
    QVector<fz_device*> filters(count, nullptr);
    QVector<fz_device*> devices;
    devices.reserve(2 * count + 1);
    fz_pixmap** drawn = pixmaps->data();
    for (int k = 0; k < count; ++k) {
        const FoundFigure& figure = figures[batch.figures[k]];
        scissor = fz_union_rect(scissor, figure.box);
        scales[k] = fz_scale(batch.dpis[k] / 72, batch.dpis[k] / 72);
        options[k].forwardGraphics = true;
        options[k].forwardText = figure.withText && !figure.labels.isEmpty();
        options[k].textOnlyIn = figure.labels;
        options[k].drawnWithin = figure.box;
        options[k].onlyPictures = figure.lonePicture;
        options[k].page = page;
        options[k].leastStrokeWidth = documentTuning().pictures.leastStrokeWidth;
        areas[k] = figure.box;
    }
    bool ok = fzRun(m_ctx, [&] {
        // Each figure draws onto its own picture through its own filter; the list is run once, each
        // step handed to all of them.
        for (int k = 0; k < count; ++k) {
            drawn[k] = fz_new_pixmap_with_bbox(m_ctx, fz_device_rgb(m_ctx), fz_round_rect(fz_transform_rect(areas[k], scales[k])),
                                               nullptr, 0);
            fz_clear_pixmap_with_value(m_ctx, drawn[k], 255);
            devices.append(fz_new_draw_device(m_ctx, scales[k], drawn[k]));
            devices.append(newPageDevice(m_ctx, devices.last(), options[k]));
            filters[k] = devices.last();
        }
        devices.append(newFanOutDevice(m_ctx, filters.constData(), areas.constData(), filters.size()));
        fz_run_display_list(m_ctx, list, devices.last(), m_turn, scissor, cookie);
        // The fan closes the filters, which close what they draw on; closing twice does nothing.
        for (int d = devices.size() - 1; d >= 0; --d)
            fz_close_device(m_ctx, devices[d]);
    });
    if (!ok)
        *error = QString::fromUtf8(fz_caught_message(m_ctx));
    for (int d = devices.size() - 1; d >= 0; --d)
        fz_drop_device(m_ctx, devices[d]);
    return ok;
}

bool PictureMaker::encode(const Batch& batch, const QVector<fz_pixmap*>& pixmaps, QList<FlowImage>* pictures, QString* why)
{
    bool ok = true;
    for (int k = 0; k < pixmaps.size() && ok; ++k) {
        FlowImage& picture = (*pictures)[batch.figures[k]];
        picture.data = batch.photos[k] ? jpegOf(m_ctx, pixmaps[k]) : encodePng(m_ctx, pixmaps[k]);
        picture.type = batch.photos[k] ? QStringLiteral("jpeg") : QStringLiteral("png");
        ok = !picture.data.isEmpty();
    }
    if (!ok)
        *why = QStringLiteral("its picture could not be compressed");
    return ok;
}

QVector<float> PictureMaker::resolutions(const PageGraphics& graphics, const QVector<FoundFigure>& figures)
{
    QVector<float> dpis;
    double pixels = 0;
    for (const FoundFigure& figure : figures) {
        float dpi = wantedDpi(graphics, figure);
        const double wanted = pixelsAt(figure, dpi);
        if (wanted > documentTuning().pictures.mostPixels)
            dpi = float(dpi * std::sqrt(documentTuning().pictures.mostPixels / wanted));
        dpis.append(dpi);
        pixels += pixelsAt(figure, dpi);
    }
    if (pixels > kPagePixels) {
        const float scale = float(std::sqrt(kPagePixels / pixels));
        for (float& dpi : dpis)
            dpi = std::max(std::min(dpi, documentTuning().pictures.lowestDpi), dpi * scale);
    }
    return dpis;
}

PictureMaker::Outcome PictureMaker::makeAll(fz_display_list* list, const fz_matrix& turn, const PageGraphics& graphics,
                                            const QVector<FoundFigure>& figures, Clock::time_point deadline,
                                            const std::function<bool()>& keepGoing, QList<FlowImage>* pictures,
                                            QStringList* whys)
{
    *pictures = QList<FlowImage>();
    *whys = QStringList();
    m_turn = turn;
    Batch batch;
    QVector<FoundFigure> drawn;
    for (int i = 0; i < figures.size(); ++i) {
        pictures->append(FlowImage());
        whys->append(QString());
        const FoundFigure& figure = figures[i];
        whys->last() = pictureWithoutPixels(m_ctx, graphics, figure);
        if (!whys->last().isEmpty())
            continue;
        if (figure.imageShape >= 0 && takeStored(graphics.shapes[figure.imageShape], &pictures->last()))
            continue;
        batch.figures.append(i);
        drawn.append(figure);
        const Shape* stored = figure.imageShape >= 0 ? &graphics.shapes[figure.imageShape] : nullptr;
        batch.photos.append(stored && storedAsJpeg(m_ctx, *stored) && finerThanDrawn(*stored));
    }
    batch.dpis = resolutions(graphics, drawn);
    if (!batch.figures.isEmpty()) {
        QString why;
        const Outcome outcome = drawBatch(list, figures, batch, deadline, keepGoing, pictures, &why);
        if (outcome == Outcome::Stopped)
            return outcome;
        for (int figure : batch.figures)
            (*whys)[figure] = outcome == Outcome::LeftOut ? why : QString();
    }
    // A picture stands as large as its figure on the page, whatever resolution it was drawn at.
    for (int i = 0; i < figures.size(); ++i) {
        if (!(*pictures)[i].data.isEmpty()) {
            (*pictures)[i].width = width(figures[i].box);
            (*pictures)[i].height = figures[i].box.y1 - figures[i].box.y0;
        }
    }
    return Outcome::Made;
}

PictureMaker::Outcome PictureMaker::drawBatch(fz_display_list* list, const QVector<FoundFigure>& figures, Batch batch,
                                              Clock::time_point deadline, const std::function<bool()>& keepGoing,
                                              QList<FlowImage>* pictures, QString* why)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            *why = QStringLiteral("the page's time had run out");
            return Outcome::LeftOut;
        }
        qpmupdf::RunWatch watch;
        watch.timeLimit = left;
        watch.keepGoing = keepGoing;
        bool drawn = false;
        QVector<fz_pixmap*> pixmaps;
        const qpmupdf::RunOutcome outcome = qpmupdf::runPage(
            m_ctx, [&](fz_cookie* cookie) { drawn = draw(list, figures, batch, cookie, &pixmaps, why); }, watch);
        // Compressed once the drawing is done, outside the page's time: a drawing that fitted its
        // time is never lost for the time its compression takes.
        const bool made = outcome.finished() && drawn && encode(batch, pixmaps, pictures, why);
        for (fz_pixmap* pixmap : pixmaps)
            fz_drop_pixmap(m_ctx, pixmap);
        if (made)
            return Outcome::Made;
        for (int figure : batch.figures)
            (*pictures)[figure] = FlowImage();
        if (outcome.end == qpmupdf::RunEnd::Stopped)
            return Outcome::Stopped;
        // Memory, unlike time, is the same on any machine: a drawing that needs more than the cap
        // is drawn again coarser.
        const bool lowest = std::all_of(batch.dpis.begin(), batch.dpis.end(), [](float dpi) { return dpi <= documentTuning().pictures.lowestDpi; });
        if (outcome.end == qpmupdf::RunEnd::OverMemory && !lowest) {
            for (float& dpi : batch.dpis)
                dpi = std::max(std::min(dpi, documentTuning().pictures.lowestDpi), dpi / 2);
            continue;
        }
        if (outcome.end == qpmupdf::RunEnd::OverTime)
            *why = QStringLiteral("drawing it takes longer than the page's time");
        else if (!outcome.finished())
            *why = QString::fromStdString(outcome.message);
        return Outcome::LeftOut;
    }
}

} // namespace p2w
