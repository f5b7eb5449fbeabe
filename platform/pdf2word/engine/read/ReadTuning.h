/*
 * Declares the read stage's tuning as X-macro lists: each group macro takes a VALUE macro and
 * applies it to (type, name, default, description) for every value, and QP_READ_TUNING applies a
 * GROUP macro to each of those lists. QP_TUNING_STRUCT turns that list of groups into the
 * ReadTuning type, and readTuning() is how read code reaches its values. A value's type, default
 * and description are written once, in its VALUE line, and what is built from the lists takes them
 * from there. A description opening with "..." goes on from the one before it, so neighbouring
 * values make one rule and keep their order. For example, text of sizes 10 and 12 qualifies for
 * one baseline because 10/12 is about 0.83, at least sameLineSizes (0.8). Its baselines may then
 * differ by up to sameBaseline 0.25 of the smaller size, that is 2.5 points.
 */
#pragma once

#include "platform/pdf2word/engine/model/Tuning.h"

namespace p2w {

// The values that decide how the read stage takes a page apart, in one table (model/Tuning.h):
// each group is one topic, each value says what it decides. Sizes are in points, "ems" in the
// text's size, shares of one. A benchmark run may try other values without a rebuild
// (TuningFile.h); the code reads them through readTuning().

// Glyphs joined into lines and words (PageReader).
#define QP_READ_TUNING_LINES(VALUE)                                                                   \
    VALUE(float, joinGap, 0.9f,                                                                       \
          "Pieces on one baseline closer than this many ems are one line MuPDF split at a wide gap.") \
    VALUE(float, labelGap, 3.0f,                                                                      \
          "...or this many ems after a short label (a note's number, a list's bullet).")              \
    VALUE(int, boldWeight, 600, "A font whose weight class is at least this (semibold) is set bold.") \
    VALUE(float, spaceGap, 0.2f,                                                                      \
          "A gap between glyphs wider than this many ems is a space between words.")                  \
    VALUE(float, sameBaseline, 0.25f, "One baseline: within this share of the smaller size...")       \
    VALUE(float, sameLineSizes, 0.8f, "...for sizes at least this share of one another.")             \
    VALUE(float, mostOverlap, 0.5f,                                                                   \
          "Two lines printed over each other overlap by more than this many ems.")                    \
    VALUE(float, shiftedSize, 0.85f,                                                                  \
          "An index or exponent is set smaller than this share of its line...")                       \
    VALUE(float, shiftedGap, 0.4f, "...and stands at most this many ems away.")                       \
    VALUE(float, baseSize, 0.9f,                                                                      \
          "Glyphs below this share of the line's size can be raised or lowered...")                   \
    VALUE(float, raised, 0.2f, "...raised by more than this many ems: a superscript...")              \
    VALUE(float, lowered, 0.08f, "...lowered by more than this many ems: a subscript.")               \
    VALUE(float, shiftGap, 0.12f,                                                                     \
          "A gap narrower than this many ems before or after a raised or lowered glyph is no space.") \
    VALUE(float, tallestGlyph, 2.0f,                                                                  \
          "A glyph's box taller than this many of its sizes is its font's made-up one.")              \
    VALUE(float, ascent, 0.8f, "A letter stands this share of its size above its baseline.")          \
    VALUE(float, overprint, 0.1f,                                                                     \
          "A line printed again within this many ems of itself is printed over itself.")              \
    VALUE(float, accentOverShare, 0.5f,                                                               \
          "An accent stands over a letter when at least this share of its width lies over it.")       \
    VALUE(float, cjkPlaceStep, 0.25f,                                                                 \
          "CJK spaces drawn are matched to the text's spaces within this many points.")               \
    VALUE(float, turnedPage, 0.9f,                                                                    \
          "A page with more than this share of its letters in lines running down it (or up it), the " \
          "rest a running head or a page number, was printed sideways (TurnedPages); a page with "    \
          "turned boxes beside upright text has fewer.")

// Rulings and shapes (PageDevice).
#define QP_READ_TUNING_GRAPHICS(VALUE)                                                                 \
    VALUE(float, thinnest, 2.5f,                                                                       \
          "A stroke or rectangle at most this many points thick can be a table's ruling.")             \
    VALUE(float, straight, 0.5f, "A segment is axis-aligned within this many points over its length.") \
    VALUE(float, tiledShare, 0.02f,                                                                    \
          "Rectangles of one path tile its bounds when their areas add up within this share.")

// Lines through the middle of words: strikethrough (Strikethrough).
#define QP_READ_TUNING_STRIKETHROUGH(VALUE)                                                        \
    VALUE(float, lowest, 0.12f,                                                                    \
          "Its middle stands at least this many ems above the text's baseline (an underline lies " \
          "below)...")                                                                             \
    VALUE(float, highest, 0.45f,                                                                   \
          "...and at most this many (the middle of lowercase letters is a quarter em up).")        \
    VALUE(float, thickest, 0.15f, "It is at most this many ems thick.")                            \
    VALUE(float, reach, 0.5f,                                                                      \
          "It reaches at most this many ems past the first and last glyph it crosses.")

// A page's hidden text layer (HiddenText).
#define QP_READ_TUNING_HIDDEN(VALUE)                                                                 \
    VALUE(float, repeatedShare, 0.3f,                                                                \
          "A hidden line whose box is covered this much by shown text repeats that text.")           \
    VALUE(float, pageShare, 0.5f,                                                                    \
          "A picture of at least this share of the page is its scan when hidden lines lie on it...") \
    VALUE(float, scannedShare, 0.05f, "...a smaller one when they cover this share of it.")          \
    VALUE(float, pieceGap, 3.0f,                                                                     \
          "The next piece of a layer line starts within this many ems of the one before.")           \
    VALUE(int, leastJudgedWords, 10,                                                                 \
          "A layer of at least this many words is judged (fewer tell too little).")                  \
    VALUE(float, leastKnownShare, 0.5f,                                                              \
          "It reads its picture when this share of its words of one spaced script are known "        \
          "words...")                                                                                \
    VALUE(float, leastInkedShare, 0.5f, "...and this share of its words stand on ink.")              \
    VALUE(float, paragraphPitch, 2.0f,                                                               \
          "A paragraph of the page's own: two shown lines at most this many sizes apart...")         \
    VALUE(int, ownParagraphWords, 12, "...with this many words or more together.")

// Figures in a scanned page (ScanFigures).
#define QP_READ_TUNING_SCAN(VALUE)                                                               \
    VALUE(float, cell, 3.0f, "The scan is looked at in cells of this many points...")            \
    VALUE(float, lookDpi, 100.0f, "...decoded at about this resolution (dpi).")                  \
    VALUE(float, paperShare, 0.9f,                                                               \
          "Paper is the brightness most of the scan has: this share of its pixels is darker.")   \
    VALUE(float, inkLevel, 0.78f, "Ink is darker than this share of the paper's brightness...")  \
    VALUE(float, inkShare, 0.08f, "...and a cell is ink when this share of its pixels are.")     \
    VALUE(float, textMargin, 0.3f,                                                               \
          "Around a line's box this many of its ems are its text too (descenders, underlines).") \
    VALUE(float, leastTextInk, 0.3f,                                                             \
          "Printed text inks at least this share of the cells of its line's box...")             \
    VALUE(int, mostGuessWords, 3,                                                                \
          "...and a line of at most this many words inked more thinly is OCR's reading of a "    \
          "drawing.")                                                                            \
    VALUE(int, linkCells, 2, "Ink cells this many cells apart belong to one region.")            \
    VALUE(float, near, 6.0f, "Regions this many points apart are one.")                          \
    VALUE(int, leastRun, 6, "A rule is ink at least this many cells long...")                    \
    VALUE(int, thinCells, 2, "...at most this many cells thick...")                              \
    VALUE(float, thinShare, 0.3f, "...with at most this share of the cells beside it ink.")      \
    VALUE(float, leastSide, 18.0f, "A figure's sides are at least this many points.")            \
    VALUE(int, leastDrawing, 8, "A figure has at least this many ink cells that are no rule...") \
    VALUE(float, drawingShare, 0.03f, "...and at least this share of its ink.")                  \
    VALUE(float, margin, 2.0f, "Points of paper kept around a figure's picture.")                \
    VALUE(float, paperAround, 12.0f, "Points of paper kept around a scan kept whole.")

// The fonts the document names (ReaderFonts).
#define QP_READ_TUNING_FONTS(VALUE)                                                                      \
    VALUE(int, leastMeasured, 20,                                                                        \
          "A face's width is measured over at least this many glyphs (fewer tell too little)...")        \
    VALUE(double, sameWidth, 0.01, "...and within this share of a reader font's it is written as wide.") \
    VALUE(double, mostScale, 2,                                                                          \
          "A face is written at most this many times as wide as its reader font, or as narrow.")         \
    VALUE(double, mostPrivateUse, 0.05,                                                                  \
          "A family's private-use glyphs are a few icons in its text up to this share of its "           \
          "glyphs; more, and they are text the reader fonts cannot set.")

// Text of fonts without a Unicode map, read by OCR (GlyphPictures, TextRecognizer, UnmappedRuns).
#define QP_READ_TUNING_OCR(VALUE)                                                                        \
    VALUE(float, readingDpi, 300, "Glyphs are drawn for OCR at this resolution (dpi).")                  \
    VALUE(float, margin, 4,                                                                              \
          "Points of white around the glyphs (Tesseract finds text better away from the edges).")        \
    VALUE(int, ink, 128, "A pixel darker than this is ink.")                                             \
    VALUE(float, leastScriptConfidence, 2,                                                               \
          "Below this confidence the script detection's answer is a guess.")                             \
    VALUE(int, leastLetters, 3, "A look's letters tell its script when there are at least this many...") \
    VALUE(double, oneScript, 0.9, "...and this share of them are of one script.")

// Each GROUP line gives a type name, a member name, the list macro holding its values, and a
// description that repeats the comment above that list. A new value needs only a VALUE line in its
// list. A new group needs its list macro and a line here. Names repeat across groups: margin is in
// both Scan (2 points of paper) and Ocr (4 points of white), so a value is identified by its group
// as well as its name. Ems scale with the text's size: spaceGap 0.2 at 10-point text makes any gap
// wider than 2 points a word space.
#define QP_READ_TUNING(GROUP)                                                                     \
    GROUP(Lines, lines, QP_READ_TUNING_LINES, "Glyphs joined into lines and words (PageReader).") \
    GROUP(Graphics, graphics, QP_READ_TUNING_GRAPHICS, "Rulings and shapes (PageDevice).")        \
    GROUP(Strikethrough, strikethrough, QP_READ_TUNING_STRIKETHROUGH,                             \
          "Lines through the middle of words: strikethrough (Strikethrough).")                    \
    GROUP(Hidden, hidden, QP_READ_TUNING_HIDDEN, "A page's hidden text layer (HiddenText).")      \
    GROUP(Scan, scan, QP_READ_TUNING_SCAN, "Figures in a scanned page (ScanFigures).")            \
    GROUP(Fonts, fonts, QP_READ_TUNING_FONTS, "The fonts the document names (ReaderFonts).")      \
    GROUP(Ocr, ocr, QP_READ_TUNING_OCR,                                                           \
          "Text of fonts without a Unicode map, read by OCR (GlyphPictures, TextRecognizer, "     \
          "UnmappedRuns).")

// Builds ReadTuning from the group list above, so the type's shape comes from the VALUE lines
// alone. A value added to a list with no other edit still takes part in whatever QP_TUNING_STRUCT
// generates for it.
QP_TUNING_STRUCT(ReadTuning, QP_READ_TUNING)

inline const ReadTuning& readTuning()
{
    // Callers get a const reference, so read code cannot change a value itself. Which values it
    // sees is decided by changeableTuning for the ReadTuning type. Because the function is inline
    // in this header, every file that includes it shares the one definition.
    return changeableTuning<ReadTuning>();
}

} // namespace p2w
