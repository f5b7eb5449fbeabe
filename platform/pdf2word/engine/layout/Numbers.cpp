/*
 * Decides whether ranges of glyphs read as numbers in a table. isNumber counts digits and rejects
 * any glyph outside a set of separators, signs, brackets, spaces and currency symbols.
 * isNumberEntry also accepts a lone dash, and numbersOnly applies that test to every word from a
 * start index.
 */
#include "platform/pdf2word/engine/layout/Numbers.h"

#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <QChar>

namespace p2w {

namespace {

// A dash standing for a missing number ("–", "-").
bool isDash(const QVector<Glyph>& glyphs, const std::pair<int, int>& word)
{
    const char32_t c = glyphs[word.first].c;
    // Only a word of exactly one glyph can count as a dash.
    return word.second == word.first + 1 && (c == U'-' || c == U'\u2013' || c == U'\u2014' || c == U'\u2212');
}

} // namespace

bool isNumber(const QVector<Glyph>& glyphs, int first, int last)
{
    if (last < 0)
        last = glyphs.size();
    int digits = 0;
    for (int i = first; i < last; ++i) {
        const char32_t c = glyphs[i].c;
        if (c >= U'0' && c <= U'9')
            ++digits;
        else if (!(c == U',' || c == U'.' || c == U'(' || c == U')' || c == U'-' || c == U'+' || c == U'\u2212' || c == U'%'
                   || c == U' ' || c == U'\u00A0' || c == U'\u2009' || c == U'\'' || QChar::category(c) == QChar::Symbol_Currency))
            return false;
    }
    // At least one digit is needed, so "(%)" or "-" on its own is not a number.
    return digits > 0;
}

bool isNumberEntry(const QVector<Glyph>& glyphs, const std::pair<int, int>& word)
{
    return isNumber(glyphs, word.first, word.second) || isDash(glyphs, word);
}

bool numbersOnly(const QVector<Glyph>& glyphs, int first)
{
    const QVector<std::pair<int, int>> words = wordsFrom(glyphs, first);
    for (const auto& word : words) {
        if (!isNumberEntry(glyphs, word))
            return false;
    }
    // With no words from first on, the result is false.
    return !words.isEmpty();
}

} // namespace p2w
