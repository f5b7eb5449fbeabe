/*
 * Builds page models and PDFs by hand for the engine's stage tests. Every text helper goes through
 * line, so each glyph has the same geometry: half an em wide, from 0.8 em above the baseline to
 * 0.2 em below it. Shapes and rulings are plain structs, and grid and frame append their rulings
 * to the caller's PageGraphics. onePagePdf writes a whole PDF file with numbered objects and a
 * cross-reference table. OpenedPage opens that file with MuPDF and keeps the bytes and each handle
 * alive until its destructor drops them.
 */
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QList>

namespace PageModels {

p2w::TextLine line(const QString& text, float x, float baseline, float size, int look)
{
    p2w::TextLine result;
    // For example, "ab" at x 10 and size 10 gives boxes 10 to 15 and 15 to 20, each spanning
    // baseline-8 to baseline+2.
    const float advance = size / 2;
    for (const QChar c : text) {
        p2w::Glyph glyph;
        glyph.c = c.unicode();
        glyph.box = fz_make_rect(x, baseline - 0.8f * size, x + advance, baseline + 0.2f * size);
        glyph.baseline = baseline;
        glyph.size = size;
        // Spaces always get look -1, so only inked glyphs carry the caller's look.
        glyph.look = c == QLatin1Char(' ') ? -1 : look;
        result.glyphs.append(glyph);
        x += advance;
    }
    // measure runs once, after every glyph is appended, so whatever it derives covers the whole
    // line.
    result.measure();
    return result;
}

QVector<p2w::TextLine> column(float x, float top, int count, int width, const QString& word)
{
    QVector<p2w::TextLine> lines;
    for (int i = 0; i < count; ++i) {
        QString text;
        // A word is added only while it and its separating space still fit. With "text" and width
        // 40 the line grows 4, 9, 14 … 39 characters and then stops, because 39+5 exceeds 40. The
        // text never exceeds width, and a word longer than width-1 leaves the line empty.
        while (text.size() + word.size() + 1 <= width)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        // Baselines step down by 12 points per line.
        lines << line(text.left(width), x, top + 12 * i);
    }
    return lines;
}

QVector<p2w::TextLine> justified(const QStringList& words, float x, float width, float baseline, bool pieces)
{
    const float size = 9;
    // The ink width assumes each character is half of size 9 wide, which matches line's advance.
    const float inked = float(words.join(QString()).size()) * size / 2;
    // The width left over after the ink is shared equally among the gaps between words. For
    // example, "ab" and "cd" across 100 have 18 points of ink, so the one gap is 82 and "cd" ends
    // exactly at x+100. A single word gets no gap.
    const float gap = words.size() > 1 ? (width - inked) / float(words.size() - 1) : 0;
    QVector<p2w::TextLine> result;
    p2w::TextLine whole;
    for (const QString& word : words) {
        const p2w::TextLine piece = line(word, x, baseline, size);
        if (pieces) {
            result << piece;
        } else {
            if (!whole.glyphs.isEmpty()) {
                // The space copies the next word's first glyph, keeping its size and baseline, and
                // is then stretched across the whole gap. It runs from the last glyph's right edge
                // to the next word's left edge, so the joined line has no holes.
                p2w::Glyph space = piece.glyphs.front();
                space.c = U' ';
                space.box.x0 = whole.glyphs.back().box.x1;
                space.box.x1 = piece.glyphs.front().box.x0;
                whole.glyphs << space;
            }
            whole.glyphs += piece.glyphs;
        }
        // This advances by the word's ink plus the shared gap, whether or not the words are
        // joined.
        x += float(word.size()) * size / 2 + gap;
    }
    if (!pieces) {
        whole.measure();
        result << whole;
    }
    return result;
}

QStringList texts(const QVector<p2w::TextLine>& lines)
{
    QStringList result;
    for (const p2w::TextLine& l : lines)
        result << l.text();
    return result;
}

p2w::Shape shape(float x0, float y0, float x1, float y1, p2w::Shape::Kind kind, bool thin)
{
    p2w::Shape result;
    result.kind = kind;
    result.box = fz_make_rect(x0, y0, x1, y1);
    result.thin = thin;
    result.ctm = fz_identity;
    return result;
}

p2w::Rule rule(float x0, float y0, float x1, float y1)
{
    return p2w::Rule{x0, y0, x1, y1};
}

void grid(const QVector<float>& xs, const QVector<float>& ys, p2w::PageGraphics* graphics)
{
    // xs and ys must not be empty, since front() and back() are read. The rulings across are
    // appended first, then the ones down.
    for (float y : ys)
        graphics->rules << rule(xs.front(), y, xs.back(), y);
    for (float x : xs)
        graphics->rules << rule(x, ys.front(), x, ys.back());
}

p2w::Shape fill(float x0, float y0, float x1, float y1, int color)
{
    // This uses shape's defaults, a Path that is not thin, and then marks it a filled rectangle.
    p2w::Shape result = shape(x0, y0, x1, y1);
    result.rectangle = result.filled = true;
    result.color = color;
    return result;
}

p2w::Shape frame(float x0, float y0, float x1, float y1, p2w::PageGraphics* graphics)
{
    p2w::Shape result = shape(x0, y0, x1, y1, p2w::Shape::Path, true);
    result.rectangle = true;
    // The four rulings go in the order top, bottom, left, right. The returned shape itself carries
    // no fill.
    graphics->rules << rule(x0, y0, x1, y0) << rule(x0, y1, x1, y1) << rule(x0, y0, x0, y1) << rule(x1, y0, x1, y1);
    return result;
}

QVector<p2w::TextLine> prose(float x, float top, int count, float pitch)
{
    QVector<p2w::TextLine> lines;
    for (int i = 0; i < count; ++i)
        lines << line(QStringLiteral("the harbour board met again to talk about"), x, top + pitch * i);
    return lines;
}

QVector<p2w::TextLine> sentences(float x, float top, int count, float pitch)
{
    QVector<p2w::TextLine> lines = prose(x, top, count, pitch);
    // count must be at least 1. With count 1, front and back are the same line, so the next
    // assignment wins and the single line is the lowercase one ending "talk, too.".
    lines.front() = line(QStringLiteral("The harbour board met again to talk about"), x, top);
    // The last line keeps the baseline prose gave it, top + pitch·(count-1).
    lines.back() = line(QStringLiteral("the harbour board met again to talk, too."), x, top + pitch * (count - 1));
    return lines;
}

fz_rect a4()
{
    // This matches the MediaBox that onePagePdf writes.
    return fz_make_rect(0, 0, 595, 842);
}

QByteArray onePagePdf(const QByteArray& content)
{
    // F3: a Type 3 font whose letters draw nothing, named so their Unicode is known (a scan's
    // text layer in a glyph-less font).
    QByteArray names;
    QByteArray procs;
    // Every letter name points at object 8, one shared proc that draws nothing.
    for (char c = 'a'; c <= 'z'; ++c) {
        names += QByteArray(" /") + c;
        procs += QByteArray(" /") + c + " 8 0 R";
    }
    // Code 32 maps to space and codes 97 onward map to a through z. The 91 widths cover FirstChar
    // 32 to LastChar 122. Each width is 500 units, which the 0.001 FontMatrix makes half an em,
    // the same advance that line uses.
    const QByteArray blankFont = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 500 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                                 " /CharProcs <<"
                                 + procs + " /space 8 0 R >> /Encoding << /Differences [32 /space 97" + names
                                 + "] >> /FirstChar 32 /LastChar 122 /Widths ["
                                 + QByteArray(" 500").repeated(91) + "] /Resources << >> >>";
    // F6: the codes 0x2001 to 0x2004 stand for 会議の議; the font's glyphs there are beyond any
    // face that stands in for it.
    const QByteArray meiryoMap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Meiryo def "
                                 "1 begincodespacerange <0000> <FFFF> endcodespacerange 1 beginbfrange <2001> <2004> "
                                 "[<4F1A> <8B70> <306E> <8B70>] endbfrange endcmap CMapName currentdict /CMap defineresource pop end end";
    // F7 and F8: Symbol and Wingdings as Word writes them, their codes mapped to the private-use
    // characters U+F000 plus the code (a bullet, a Greek letter; a small square, an arrowhead).
    const QByteArray symbolMap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /WordSymbol def "
                                 "1 begincodespacerange <00> <FF> endcodespacerange 3 beginbfchar <61> <F061> <6D> <F06D> "
                                 "<B7> <F0B7> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    const QByteArray wingdingsMap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /WordWingdings def "
                                    "1 begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <A7> <F0A7> <D8> <F0D8> "
                                    "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    QList<QByteArray> objects;
    // An object's number is its index here plus one, and every "n 0 R" in these entries relies on
    // that order, so inserting an object renumbers all later ones. Widths arrays count
    // LastChar-FirstChar+1 entries (95 and 224). The hand-written stream lengths equal their
    // bytes, for example 8 for "500 0 d0".
    objects << "<< /Type /Catalog /Pages 2 0 R >>"
            << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
            << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
               "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 9 0 R /F5 11 0 R /F6 13 0 R /F7 17 0 R /F8 19 0 R >> "
               "/ExtGState << /GS1 << /ca 0.5 /CA 0.5 >> >> >> >>"
            << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream"
            << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
            << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
            << blankFont << "<< /Length 8 >>\nstream\n500 0 d0\nendstream"
            << "<< /Type /Font /Subtype /TrueType /BaseFont /ArialNarrow-Bold /FirstChar 32 /LastChar 126 /Widths ["
                   + QByteArray(" 500").repeated(95) + "] /Encoding /WinAnsiEncoding /FontDescriptor 10 0 R >>"
            << "<< /Type /FontDescriptor /FontName /ArialNarrow-Bold /Flags 32 /FontBBox [-182 -307 1000 1086] /ItalicAngle 0"
               " /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>"
            << "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 10000] /FontMatrix [0.001 0 0 0.001 0 0]"
               " /CharProcs << /a 12 0 R /b 12 0 R /c 12 0 R >> /Encoding << /Differences [97 /a /b /c] >>"
               " /FirstChar 97 /LastChar 99 /Widths [600 600 600] /Resources << >> >>"
            << "<< /Length 37 >>\nstream\n600 0 0 0 500 700 d1 0 0 500 700 re f\nendstream"
            << "<< /Type /Font /Subtype /Type0 /BaseFont /Meiryo /Encoding /Identity-H /DescendantFonts [14 0 R] /ToUnicode 16 0 R >>"
            << "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Meiryo /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
               "/Supplement 0 >> /FontDescriptor 15 0 R /DW 1000 >>"
            << "<< /Type /FontDescriptor /FontName /Meiryo /Flags 4 /FontBBox [-100 -300 1000 1000] /ItalicAngle 0 /Ascent 1050"
               " /Descent -250 /CapHeight 700 /StemV 80 >>"
            << "<< /Length " + QByteArray::number(meiryoMap.size()) + " >>\nstream\n" + meiryoMap + "\nendstream"
            << "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol /ToUnicode 18 0 R >>"
            << "<< /Length " + QByteArray::number(symbolMap.size()) + " >>\nstream\n" + symbolMap + "\nendstream"
            << "<< /Type /Font /Subtype /TrueType /BaseFont /Wingdings-Regular /FirstChar 32 /LastChar 255 /Widths ["
                   + QByteArray(" 900").repeated(224) + "] /FontDescriptor 20 0 R /ToUnicode 21 0 R >>"
            << "<< /Type /FontDescriptor /FontName /Wingdings-Regular /Flags 4 /FontBBox [0 -211 1359 899] /ItalicAngle 0"
               " /Ascent 899 /Descent -211 /CapHeight 722 /StemV 80 >>"
            << "<< /Length " + QByteArray::number(wingdingsMap.size()) + " >>\nstream\n" + wingdingsMap + "\nendstream";
    // The header is 9 bytes, so object 1's offset is 9.
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object's "n 0 obj" line is appended, so it points at that
        // line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // Entry 0 is the free head of the table, so /Size counts the objects plus one. Each entry is
    // 20 bytes including its trailing space. Object 1 reads "0000000009 00000 n ".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset where "xref" begins, recorded before the table was appended.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

OpenedPage::OpenedPage(fz_context* ctx, const QByteArray& content)
    : m_ctx(ctx)
    , m_pdf(onePagePdf(content))
{
    fz_display_list* opened = nullptr;
    qpmupdf::fzRun(ctx, [&] {
        // The stream reads m_pdf's buffer in place, so that buffer must stay unchanged for the
        // object's life.
        m_stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(m_pdf.constData()), m_pdf.size());
        m_document = reinterpret_cast<fz_document*>(pdf_open_document_with_stream(ctx, m_stream));
        m_page = fz_load_page(ctx, m_document, 0);
        mediabox = fz_bound_page(ctx, m_page);
        // opened is set by the last step, and list takes it only after the run. A failure at any
        // earlier step therefore leaves list null, while handles already opened stay in members
        // for the destructor.
        opened = fz_new_display_list_from_page(ctx, m_page);
    });
    list = opened;
}

OpenedPage::~OpenedPage()
{
    // Handles are dropped in the reverse order of opening: the list, then the page before its
    // document, then the document before the stream it reads.
    fz_drop_display_list(m_ctx, list);
    fz_drop_page(m_ctx, m_page);
    fz_drop_document(m_ctx, m_document);
    fz_drop_stream(m_ctx, m_stream);
}

} // namespace PageModels
