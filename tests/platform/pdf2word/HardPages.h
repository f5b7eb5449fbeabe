#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pages whose text a converter that reads only what a page shows loses, or that stop it, for the
// PDF-to-Word tests and benchmark, each made by the producer that makes such pages:
// - scans with a text layer: pages drawn to pictures and read into a PDF by the tesseract command
//   line (invisible text over the picture); the same with the text drawn first and covered by
//   the picture, as PDFium-based tools write it (Qt, or the tesseract PDF rewritten with qpdf);
//   the same with the text drawn in a Type 3 font whose glyphs are empty (Ghostscript);
// - text in a Type 3 font whose glyph names say nothing, without a Unicode map (Ghostscript);
// - a heavy page: a LibreOffice poster of gradients and ten charts, 44 x 70 cm;
// - hostile pages written by hand: text drawn thousands of times at one spot, a picture of width
//   zero, a picture declared far larger than memory, a picture drawn in thousands of tiles,
//   forms nested hundreds deep, Type 3 glyphs that draw one another;
// - pages of gradient panels reaching the page's edges.
// The writers return false when their producer failed.
namespace HardPages {

// A page of the lines printed by Qt, then covered by its own scan (a picture of the same lines).
bool writeCoveredTextPdf(const QString& path, const QStringList& lines);
// The lines in a Type 3 font without a Unicode map, printed by Ghostscript, as many pages as
// they fill.
bool writeUnmappedFontPdf(const QString& path, const QStringList& lines);
// One page drawing the text times times at the same spot (a small file).
QByteArray repeatedTextPdf(const QString& text, int times);
// One page: a line of text, a picture of width zero (Im0), a picture that is fine (Im1), a line.
QByteArray brokenPicturePdf();
// One page: a line, a photo (a JPEG of side x side pixels) shown an inch wide, a line, a JPEG of
// nothing but its header (the same photo's, cut where its pixels begin), a line.
QByteArray finePicturesPdf(int side);
// Two pages: the first draws a line and a form that draws "Level 0" and the next form, down to
// "Level <depth - 1>", one line below the other in columns; the second a line of its own.
QByteArray nestedFormsPdf(int depth);
// Two pages: the first draws a line and a glyph of a Type 3 font whose glyph draws a glyph of
// another Type 3 font, whose glyph draws the first one's; throughPage: of a Type 3 font without
// resources of its own whose glyph draws the font the page's resources name, itself. The second
// page a line of its own.
QByteArray type3CyclePdf(bool throughPage = false);

// Three pages of a line each; the second also draws a picture declared 60000 x 60000 pixels
// whose stream claims a length of 1 GB (the file holds a few bytes of it).
QByteArray hugePicturePdf();
// One page: a line, and a picture drawn as tiles x tiles inline images of 4 x 4 pixels, each shown
// side points large (as scanners and some producers store a picture).
QByteArray tiledPicturePdf(int tiles, double side);
// One page: a line, and a chart of strokes short lines of many colours (which takes a second or
// more to read and draw).
QByteArray denseChartPdf(int strokes);
// Five A4 pages of panels (a box with a labelled band, a radial gradient below it): four large
// ones on each of the first three pages, eight in two columns reaching the page's edges on the
// last two, under a title.
QByteArray shadedPanelsPdf();

// The pages of sourcePdf drawn at dpi and read by the tesseract command line into a PDF.
bool writeTesseractScanPdf(const QString& sourcePdf, const QString& path, int dpi);
// A tesseract PDF rewritten with its text drawn visibly first and covered by the page picture.
bool writeCoveredLayerPdf(const QString& tesseractPdf, const QString& path);
// A tesseract PDF whose text layer's letters are garbled (each moved 13 places on in its
// alphabet), as a broken recogniser's layer reads: no word of it is a word.
bool writeGarbledLayerPdf(const QString& tesseractPdf, const QString& path);
// The pictures and the words of a tesseract PDF again, the words in a font whose glyphs are empty.
bool writeGlyphlessLayerPdf(const QString& tesseractPdf, const QString& path);
// A poster of gradients and ten charts with a title and paragraphs, printed by LibreOffice.
bool writeInfographicPdf(const QString& path, int seed);
// Runs the tesseract command line with one thread (on a busy machine its threads mostly wait for
// one another); standard output goes to *out. False when it failed.
bool tesseract(const QStringList& arguments, QByteArray* out = nullptr);
// What the tesseract command line reads from the pages of a PDF drawn at 300 dpi.
QString tesseractText(const QString& pdf);

} // namespace HardPages
