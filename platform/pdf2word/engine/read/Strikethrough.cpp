#include "platform/pdf2word/engine/read/Strikethrough.h"

#include "platform/pdf2word/engine/model/LayoutGeometry.h"
#include "platform/pdf2word/engine/read/ReadTuning.h"

#include <algorithm>

namespace p2w {

namespace {

// Whether the stroke crosses the glyph out: it lies in the band of the glyph's middle (above its
// baseline by a share of its size that lowercase letters reach, well below capitals' tops; an
// underline lies below) and is thin against it.
bool crossesGlyph(const Glyph& glyph, const fz_rect& stroke)
{
    const ReadTuning::Strikethrough& tuning = readTuning().strikethrough;
    const float above = glyph.baseline - (stroke.y0 + stroke.y1) / 2;
    const float middle = middleX(glyph.box);
    return !glyph.isSpace() && glyph.size > 0 && middle >= stroke.x0 && middle <= stroke.x1
           && stroke.y1 - stroke.y0 <= tuning.thickest * glyph.size && above >= tuning.lowest * glyph.size
           && above <= tuning.highest * glyph.size;
}

// The glyphs of the line a horizontal stroke crosses out, first and last: it starts and ends with
// them (a ruling across a table reaches far past a cell's words); false when it crosses out none.
bool crossesOut(const TextLine& line, const fz_rect& stroke, int* first, int* last)
{
    if (line.vertical)
        return false;
    *first = -1;
    for (int g = 0; g < line.glyphs.size(); ++g) {
        if (!crossesGlyph(line.glyphs[g], stroke))
            continue;
        if (*first < 0)
            *first = g;
        *last = g;
    }
    if (*first < 0)
        return false;
    const float reach = readTuning().strikethrough.reach;
    return stroke.x0 >= line.glyphs[*first].box.x0 - reach * line.glyphs[*first].size
           && stroke.x1 <= line.glyphs[*last].box.x1 + reach * line.glyphs[*last].size;
}

} // namespace

void markStrikethrough(QVector<TextLine>& lines, PageGraphics& graphics)
{
    // The lines by their tops: a stroke is looked for only in those whose height it lies in.
    QVector<int> byTop;
    float tallest = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].vertical) {
            byTop.append(i);
            tallest = std::max(tallest, lines[i].box.y1 - lines[i].box.y0);
        }
    }
    std::sort(byTop.begin(), byTop.end(), [&](int a, int b) { return lines[a].box.y0 < lines[b].box.y0; });
    QVector<bool> gone(graphics.shapes.size(), false);
    QVector<fz_rect> strokes;
    for (int s = 0; s < graphics.shapes.size(); ++s) {
        const Shape& shape = graphics.shapes[s];
        const fz_rect ink = shape.ink();
        if (shape.kind != Shape::Path || !shape.thin || ink.y1 - ink.y0 >= width(ink))
            continue;
        const float middle = (ink.y0 + ink.y1) / 2;
        auto k = std::lower_bound(byTop.begin(), byTop.end(), middle - tallest,
                                  [&](int i, float top) { return lines[i].box.y0 < top; });
        for (; k != byTop.end() && lines[*k].box.y0 <= middle; ++k) {
            TextLine& line = lines[*k];
            int first = 0;
            int last = 0;
            if (line.box.y1 < middle || !overlapX(line.box, ink) || !crossesOut(line, ink, &first, &last))
                continue;
            for (int g = first; g <= last; ++g)
                line.glyphs[g].strikeColor = shape.color;
            gone[s] = true;
        }
        if (gone[s])
            strokes.append(expanded(ink, readTuning().graphics.straight));
    }
    if (strokes.isEmpty())
        return;
    dropShapes(graphics.shapes, gone);
    QVector<Rule> rules;
    for (const Rule& rule : graphics.rules) {
        const fz_rect box = fz_make_rect(rule.x0, rule.y0, rule.x1, rule.y1);
        if (std::none_of(strokes.begin(), strokes.end(), [&](const fz_rect& stroke) { return contains(stroke, box); }))
            rules.append(rule);
    }
    graphics.rules = rules;
}

} // namespace p2w
