/*
 * Helpers over one page's glyphs and shapes: filtering shapes by a mark list, making a space glyph
 * to fill a gap, turning a code point into text, and a line's text and measures taken from its
 * glyphs. In measure, the size is settled first because the baseline is then chosen only among
 * glyphs of that size.
 */
#include "platform/pdf2word/engine/model/PageModel.h"

#include "platform/pdf2word/engine/model/FlowDocument.h"

#include <QMap>

#include <algorithm>

namespace p2w {

void dropShapes(QVector<Shape>& shapes, const QVector<bool>& gone)
{
    // GCC 12 takes QVector's copy of a Shape for a write past its shared empty header (a false
    // -Wstringop-overflow once inlined).
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    QVector<Shape> kept;
    kept.reserve(shapes.size());
    for (int i = 0; i < shapes.size(); ++i) {
        if (!gone[i])
            kept.append(shapes[i]);
    }
#pragma GCC diagnostic pop
    // The kept shapes replace the list as a whole, so the marks in gone must line up one for one
    // with the shapes as they stood before the call.
    shapes = kept;
}

Glyph spaceBetween(const Glyph& before, const Glyph& after)
{
    Glyph space = before;
    space.c = U' ';
    space.box.x0 = before.box.x1;
    // The max keeps the space's width at zero or more: where the next glyph starts left of this
    // one's end, the space has no width.
    space.box.x1 = std::max(before.box.x1, after.box.x0);
    space.shift = Shift::Base;
    // The space is crossed out only where both of its neighbours are, and then in the colour of
    // the one before.
    space.strikeColor = before.strikeColor >= 0 && after.strikeColor >= 0 ? before.strikeColor : -1;
    return space;
}

QString glyphText(char32_t c)
{
    const QString piece = QString::fromUcs4(&c, 1);
    // Arabic presentation forms are turned into the letters they show by NFKC normalisation; every
    // other character passes through unchanged.
    if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return piece.normalized(QString::NormalizationForm_KC);
    return piece;
}

QString TextLine::text() const
{
    QString text;
    text.reserve(glyphs.size());
    for (const Glyph& glyph : glyphs)
        text += glyphText(glyph.c);
    return text;
}

void TextLine::measure()
{
    box = fz_empty_rect;
    QMap<int, int> bySize; // half points -> glyphs
    for (const Glyph& glyph : glyphs) {
        box = fz_union_rect(box, glyph.box);
        if (!glyph.isSpace())
            ++bySize[qRound(glyph.size * 2)];
    }
    // Spaces are left out of the count, so a line that holds only spaces keeps its earlier size
    // and baseline.
    if (!bySize.isEmpty())
        size = mostFrequent(bySize) / 2.0f;
    float lowest = -1e9f;
    for (const Glyph& glyph : glyphs) {
        // Sizes are compared in half points: glyphs of 10, 10 and 12 points count as 20 twice and
        // 24 once, so the size is 10. The baseline is then the largest y (the lowest on the page)
        // among the 10-point glyphs, so a glyph in any other size does not set it.
        if (!glyph.isSpace() && qRound(glyph.size * 2) == qRound(size * 2))
            lowest = std::max(lowest, glyph.baseline);
    }
    if (lowest > -1e9f)
        baseline = lowest;
}

} // namespace p2w
