#pragma once

// Reads one page of a display list: its text as lines of glyphs (fragments on one baseline
// joined, raised and lowered glyphs marked, right-to-left lines in read order) and its graphics
// (rulings, shapes, pictures, glyphs without a Unicode map).
//
// A page may hide text: a scan's recognised text, drawn invisibly, in a font without glyphs, or
// under the scan's picture. That text is read where the page shows no text of its own: kept under
// the picture it lies on (the scan), or as the page's text with the scan's figures.

#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/PageModel.h"
#include "platform/pdf2word/engine/read/FontFacts.h"
#include "platform/pdf2word/engine/read/ReaderFonts.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <memory>

namespace p2w {

// The fonts of the document as looks (family, bold, italic), each look once.
class Looks
{
public:
    explicit Looks(fz_context* ctx);

    int lookOf(fz_font* font);
    // Font objects may be freed and their addresses reused between pages.
    void forgetFonts() { m_byFont.clear(); }
    const Look& operator[](int look) const { return m_looks[look]; }
    // The families of the looks, with what their font files tell of them.
    const FontTable& fonts() const { return m_fonts; }
    // A glyph of the look as the page set it: its size and the points it advanced.
    void measure(int look, char32_t c, float size, float advance);
    // The face each look is written in (ReaderFonts.h), by its family and style
    // (faceKey()), from the widths measured over every page read.
    QHash<QString, WrittenFace> writtenFaces() const;
    static QString faceKey(const QString& family, bool bold, bool italic);
    // How wide a reader font (a written face's family) sets the text in that style, at that size
    // (points, whole half points as written) and scale; -1 where the family is no reader font or
    // lacks a glyph.
    double textWidth(const QString& text, const QString& family, bool bold, bool italic, double size, double scale) const;

private:
    fz_context* m_ctx;
    FontTable m_fonts;
    QHash<fz_font*, int> m_byFont;
    QHash<QString, int> m_byKey;
    QVector<Look> m_looks;
    QVector<GlyphWidths> m_widths;                      // of each look
    mutable std::unique_ptr<ReaderFaces> m_readerFaces; // loaded when first asked for a width
};

class DrawnSpaces;
class TextRecognizer;

class PageReader
{
public:
    // recognizer: its dictionaries tell whether a scan's text layer reads its picture; may be null.
    PageReader(fz_context* ctx, Looks& looks, TextRecognizer* recognizer = nullptr);

    // Whether a scan with a text layer is kept as the page shows it, whole, its layer under it as
    // its covered text (documents of the page's look); else (the default) its layer is the page's
    // text and only the scan's figures stay, as pictures of their own.
    void keepScansWhole(bool whole) { m_scansWhole = whole; }

    // Reads the page, turned by turn (a page printed sideways, TurnedPages.h; mediabox is the
    // page's before the turn). False when MuPDF failed; the reason is MuPDF's caught message.
    // Stops early when the cookie is aborted. Glyphs without a Unicode map are left in the lines
    // as their codes (UnmappedText reads them).
    bool readText(fz_display_list* list, fz_rect mediabox, fz_cookie* cookie, QVector<TextLine>* lines,
                  PageGraphics* graphics, const fz_matrix& turn = fz_identity);
    // Marks the lines' raised and lowered glyphs and puts right-to-left lines in read order.
    static void finishLines(QVector<TextLine>* lines);
    // readText, then finishLines.
    bool read(fz_display_list* list, fz_rect mediabox, fz_cookie* cookie, QVector<TextLine>* lines,
              PageGraphics* graphics);

private:
    // The page's lines; drawn holds the space glyphs the text shows (null for text the page
    // hides, whose spaces are an OCR engine's word breaks).
    QVector<TextLine> linesOf(fz_stext_page* page, const DrawnSpaces* drawn);

    fz_context* m_ctx;
    Looks& m_looks;
    TextRecognizer* m_recognizer;
    QSet<QString> m_unmappedFonts; // PageDeviceOptions::unmappedFonts, over the pages read
    bool m_scansWhole = false;
};

} // namespace p2w
