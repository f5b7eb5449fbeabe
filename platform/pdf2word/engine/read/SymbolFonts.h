#pragma once

// The characters of symbol fonts that PDFs give only as the font's own codes: Word writes a glyph
// of Symbol or Wingdings (a list's bullet, a Greek letter, a check mark) as the private-use
// character U+F000 plus its code in the font.

#include <QString>

namespace p2w {

enum class SymbolFont {
    None,
    Symbol,    // Adobe's Symbol (Symbol, SymbolMT)
    Wingdings, // Microsoft's Wingdings
    Both,      // LibreOffice's OpenSymbol, which stands in for both
};

// Which symbol font a PDF's font name ("ABCDEF+SymbolMT", "Wingdings-Regular") names.
SymbolFont symbolFontOf(const QString& fontName);

// The character the font's code shows (U+F020 to U+F0FF, or 0x20 to 0xFF); 0 where the table
// knows none (a piece of a large bracket, a Wingdings picture).
char32_t symbolCharacter(SymbolFont font, char32_t code);

} // namespace p2w
