/*
 * Every tuning value of the document stage is listed here once, as VALUE(type, name, default,
 * description) entries inside one list macro per topic. QP_DOCUMENT_TUNING names each list
 * together with its group's type name, the member name callers use and a description.
 * QP_TUNING_STRUCT turns that table into the DocumentTuning type, and documentTuning() hands out
 * its instance. Code reads a value by group and name, as documentTuning().pages.sameSizePoints.
 * With that value at 2, pages 595 and 596.5 points wide count as one size (1.5 < 2), but 595 and
 * 598 do not. A new value needs only a VALUE line in its group's list, and a new topic needs a
 * list and a GROUP line.
 */
#pragma once

#include "platform/pdf2word/engine/model/Tuning.h"

namespace p2w {

// The values that decide how the document stage joins the pages into one flowing document and
// draws its figures, in one table (model/Tuning.h): each group is one topic, each value says what
// it decides. Sizes are in points, "ems" in the text's size, shares of one. A benchmark run may
// try other values without a rebuild (TuningFile.h); the code reads them through documentTuning().

// Pages, their margins and where a page is ended on purpose.
#define QP_DOCUMENT_TUNING_PAGES(VALUE)                                                               \
    VALUE(double, leastMargin, 18,                                                                    \
          "The document keeps at least this margin from the source (a quarter inch)...")              \
    VALUE(double, mostMargin, 90, "...and at most this (an inch and a quarter).")                     \
    VALUE(double, lastLineRoom, 6, "The text area reaches this much below the last line's glyphs.")   \
    VALUE(double, shortPage, 0.2,                                                                     \
          "A page whose body ends this share of its height above where pages usually end was ended "  \
          "on purpose.")                                                                              \
    VALUE(double, linesToSpare, 3,                                                                    \
          "...as was one with room for the next page's first item and this many lines more.")         \
    VALUE(float, usualLineSize, 12, "The size of a line where the item is no paragraph.")             \
    VALUE(double, sameSizePoints, 2,                                                                  \
          "Pages whose sides differ by less than this many points are of one size.")                  \
    VALUE(float, sameColumnEdge, 6,                                                                   \
          "Columns on the next page go on from those before when each edge stands within this.")      \
    VALUE(float, shortColumnLines, 1.5f,                                                              \
          "A column ending this many of its last lines above where the columns end was ended short.") \
    VALUE(double, largestHeadSize, 1.15,                                                              \
          "A line repeated in the margins of two pages or more is a running head when set at most "   \
          "this many times the body's size.")

// Paragraphs, boxes and the space between them.
#define QP_DOCUMENT_TUNING_PARAGRAPHS(VALUE)                                                           \
    VALUE(float, mostPitch, 3,                                                                         \
          "Lines further apart than this many times their size are not kept so (double spacing is "    \
          "2.3).")                                                                                     \
    VALUE(float, leastIndent, 0.5f,                                                                    \
          "A paragraph's edge counts as indented this many ems from its container's.")                 \
    VALUE(float, narrowerBy, 2.5f,                                                                     \
          "Its right edge counts as narrower only this many ems in (a ragged line ends a word "        \
          "short).")                                                                                   \
    VALUE(float, leastLineEms, 8, "Its lines keep at least this many ems.")                            \
    VALUE(float, edgeSlackEms, 0.3f,                                                                   \
          "Its right edge stands this many ems beyond where its longest line ends: a face a little "   \
          "wider than the page's still sets that line whole, and no word is short enough to join "     \
          "it.")                                                                                       \
    VALUE(float, footGapLines, 3,                                                                      \
          "A page's last paragraph, in its lower half, this many of its lines below the text above "   \
          "keeps its place.")                                                                          \
    VALUE(float, besideShare, 0.5f,                                                                    \
          "A box stands beside a paragraph level with it for more than this share of the lower "       \
          "one's height.")                                                                             \
    VALUE(float, leastBoxIndent, 3,                                                                    \
          "A table or picture this many points or fewer in from its container's edge stands at the "   \
          "edge.")                                                                                     \
    VALUE(float, naturalLeading, 1.15f,                                                                \
          "A line set in its font's own leading is this many times its size high...")                  \
    VALUE(float, descent, 0.22f, "...and its glyphs reach this share of the size below the baseline.") \
    VALUE(float, mostSpace, 72,                                                                        \
          "Space above a block is kept up to this many points (more is the page's layout).")           \
    VALUE(float, mostNarrower, 0.08f,                                                                  \
          "A paragraph whose lines a reader's face would set wider than the page did is set narrower " \
          "to fit, by at most this share.")                                                            \
    VALUE(float, shortLineEms, 1,                                                                      \
          "A line ends short on purpose when the next one's first word would have fitted after it "    \
          "with this many ems to spare (a space, and the reader font's width a little off).")

// Where a cell's text stands between its top and bottom (DocumentSpacing).
#define QP_DOCUMENT_TUNING_CELLS(VALUE)                                                             \
    VALUE(float, leastRoomLines, 1,                                                                 \
          "A cell whose room above and below its text is less than this many of its lines sets it " \
          "at the top...")                                                                          \
    VALUE(float, middleShare, 0.25f,                                                                \
          "...else in the middle where the room above and below differ by at most this share of "   \
          "it...")                                                                                  \
    VALUE(float, bottomRatio, 3,                                                                    \
          "...and at the bottom where the room above is at least this many times the room below.")  \
    VALUE(float, rowsApart, 1.65f,                                                                  \
          "A table found from the text's alignment keeps its rows' heights where they stand at "    \
          "least this many times their lines' leading apart: more than a cell's usual padding "     \
          "(names set wide).")

// Text under a picture over it, a scan's recognised words (CoveredText).
#define QP_DOCUMENT_TUNING_UNDER_PICTURE(VALUE)                                                       \
    VALUE(float, sameRow, 0.5f,                                                                       \
          "Pieces whose baselines are at most this share of their size apart stand on one row.")      \
    VALUE(double, rowLeading, 1.2,                                                                    \
          "A row's leading is this many times its size, no more than the rows beside it are apart.")  \
    VALUE(double, largestSize, 2,                                                                     \
          "A word is set at most this many times its piece's size, however wide it stood.")           \
    VALUE(double, edgeRoom, 2,                                                                        \
          "A row ends this many points before the text area's edge, which a word processor wraps at " \
          "when its widths round up.")

// Pictures of figures (PictureMaker).
#define QP_DOCUMENT_TUNING_PICTURES(VALUE)                                                                  \
    VALUE(float, drawingDpi, 300,                                                                           \
          "Drawn figures are drawn at this resolution (dpi), and a stored picture finer than this "         \
          "where the page shows it is drawn at it too...")                                                  \
    VALUE(float, leastDpi, 96, "...pictures at their own, but at least this.")                              \
    VALUE(double, mostPixels, 9e6,                                                                          \
          "The most pixels one picture may have (about an A4 page at 300 dpi).")                            \
    VALUE(float, leastStrokeWidth, 0.5f,                                                                    \
          "The least width of a stroke in a drawn figure (a hairline would fade to nothing).")              \
    VALUE(float, lowestDpi, 72,                                                                             \
          "Where a page's figures want more pixels than it may hold, each is drawn coarser alike, down to " \
          "this resolution (dpi).")                                                                         \
    VALUE(int, photoQuality, 90, "A photo drawn again at a lower resolution is stored as a JPEG of this quality.")

// Each GROUP's second argument is the member the code reaches through documentTuning(), so pages,
// paragraphs and cells here are the names used in documentPages, DocumentParagraphs and
// DocumentSpacing. Renaming one means renaming it at every read. Cells, for instance, feeds
// placeInCell: a 12 point line with 1.15 leading sets its text at the top when the room above and
// below is under 13.8 points. With 10 above and 14 below (room 24), the difference of 4 is within
// a quarter of 24, so the text goes in the middle.
#define QP_DOCUMENT_TUNING(GROUP)                                                              \
    GROUP(Pages, pages, QP_DOCUMENT_TUNING_PAGES,                                              \
          "Pages, their margins and where a page is ended on purpose (DocumentMargins, "       \
          "DocumentPages, DocumentColumns).")                                                  \
    GROUP(Paragraphs, paragraphs, QP_DOCUMENT_TUNING_PARAGRAPHS,                               \
          "Paragraphs, boxes and the space between them (DocumentParagraphs, DocumentFloats, " \
          "DocumentLines, DocumentSpacing).")                                                  \
    GROUP(Cells, cells, QP_DOCUMENT_TUNING_CELLS,                                              \
          "Where a cell's text stands between its top and bottom (DocumentSpacing).")          \
    GROUP(UnderPicture, underPicture, QP_DOCUMENT_TUNING_UNDER_PICTURE,                        \
          "Text under a picture over it, a scan's recognised words (CoveredText).")            \
    GROUP(Pictures, pictures, QP_DOCUMENT_TUNING_PICTURES, "Pictures of figures (PictureMaker).")

// The type comes from the whole table, so each group and value listed above becomes a member with
// its default. A value's type is the first VALUE argument, and mixed float and double members meet
// in the callers' arithmetic. That is why pageStarts and sourceMargins compare them against float
// page measures and double margins. Another worked case from placeInCell: 30 above and 8 below
// (room 38) differ by 22, more than 9.5. Since 30 is at least 3 × 8, the cell's text is set at the
// bottom.
QP_TUNING_STRUCT(DocumentTuning, QP_DOCUMENT_TUNING)

inline const DocumentTuning& documentTuning()
{
    // Every reader goes through this const reference at each use rather than keeping its own copy
    // of a value. As an example, sourceMargins clamps each margin to leastMargin and mostMargin. A
    // body starting 10 points from the left edge gives a margin of 18, and one starting 120 in
    // gives 90. In pageStarts, on a 792 point page, shortPage 0.2 means the page's free room must
    // exceed the quarter mark of its size's sorted free rooms by 158.4 points to count as ended on
    // purpose.
    return changeableTuning<DocumentTuning>();
}

} // namespace p2w
