#pragma once

// Small measures of boxes and lines that the layout's stages share.

#include "platform/pdf2word/engine/model/CjkCharacters.h"
#include "platform/pdf2word/engine/model/PageModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace p2w {

// Lines are filed by the bands of the page they reach into (points), so that lines near one
// another are found without comparing every pair.
const float kBand = 12;
// A line reaching into more bands than this (a hostile box as tall as the coordinate space) is
// compared with every line instead, so that the bands stay few.
const int kMostBands = 64;

// Clamped so that any coordinate gives a band an int holds.
inline int bandOf(float y)
{
    return int(std::floor(std::clamp(y, -1e6f, 1e6f) / kBand));
}

inline float width(const fz_rect& box)
{
    return box.x1 - box.x0;
}

inline float middleX(const fz_rect& box)
{
    return (box.x0 + box.x1) / 2;
}

// Whether two boxes share more than half a point across.
inline bool overlapX(const fz_rect& a, const fz_rect& b)
{
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 0.5f;
}

inline float area(const fz_rect& box)
{
    return std::max(0.0f, box.x1 - box.x0) * std::max(0.0f, box.y1 - box.y0);
}

inline fz_rect expanded(fz_rect box, float by)
{
    return fz_make_rect(box.x0 - by, box.y0 - by, box.x1 + by, box.y1 + by);
}

