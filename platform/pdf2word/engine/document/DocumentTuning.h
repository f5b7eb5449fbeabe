#pragma once

#include "platform/pdf2word/engine/model/Tuning.h"

namespace p2w {

// The values that decide how the document stage joins the pages into one flowing document and
// draws its figures: each group is one topic, each member says what it decides. Sizes are in
// points, "ems" in the text's size, shares of one. A benchmark run may try other values without
// a rebuild (TuningFile.h); the code reads them through documentTuning().
struct DocumentTuning
{
    // Pages, their margins and where a page is ended on purpose (DocumentBuilder, DocumentColumns).
    struct Pages
    {
        // The document keeps at least this margin from the source (a quarter inch)...
        double leastMargin = 18;
        // ...and at most this (an inch and a quarter).
        double mostMargin = 90;
        // The text area reaches this much below the last line's glyphs.
        double lastLineRoom = 6;
        // A page whose body ends this share of its height above where pages usually end was ended on purpose.
        double shortPage = 0.2;
        // ...as was one with room for the next page's first item and this many lines more.
        double linesToSpare = 3;
        // The size of a line where the item is no paragraph.
        float usualLineSize = 12;
        // Pages whose sides differ by less than this many points are of one size.
        double sameSizePoints = 2;
        // Columns on the next page go on from those before when each edge stands within this.
        float sameColumnEdge = 6;
        // A column ending this many of its last lines above where the columns end was ended short.
        float shortColumnLines = 1.5f;
        // A line repeated in the margins of two pages or more is a running head when set at most
        // this many times the body's size.
        double largestHeadSize = 1.15;
    } pages;

    // Paragraphs, boxes and the space between them (DocumentBuilder, DocumentSpacing).
    struct Paragraphs
    {
        // Lines further apart than this many times their size are not kept so (double spacing is 2.3).
        float mostPitch = 3;
        // A paragraph's edge counts as indented this many ems from its container's.
        float leastIndent = 0.5f;
        // Its right edge counts as narrower only this many ems in (a ragged line ends a word short).
        float narrowerBy = 2.5f;
        // Its lines keep at least this many ems.
        float leastLineEms = 8;
        // Its right edge stands this many ems beyond where its longest line ends: a face a little
        // wider than the page's still sets that line whole, and no word is short enough to join it.
        float edgeSlackEms = 0.3f;
        // A page's last paragraph, in its lower half, this many of its lines below the text above keeps its place.
        float footGapLines = 3;
        // A box stands beside a paragraph level with it for more than this share of the lower one's height.
        float besideShare = 0.5f;
        // A table or picture this many points or fewer in from its container's edge stands at the edge.
        float leastBoxIndent = 3;
        // A line set in its font's own leading is this many times its size high...
        float naturalLeading = 1.15f;
        // ...and its glyphs reach this share of the size below the baseline.
        float descent = 0.22f;
        // Space above a block is kept up to this many points (more is the page's layout).
        float mostSpace = 72;
        // A line ends short on purpose when the next one's first word would have fitted after it
        // with this many ems to spare (a space, and the reader font's width a little off).
        float shortLineEms = 1;
    } paragraphs;

    // Where a cell's text stands between its top and bottom (DocumentSpacing).
    struct Cells
    {
        // A cell whose room above and below its text is less than this many of its lines sets it at the top...
        float leastRoomLines = 1;
        // ...else in the middle where the room above and below differ by at most this share of it...
        float middleShare = 0.25f;
        // ...and at the bottom where the room above is at least this many times the room below.
        float bottomRatio = 3;
        // A table found from the text's alignment keeps its rows' heights where they stand at
        // least this many times their lines' leading apart: more than a cell's usual padding
        // (names set wide).
        float rowsApart = 1.65f;
    } cells;

    // Text under a picture over it, a scan's recognised words (CoveredText).
    struct UnderPicture
    {
        // Pieces whose baselines are at most this share of their size apart stand on one row.
        float sameRow = 0.5f;
        // A row's leading is this many times its size, no more than the rows beside it are apart.
        double rowLeading = 1.2;
        // A word is set at most this many times its piece's size, however wide it stood.
        double largestSize = 2;
        // A row ends this many points before the text area's edge, which a word processor wraps
        // at when its widths round up.
        double edgeRoom = 2;
    } underPicture;

    // Pictures of figures (PictureMaker).
    struct Pictures
    {
        // Drawn figures are drawn at this resolution (dpi), and a stored picture finer than this
        // where the page shows it is drawn at it too...
        float drawingDpi = 300;
        // ...pictures at their own, but at least this.
        float leastDpi = 96;
        // The most pixels one picture may have (about an A4 page at 300 dpi).
        double mostPixels = 9e6;
        // The least width of a stroke in a drawn figure (a hairline would fade to nothing).
        float leastStrokeWidth = 0.5f;
    } pictures;
};

inline const DocumentTuning& documentTuning()
{
    return changeableTuning<DocumentTuning>();
}

} // namespace p2w
