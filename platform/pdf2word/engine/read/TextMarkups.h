#pragma once

// A reader's marks on a page's words (highlight, underline, squiggly and strike-out annotations)
// belong to the words: they are their runs' shading and lines, not drawings of their own. The page
// is run without their appearances, and the glyphs under them take them.

#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/PageModel.h"

#include <QVector>

namespace p2w {

struct TextMarkup
{
    enum Kind {
        Highlight,
        Underline,
        Squiggly,
        StrikeOut
    };
    Kind kind = Highlight;
    int color = 0;          // 0xRRGGBB as it shows on white paper (a highlight's opacity mixed in)
    QVector<fz_quad> quads; // the marked words' places on the page
};

// The page's text markups that are shown, in the page's space; none for a page that is no PDF's
// or whose annotations cannot be read.
QVector<TextMarkup> textMarkups(fz_context* ctx, fz_page* page);

// Runs the page as fz_run_page does (contents, annotations, form fields), leaving out the
// appearances of its text markups. Raises what MuPDF raised: call it inside MuPDF's error frame.
void runPageWithoutMarkups(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie);

// Glyphs whose middle lies in a markup's quad take its mark: a highlight as their background, an
// underline (straight or wavy) in its colour, a strike-out.
void markGlyphs(QVector<TextLine>& lines, const QVector<TextMarkup>& markups);

} // namespace p2w
