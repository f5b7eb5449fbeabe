#pragma once

// The fonts every reader of a Word document has (Times New Roman, Cambria, Arial, Calibri, Arial
// Narrow, Courier New, or the families made to their metrics), and how a face of the page sets its
// text against them: a face no reader has is written in the one of its kind that sets text about
// as wide, with the rest of the difference carried as a scale of its width, so that lines break
// where the page's did.

#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/FlowDocument.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace p2w {

// How a face set its characters on the page: per character, the points it advanced, and the ems
// of its size as the document writes it (whole half points), each summed over its glyphs.
class GlyphWidths
{
public:
    struct Sum
    {
        double advance = 0;
        double ems = 0;
        int glyphs = 0;
    };

    void add(char32_t c, float size, float advance);
    void add(const GlyphWidths& other);
    int glyphs() const { return m_glyphs; }
    // Whether letters of a script the reader fonts lack (anything but Latin, Greek and Cyrillic)
    // are among them, or more of the font's own private-use glyphs than a few icons in its text.
    bool otherScripts() const;
    const QHash<char32_t, Sum>& sums() const { return m_sums; }
    // Those of the scripts the reader fonts set (and the figures and marks of any).
    GlyphWidths readerScriptPart() const;

private:
    QHash<char32_t, Sum> m_sums;
    int m_glyphs = 0;
    int m_privateUse = 0;
    bool m_otherScripts = false;
};

// A face as the document writes it: the family, and its width against that family's (1: as wide).
struct WrittenFace
{
    QString family;
    double scale = 1;
    // Of a family kept for its East Asian text: the reader font its Latin letters, figures and
    // marks are written in, and their scale against it; empty where it sets too few of them.
    QString latinFamily;
    double latinScale = 1;
};

// Whether the reader fonts set that character: a letter of Latin, Greek or Cyrillic, or a figure,
// mark or punctuation but the wide forms of East Asian text.
bool readerScriptCharacter(char32_t c);

// One of the fonts readers have.
struct ReaderFont
{
    const char* name;         // as the document names it
    FlowFont::Family kind;    // serif, sans or monospace
    const char* twin;         // the free family made to its metrics, which fontconfig finds
    const char* base14[4];    // MuPDF's built-in faces of its metrics (regular, bold, italic, both), or none
    unsigned char panose[10]; // its PANOSE digits, for a reader's own substitution
};

// The reader font of that name (case aside), or null.
const ReaderFont* readerFontNamed(const QString& name);
// The description of a reader font for the document's font table.
FlowFont readerFontFacts(const ReaderFont& font);

// The faces of the reader fonts as MuPDF fonts, loaded as they are first asked for (MuPDF's built-in
// faces of their metrics, else their twins' files through fontconfig) and kept until it goes.
class ReaderFaces
{
public:
    explicit ReaderFaces(fz_context* ctx);
    ~ReaderFaces();
    ReaderFaces(const ReaderFaces&) = delete;
    ReaderFaces& operator=(const ReaderFaces&) = delete;

    // What the page's advances of the widths' characters add up to (page), and what the face's
    // add up to for the same characters (reader), over those the face has; false when the face is
    // missing or has none of them.
    bool measure(const ReaderFont& font, bool bold, bool italic, const GlyphWidths& widths, double* page, double* reader);
    // How wide the face sets the text at one point (ems); -1 where the face or a glyph is missing.
    double width(const ReaderFont& font, bool bold, bool italic, const QString& text);

private:
    fz_font* face(const ReaderFont& font, bool bold, bool italic);

    fz_context* m_ctx;
    QHash<QString, fz_font*> m_faces; // by name and style; null where none was found
};

// A style of a family of the page and how it set its text.
struct StyleWidths
{
    bool bold = false;
    bool italic = false;
    const GlyphWidths* widths = nullptr;
};

// The faces the styles of one family of the page (family: its description; monospace: set as
// code) are written in, in their order. A reader font keeps its name; a family of text in other
// scripts, of symbols or of handwriting keeps its own; any other becomes the reader font of its kind
// whose width comes closest. Each style carries what is left of the difference as its scale.
QVector<WrittenFace> familyFaces(ReaderFaces& faces, const FlowFont& family, bool monospace, const QVector<StyleWidths>& styles);

} // namespace p2w
