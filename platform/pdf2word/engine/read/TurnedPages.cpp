#include "platform/pdf2word/engine/read/TurnedPages.h"

#include "platform/pdf2word/engine/read/ReadTuning.h"

#include <cmath>

namespace p2w {

fz_matrix readingTurn(const QVector<TextLine>& lines, fz_rect mediabox)
{
    int letters = 0;
    int down = 0;
    int up = 0;
    for (const TextLine& line : lines) {
        int count = 0;
        for (const Glyph& glyph : line.glyphs)
            count += glyph.isSpace() ? 0 : 1;
        letters += count;
        if (!line.vertical || line.glyphs.size() < 2)
            continue;
        // A line's glyphs stand in reading order: its first above its last reads down the page.
        const fz_rect first = line.glyphs.front().box;
        const fz_rect last = line.glyphs.back().box;
        const float across = (last.x0 + last.x1) - (first.x0 + first.x1);
        const float along = (last.y0 + last.y1) - (first.y0 + first.y1);
        if (std::fabs(along) > std::fabs(across))
            (along > 0 ? down : up) += count;
    }
    const float share = readTuning().lines.turnedPage;
    if (letters == 0 || std::max(down, up) <= share * letters)
        return fz_identity;
    // Text reading down the page turns a quarter anticlockwise to stand upright; text reading
    // up it a quarter clockwise. The page's corner stays at the origin.
    if (down > up)
        return fz_make_matrix(0, -1, 1, 0, -mediabox.y0, mediabox.x1);
    return fz_make_matrix(0, 1, -1, 0, mediabox.y1, -mediabox.x0);
}

bool turnsPage(const fz_matrix& turn)
{
    return turn.b != 0 || turn.c != 0;
}

} // namespace p2w