// Whether two boxes touch or overlap.
inline bool touches(const fz_rect& a, const fz_rect& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Whether the middle of box lies in region.
inline bool centreInside(const fz_rect& box, const fz_rect& region)
{
    const float x = (box.x0 + box.x1) / 2;
    const float y = (box.y0 + box.y1) / 2;
    return x >= region.x0 && x <= region.x1 && y >= region.y0 && y <= region.y1;
}

// Whether inner lies in outer, give or take a point.
inline bool contains(const fz_rect& outer, const fz_rect& inner)
{
    return inner.x0 >= outer.x0 - 1 && inner.x1 <= outer.x1 + 1 && inner.y0 >= outer.y0 - 1 && inner.y1 <= outer.y1 + 1;
}

// The words of a line: those spaces part, and in Chinese and Japanese, which set no spaces, a
// word for every two characters.
inline int wordCount(const TextLine& line)
{
    int words = 1;
    int cjk = 0;
    for (const Glyph& glyph : line.glyphs) {
        words += glyph.isSpace() ? 1 : 0;
        cjk += isCjk(glyph.c) ? 1 : 0;
    }
    return words + cjk / 2;
}

// Whether a line may start with the character: none starts with closing punctuation
// (Chinese and Japanese line breaking).
inline bool startsNoLine(char32_t c)
{
    static const char32_t closing[] = {U',', U'.', U';', U':', U'!', U'?', U')', U']', U'}', U'\u3001', U'\u3002', U'\uFF0C',
                                       U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF01', U'\uFF1F', U'\uFF09', U'\u300D', U'\u300F',
                                       U'\u3011', U'\u3009', U'\u300B', U'\u30FC'};
    return std::find(std::begin(closing), std::end(closing), c) != std::end(closing);
}

// The words of the glyphs from first on (those spaces part), as [from, to) ranges.
inline QVector<std::pair<int, int>> wordsFrom(const QVector<Glyph>& glyphs, int first)
{
    QVector<std::pair<int, int>> words;
    for (int i = first; i < glyphs.size(); ++i) {
        if (glyphs[i].isSpace())
            continue;
        const int start = i;
        while (i < glyphs.size() && !glyphs[i].isSpace())
            ++i;
        words.append({start, i});
    }
    return words;
}

// The width of the line's first word: whether it would have fitted at the end of the line before.
// Chinese and Japanese break before any character but closing punctuation: there, the first
// character with the punctuation after it.
inline float firstWordWidth(const TextLine& line)
{
    float from = 1e9f;
    float to = -1e9f;
    for (const Glyph& glyph : line.glyphs) {
        if (glyph.isSpace() || (to > from && isCjk(glyph.c) && !startsNoLine(glyph.c)))
            break;
        from = std::min(from, glyph.box.x0);
        to = std::max(to, glyph.box.x1);
    }
    return to > from ? to - from : 0;
}

// Whether line a is read before line b of the same block: the next line stands below the one
// before in its text's own direction, under upright text, left of text running down the page,
// above upside-down text, right of text running up it.
inline bool readBefore(const TextLine& a, const TextLine& b)
{
    if (!a.vertical || !b.vertical || a.glyphs.size() < 2)
        return a.baseline < b.baseline;
    const fz_rect first = a.glyphs.front().box;
    const fz_rect last = a.glyphs.back().box;
    // The text's downward direction: its reading direction turned a quarter clockwise.
    const float downX = -((last.y0 + last.y1) - (first.y0 + first.y1));
    const float downY = (last.x0 + last.x1) - (first.x0 + first.x1);
    const auto depth = [&](const TextLine& line) {
        return downX * (line.box.x0 + line.box.x1) + downY * (line.box.y0 + line.box.y1);
    };
    return depth(a) < depth(b);
}

// Where the line's leader ends (the glyph after its dots and the spaces between them), or -1
// for a line without one: dots that lead from a heading to its page in a table of contents
// ("Introduction . . . . 1", "Introduction.......1"), or from a label to its figures.
inline int leaderEnd(const TextLine& line)
{
    const auto isDot = [](char32_t c) { return c == U'.' || c == U'\u2026'; };
    int dots = 0;
    for (int i = 0; i < line.glyphs.size(); ++i) {
        if (isDot(line.glyphs[i].c))
            ++dots;
        else if (!line.glyphs[i].isSpace())
            dots = 0;
        if (dots < 4)
            continue;
        int end = i + 1;
        while (end < line.glyphs.size() && (isDot(line.glyphs[end].c) || line.glyphs[end].isSpace()))
            ++end;
        return end;
    }
    return -1;
}

// Whether the line holds a leader.
inline bool hasLeader(const TextLine& line)
{
    return leaderEnd(line) >= 0;
}

// Whether the line starts with a list's number: "1.", "12)", "a)", "(iv)" and a space, or a
// number and a capital right after it (a number grown a digit into the gap before its item's text:
// "10.Item").
inline bool startsWithNumber(const TextLine& line)
{
    int digits = 0;
    int letters = 0;
    int i = line.glyphs.size() > 0 && line.glyphs[0].c == U'(' ? 1 : 0;
    for (; i < line.glyphs.size() && i < 6; ++i) {
        const char32_t c = line.glyphs[i].c;
        if (c >= U'0' && c <= U'9')
            ++digits;
        else if (c >= U'a' && c <= U'z')
            ++letters;
        else
            break;
    }
    const bool marked = i + 1 < line.glyphs.size() && (line.glyphs[i].c == U'.' || line.glyphs[i].c == U')');
    if (!marked)
        return false;
    const Glyph& after = line.glyphs[i + 1];
    const bool figures = digits > 0 && digits <= 3 && letters == 0;
    return (after.isSpace() && (figures || (digits == 0 && letters == 1)))
           || (figures && after.c < 0x10000 && QChar(char16_t(after.c)).isUpper());
}

// Whether the character is one a list's items start with: a bullet, a square, a diamond, an
// arrowhead, a check mark (or a check box standing for one).
inline bool isBullet(char32_t c)
{
    static const char32_t bullets[] = {U'\u2022', U'\u25E6', U'\u25AA', U'\u25AB', U'\u25CF', U'\u25CB', U'\u2023', U'\u2043',
                                       U'\u00B7', U'\u2610', U'\u2611', U'\u2612', U'\u25A0', U'\u25A1', U'\u25FB', U'\u25FC',
                                       U'\u25C6', U'\u25C7', U'\u2666', U'\u2B25', U'\u2751', U'\u2756', U'\u25BA', U'\u25B6',
                                       U'\u27A2', U'\u27A4', U'\u2794', U'\u21E8', U'\u2713', U'\u2714', U'\u2717'};
    return std::find(std::begin(bullets), std::end(bullets), c) != std::end(bullets);
}

// Whether the line starts with a list's bullet.
inline bool startsWithBullet(const TextLine& line)
{
    return line.glyphs.size() >= 2 && isBullet(line.glyphs.front().c);
}

} // namespace p2w
