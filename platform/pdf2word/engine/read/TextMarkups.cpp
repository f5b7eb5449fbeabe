/*
 * Reads a PDF page's highlight, underline, squiggly and strike-out annotations into TextMarkup
 * records, runs the page without drawing those annotations, and moves each markup onto the glyphs
 * it covers. The calls go in that order: textMarkups gathers, runPageWithoutMarkups draws the rest
 * of the page so the marks do not appear as shapes, and markGlyphs sets each glyph's background,
 * underline or strike colour. kindOf decides the markup types for both gathering and skipping, so
 * a markup that is hidden or has no quads is neither drawn nor gathered.
 */
#include "platform/pdf2word/engine/read/TextMarkups.h"

#include <algorithm>
#include <iterator>

namespace p2w {

namespace {

// False for every other annotation type, leaving *kind unset.
bool kindOf(enum pdf_annot_type type, TextMarkup::Kind* kind)
{
    switch (type) {
    case PDF_ANNOT_HIGHLIGHT:
        *kind = TextMarkup::Highlight;
        return true;
    case PDF_ANNOT_UNDERLINE:
        *kind = TextMarkup::Underline;
        return true;
    case PDF_ANNOT_SQUIGGLY:
        *kind = TextMarkup::Squiggly;
        return true;
    case PDF_ANNOT_STRIKE_OUT:
        *kind = TextMarkup::StrikeOut;
        return true;
    default:
        return false;
    }
}

// An annotation's colour as RGB on white paper, its opacity mixed in.
int paperColor(int components, const float color[4], float opacity)
{
    float rgb[3] = {0, 0, 0};
    if (components == 1) {
        std::fill(rgb, rgb + 3, color[0]);
    } else if (components == 3) {
        std::copy(color, color + 3, rgb);
    } else if (components == 4) {
        // Four components are read as CMYK: each channel is (1 - ink) * (1 - black). Any other
        // count stays black.
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1 - color[i]) * (1 - color[3]);
    }
    // An opacity outside 0 to 1 counts as fully opaque.
    const float alpha = opacity >= 0 && opacity <= 1 ? opacity : 1;
    int value = 0;
    // Each channel is mixed over white and packed red first: yellow (1, 1, 0) at opacity 0.5 gives
    // 255, 255 and 0.5 * 255 + 0.5 = 128, so 0xFFFF80.
    for (const float c : rgb)
        value = value << 8 | int(std::clamp(1 - alpha * (1 - c), 0.0f, 1.0f) * 255 + 0.5f);
    return value;
}

// Annotations flagged hidden or not to be viewed are left out.
bool isShown(fz_context* ctx, pdf_annot* annot)
{
    return !(pdf_annot_flags(ctx, annot) & (PDF_ANNOT_IS_HIDDEN | PDF_ANNOT_IS_NO_VIEW));
}

// A later markup of the same kind on a glyph overwrites the earlier one's colour.
void mark(Glyph& glyph, const TextMarkup& markup)
{
    switch (markup.kind) {
    case TextMarkup::Highlight:
        glyph.background = markup.color;
        break;
    case TextMarkup::Underline:
    case TextMarkup::Squiggly:
        glyph.underline = markup.kind == TextMarkup::Squiggly ? Underline::Wavy : Underline::Single;
        glyph.underlineColor = markup.color;
        break;
    case TextMarkup::StrikeOut:
        glyph.strikeColor = markup.color;
        break;
    }
}

} // namespace

QVector<TextMarkup> textMarkups(fz_context* ctx, fz_page* page)
{
    QVector<TextMarkup> markups;
    pdf_page* pdf = pdf_page_from_fz_page(ctx, page);
    // A page that is not a PDF page has no annotations to read.
    if (!pdf)
        return markups;
    // Nothing here may own memory while MuPDF may raise: the markup in the making is plain data
    // until it is appended.
    fz_quad quads[64];
    fzRun(ctx, [&] {
        for (pdf_annot* annot = pdf_first_annot(ctx, pdf); annot; annot = pdf_next_annot(ctx, annot)) {
            TextMarkup::Kind kind;
            if (!kindOf(pdf_annot_type(ctx, annot), &kind) || !isShown(ctx, annot) || !pdf_annot_has_quad_points(ctx, annot))
                continue;
            int components = 0;
            float color[4] = {0, 0, 0, 0};
            pdf_annot_color(ctx, annot, &components, color);
            // Only highlights mix in their opacity; the other marks are drawn at full strength.
            const float opacity = kind == TextMarkup::Highlight ? pdf_annot_opacity(ctx, annot) : 1;
            // At most 64 quads are kept per annotation: one with 80 keeps its first 64.
            const int count = std::min(pdf_annot_quad_point_count(ctx, annot), int(std::size(quads)));
            for (int i = 0; i < count; ++i)
                quads[i] = pdf_annot_quad_point(ctx, annot, i);
            markups.append(TextMarkup());
            markups.back().kind = kind;
            // An annotation without a colour shows as yellow for a highlight, black for the
            // others.
            markups.back().color = components > 0 ? paperColor(components, color, opacity) : (kind == TextMarkup::Highlight ? 0xFFFF00 : 0);
            markups.back().quads = QVector<fz_quad>(quads, quads + count);
        }
    });
    return markups;
}

void runPageWithoutMarkups(fz_context* ctx, fz_page* page, fz_device* device, fz_cookie* cookie)
{
    pdf_page* pdf = pdf_page_from_fz_page(ctx, page);
    // A page that is not a PDF page runs whole, with anything it has.
    if (!pdf) {
        fz_run_page(ctx, page, device, fz_identity, cookie);
        return;
    }
    fz_run_page_contents(ctx, page, device, fz_identity, cookie);
    // Skips markups by type alone, hidden ones included, since those were not gathered either.
    for (pdf_annot* annot = pdf_first_annot(ctx, pdf); annot; annot = pdf_next_annot(ctx, annot)) {
        TextMarkup::Kind kind;
        if (!kindOf(pdf_annot_type(ctx, annot), &kind))
            pdf_run_annot(ctx, annot, device, fz_identity, cookie);
    }
    fz_run_page_widgets(ctx, page, device, fz_identity, cookie);
}

void markGlyphs(QVector<TextLine>& lines, const QVector<TextMarkup>& markups)
{
    for (const TextMarkup& markup : markups) {
        for (const fz_quad& quad : markup.quads) {
            const fz_rect bounds = fz_rect_from_quad(quad);
            for (TextLine& line : lines) {
                // The cheap test on the quad's bounding rectangle drops lines that cannot touch it
                // before each glyph is tested.
                if (line.box.x1 < bounds.x0 || line.box.x0 > bounds.x1 || line.box.y1 < bounds.y0 || line.box.y0 > bounds.y1)
                    continue;
                for (Glyph& glyph : line.glyphs) {
                    const fz_point middle = fz_make_point((glyph.box.x0 + glyph.box.x1) / 2, (glyph.box.y0 + glyph.box.y1) / 2);
                    // The glyph's middle is tested against the quad itself, so a slanted quad
                    // marks only the glyphs inside its slant.
                    if (fz_is_point_inside_quad(middle, quad))
                        mark(glyph, markup);
                }
            }
        }
    }
}

} // namespace p2w
