#pragma once

// Turns a figure region of a page into a picture for the document. A lone picture that the page
// shows as it is stored (a JPEG, upright, without transparency, no finer than figures are drawn)
// is taken as it is (a finer JPEG is drawn and stored as a JPEG again); a lone picture whose data
// holds none of its pixels is left out; everything else is drawn: soft masks, blends and
// transparency composited onto white, vector drawing and its labels at print resolution. How
// finely a figure is drawn follows from what it holds, its size and the page's budget of pixels,
// never from the clock: the same page gives the same pictures on a busy machine. The page's time
// limit still ends a drawing that takes too long; its figures are then left out.

#include "platform/pdf2word/engine/layout/PageLayout.h"
#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/FlowDocument.h"

#include <QString>

#include <chrono>
#include <functional>

namespace p2w {

class PictureMaker
{
public:
    enum class Outcome {
        Made,
        LeftOut, // could not be drawn within the page's time or memory, or MuPDF failed
        Stopped, // keepGoing answered false
    };
    using Clock = std::chrono::steady_clock;

    explicit PictureMaker(fz_context* ctx);

    // The pictures of a page's figures (pictures[i] for figures[i], empty where one was left out
    // with the reason in whys[i]), drawn together in one pass over the page's list turned by turn
    // (the frame the page was read in, where the figures' regions and graphics are), each from its
    // region at the resolution resolutions() gives it, by deadline; keepGoing is asked about every
    // half second while they are drawn. Stopped when keepGoing answered false. The context must
    // not be in use elsewhere.
    Outcome makeAll(fz_display_list* list, const fz_matrix& turn, const PageGraphics& graphics, const QVector<FoundFigure>& figures,
                    Clock::time_point deadline, const std::function<bool()>& keepGoing, QList<FlowImage>* pictures,
                    QStringList* whys);

    // The resolution (dpi) each of a page's figures is drawn at: what it holds can show (its
    // pictures' own resolution, print resolution for drawings and labels), at most
    // pictures.mostPixels pixels each, and together within the page's budget of pixels (all made
    // coarser alike, down to the lowest resolution figures are drawn at).
    static QVector<float> resolutions(const PageGraphics& graphics, const QVector<FoundFigure>& figures);

private:
    bool takeStored(const Shape& shape, FlowImage* picture);
    // Figures drawn together in one pass: their indexes, each one's resolution.
    struct Batch
    {
        QVector<int> figures;
        QVector<float> dpis;
        QVector<bool> photos; // stored as a JPEG again (a photo finer than the page shows it)
    };
    // The batch drawn at its resolutions by deadline (coarser where it needs more memory than the
    // cap); Made when every picture was drawn, LeftOut (the reason in *why) when they could not be.
    Outcome drawBatch(fz_display_list* list, const QVector<FoundFigure>& figures, Batch batch, Clock::time_point deadline,
                      const std::function<bool()>& keepGoing, QList<FlowImage>* pictures, QString* why);
    // One pass of the list drawing the batch's figures onto pixmaps (the caller drops them, also
    // when it failed).
    bool draw(fz_display_list* list, const QVector<FoundFigure>& figures, const Batch& batch, fz_cookie* cookie,
              QVector<fz_pixmap*>* pixmaps, QString* error);
    // The drawn pixmaps as the batch's pictures; false (the reason in *why) when one could not be.
    bool encode(const Batch& batch, const QVector<fz_pixmap*>& pixmaps, QList<FlowImage>* pictures, QString* why);

    fz_context* m_ctx;
    fz_matrix m_turn = fz_identity; // the page's, while its figures are drawn
};

} // namespace p2w
