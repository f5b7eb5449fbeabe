#pragma once

// Page models built by hand for the engine's stage tests: lines of text set in a made-up font
// whose glyphs are half an em wide, rulings and shapes, and one-page PDFs from a content stream.

#include "platform/pdf2word/engine/model/Fitz.h"
#include "platform/pdf2word/engine/model/PageModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace PageModels {

// A line of text whose left edge is at x and whose baseline is at baseline; look -1 for none.
p2w::TextLine line(const QString& text, float x, float baseline, float size = 10, int look = -1);
// Lines of prose down a column from top, pitch 12, each a little shorter than width characters.
QVector<p2w::TextLine> column(float x, float top, int count, int width = 40, const QString& word = QStringLiteral("text"));
p2w::Shape shape(float x0, float y0, float x1, float y1, p2w::Shape::Kind kind = p2w::Shape::Path, bool thin = false);
p2w::Rule rule(float x0, float y0, float x1, float y1);
// A filled upright rectangle of the colour (0xRRGGBB).
p2w::Shape fill(float x0, float y0, float x1, float y1, int color);
// The rulings of a grid: a ruling across at each y, from the first x to the last, and one down
// at each x, from the first y to the last.
void grid(const QVector<float>& xs, const QVector<float>& ys, p2w::PageGraphics* graphics);
// A hairline frame stroked around a box; the rulings its sides make go to graphics.
p2w::Shape frame(float x0, float y0, float x1, float y1, p2w::PageGraphics* graphics);
// Lines of prose down a column as a line breaker sets them: each as long as the next allows.
QVector<p2w::TextLine> prose(float x, float top, int count, float pitch = 12);
// Sentences down a column, a paragraph of count lines ending with a full stop.
QVector<p2w::TextLine> sentences(float x, float top, int count, float pitch = 12);
// The words as a line breaker justifies them from x across width at size 9: one line, or
// (pieces) a line for each word, as a reader splits a line at its wide gaps.
QVector<p2w::TextLine> justified(const QStringList& words, float x, float width, float baseline, bool pieces = false);
// The lines' texts, in order.
QStringList texts(const QVector<p2w::TextLine>& lines);
// An A4 page in points.
fz_rect a4();

// A one-page PDF (A4) drawing content; fonts /F1 (Helvetica) and /F2 (Helvetica-Bold) are there,
// /F3 a Type 3 font whose letters draw nothing, /F4 Arial Narrow Bold named but not embedded, /F5
// a Type 3 font whose letters a, b, c draw boxes under a bounding box ten ems high, /F6 a CID font
// named Meiryo, not embedded, whose codes <2001> to <2004> read 会議の議, /F7 Symbol and /F8
// Wingdings whose codes read as Word writes them, U+F000 plus the code (Symbol's a, m and 0xB7,
// Wingdings' 0xA7 and 0xD8); the graphics state /GS1 paints half transparent.
QByteArray onePagePdf(const QByteArray& content);

// Page 1 of onePagePdf(content), opened as its display list for a test to read or draw; what it
// opened is dropped with it. list is null where MuPDF could not open it.
class OpenedPage
{
public:
    OpenedPage(fz_context* ctx, const QByteArray& content);
    ~OpenedPage();
    OpenedPage(const OpenedPage&) = delete;
    OpenedPage& operator=(const OpenedPage&) = delete;

    fz_display_list* list = nullptr;
    fz_rect mediabox = fz_empty_rect;

private:
    fz_context* m_ctx;
    QByteArray m_pdf; // the stream reads it where it lies
    fz_stream* m_stream = nullptr;
    fz_document* m_document = nullptr;
    fz_page* m_page = nullptr;
};

} // namespace PageModels
