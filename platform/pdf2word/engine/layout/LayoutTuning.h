/*
 * Holds every threshold the layout stage uses to lay a page out, as X-macro lists. There is one
 * list macro per topic, and each row is VALUE(type, name, default, description). QP_LAYOUT_TUNING
 * gathers the lists as GROUP(type name, member name, list macro, description). QP_TUNING_STRUCT
 * turns that whole list into the LayoutTuning type. Layout code reads the result through
 * layoutTuning(). A value is changed by editing its default here, or for a benchmark run through a
 * tuning file.
 */
#pragma once

#include "platform/pdf2word/engine/model/Tuning.h"

namespace p2w {

// The values that decide how the layout stage lays a page out, in one table (model/Tuning.h):
// each group is one topic, each value says what it decides. Sizes are in points, "ems" in the
// text's size, shares of one. Lines are joined into pieces by the read stage's values
// (read.lines). A benchmark run may try other values without a rebuild (TuningFile.h); the code
// reads them through layoutTuning().

// Lines, rows and edges, as several steps see them.
#define QP_LAYOUT_TUNING_LINES(VALUE)                                                                   \
    VALUE(float, sameRow, 0.3f, "Pieces of one row have baselines within this share of their size.")    \
    VALUE(float, leastDrop, 0.3f,                                                                       \
          "The next line of a block lies more than this share of the smaller size lower (not a "        \
          "piece of the same line).")                                                                   \
    VALUE(float, proseWords, 5.0f, "Running text holds this many words a line on average.")             \
    VALUE(float, wrapPitch, 1.6f, "A table cell's wrapped line follows within this many of its ems...") \
    VALUE(float, wrapShare, 0.85f,                                                                      \
          "...and closer than this share of the table's usual pitch between rows.")                     \
    VALUE(float, sameEdge, 2.0f, "Edges this many points apart are one (gutters and shaded cells).")    \
    VALUE(float, backgroundShare, 0.8f, "A shape covering this share of the page is its background.")

// Check boxes drawn as squares (CheckBoxes).
#define QP_LAYOUT_TUNING_CHECK_BOXES(VALUE)                                                           \
    VALUE(float, smallestBox, 4.0f, "A check box is a square at least this many points...")           \
    VALUE(float, largestBox, 16.0f, "...and at most this many points...")                             \
    VALUE(float, square, 0.25f, "...its sides within this share of each other.")                      \
    VALUE(float, onLine, 0.3f,                                                                        \
          "It stands on a line when its middle lies within the line's height widened by this share.") \
    VALUE(float, labelGap, 4.0f, "Its label stands at most this many ems away.")                      \
    VALUE(float, swatchShare, 0.5f,                                                                   \
          "A fill under a square outline covering this share of it makes it a swatch.")               \
    VALUE(float, joinGap, 0.9f,                                                                       \
          "Pieces of a line parted by a check box closer than this many ems are one line.")

// Fills behind words (Highlights).
#define QP_LAYOUT_TUNING_HIGHLIGHTS(VALUE)                                                             \
    VALUE(float, leastHeight, 0.8f, "A highlight is at least this share of its line's size high...")   \
    VALUE(float, mostHeight, 1.7f, "...and at most this share.")                                       \
    VALUE(float, mostReach, 0.6f,                                                                      \
          "It reaches at most this many ems past the first and last glyph it covers...")               \
    VALUE(float, mostWordGap, 1.5f, "...and the words it covers are less than this many ems apart...") \
    VALUE(float, sameBaseline, 0.25f, "...on one baseline: within this share of the first's size.")

// Pictures in a line of text (InlineFigures).
#define QP_LAYOUT_TUNING_INLINE_FIGURES(VALUE)                                                        \
    VALUE(float, mostHeight, 2.5f,                                                                    \
          "A picture in a line is at most this many times the line's size high...")                   \
    VALUE(float, leastOverlap, 0.5f, "...with this share of its height or more within the line's...") \
    VALUE(float, baselineReach, 0.5f,                                                                 \
          "...or its foot within this share of the line's size of its baseline or foot...")           \
    VALUE(float, mostGap, 2.0f, "...and no further than this many ems from the line's glyphs.")       \
    VALUE(float, spaced, 0.1f,                                                                        \
          "A space goes beside it where the next glyph stands further than this share of an em.")     \
    VALUE(float, joinGap, 2.0f,                                                                       \
          "Pieces this many ems apart or less, one ending or starting with a picture, are one line.")

// Ruled tables (TableFinder).
#define QP_LAYOUT_TUNING_RULED_TABLES(VALUE)                                                           \
    VALUE(float, snap, 2.0f, "Rulings this many points apart are one.")                                \
    VALUE(float, reach, 3.0f, "A ruling reaches a crossing this many points away.")                    \
    VALUE(float, shortest, 4.0f, "Shorter strokes are dots or ticks, no rulings.")                     \
    VALUE(float, doubleBorder, 4.0f, "Edges closer than this are the two strokes of a double border.") \
    VALUE(float, thickestBorder, 4.5f,                                                                 \
          "A border drawn as a filled bar is at most this many points thick.")                         \
    VALUE(float, widestConnector, 1.5f,                                                                \
          "A diagram's connector touching a grid (an arrow's shaft or head) is at most this many of "  \
          "the page's text sizes across; a seal stamped over a table's edge is larger.")               \
    VALUE(float, largestSymbol, 4.0f,                                                                  \
          "A stroked mark drawn on a table (a tick, a circle around an entry) is at most this many "   \
          "of the page's text sizes across; a chart's curves run across much of its grid.")            \
    VALUE(float, leastHoldingShare, 1.0f / 3,                                                          \
          "A chart's grid holds text in fewer than this share of its cells.")                          \
    VALUE(int, leastColumnEdges, 3, "A ruled table has at least this many column edges (two columns).")

// Tables of shaded cells (ShadedTables).
#define QP_LAYOUT_TUNING_SHADED_TABLES(VALUE)                                                        \
    VALUE(float, gap, 4.5f, "Fills this many points apart are neighbouring cells.")                  \
    VALUE(float, sideShare, 0.8f,                                                                    \
          "Neighbours overlap along their shared side by at least this share of the shorter one.")   \
    VALUE(float, bandGap, 1.6f,                                                                      \
          "Banded rows: an unfilled row between two fills at most this many times the taller's "     \
          "height.")                                                                                 \
    VALUE(int, leastFills, 3, "A table of shaded cells has at least this many fills...")             \
    VALUE(int, leastRows, 2, "...and at least this many rows holding text in two or more cells.")    \
    VALUE(int, lightest, 0xF6,                                                                       \
          "A fill lighter than this in every channel is white on white: no shading.")                \
    VALUE(float, besideShare, 0.5f,                                                                  \
          "Text beside shaded cells belongs to their table when more than this share of its lines "  \
          "stand on their rows, and of their rows have such text beside them.")                      \
    VALUE(float, mostOverhang, 1.0f,                                                                 \
          "A line reaching this many ems out of the fills is text the fills lie behind.")            \
    VALUE(float, leastTextShare, 0.5f, "At least this share of the fills hold text...")              \
    VALUE(int, leastColumnEdges, 3, "...and the grid has at least this many column edges...")        \
    VALUE(int, leastRowEdges, 3, "...and this many row edges (two columns and two rows).")           \
    VALUE(float, leastNumberShare, 0.5f,                                                             \
          "Fewer fills than a table has tint a column of numbers when more than this share of the "  \
          "lines they hold are numbers.")                                                            \
    VALUE(float, edgeSlack, 1.0f,                                                                    \
          "Points text may reach past the fills' edge and still stand beside or above them, a word " \
          "past a column's edge and not cross it; the region taking text in grows this far around "  \
          "it.")                                                                                     \
    VALUE(float, rowShare, 0.5f,                                                                     \
          "A fill lies in a row of the grid, and a line reaches into the fills from outside, over "  \
          "more than this share of its height.")                                                     \
    VALUE(float, cellShare, 0.5f,                                                                    \
          "A cell's shading is the fill that covers most of it, at least this share...")             \
    VALUE(float, sameCover, 0.5f,                                                                    \
          "...fills covering it within this many square points alike: the smaller shades it.")

// Tables of text without rulings (TextTables).
#define QP_LAYOUT_TUNING_TEXT_TABLES(VALUE)                                                     \
    VALUE(float, mostRowGap, 3.2f, "Rows of one table are at most this many ems apart.")        \
    VALUE(int, leastRows, 3, "A table has at least this many rows of two or more pieces.")      \
    VALUE(int, mostLabelWords, 6,                                                               \
          "A row of one short piece (a section's label) may sit in a table: at most this many " \
          "words.")

// Gutters between the columns of text (TextGutters).
#define QP_LAYOUT_TUNING_GUTTERS(VALUE)                                                            \
    VALUE(float, leastGutterEms, 0.6f, "A gutter is at least this many ems wide.")                 \
    VALUE(float, cellPadding, 0.25f, "A cell's text stands this many ems from its edge.")          \
    VALUE(float, sampleStep, 0.5f, "Gutters are sought every this many points.")                   \
    VALUE(int, rowsPerIntruder, 10, "One row in this many may reach into a gutter with its text.") \
    VALUE(int, leastRows, 2,                                                                       \
          "A gutter parts columns where at least this many rows have text on both sides of it.")

// Text laid into the cells of a table (TextInCells).
#define QP_LAYOUT_TUNING_TEXT_IN_CELLS(VALUE)                                                         \
    VALUE(float, leastShare, 0.5f,                                                                    \
          "A line parted by a new edge takes at least this many ems of a part to be in it.")          \
    VALUE(float, lineShare, 0.5f, "...or this share of its width, where it has any of it.")           \
    VALUE(float, space, 0.25f, "A space between words is about this many ems wide.")                  \
    VALUE(float, headsGap, 2.0f,                                                                      \
          "A line's word gap that a new edge passes through parts it (two columns' heads set close) " \
          "when it is this many times as wide as a space and as any other gap between its words.")    \
    VALUE(float, entryCellShare, 0.5f,                                                                \
          "A grid row's entries of text in two cells or more are rows of their own when each holds "  \
          "text in at least this share of the cells that hold text.")

// Running text as the table finders see it (RunningText).
#define QP_LAYOUT_TUNING_RUNNING_TEXT(VALUE)                                                      \
    VALUE(float, leastPitch, 0.8f,                                                                \
          "A paragraph's next line has its baseline at least this many ems lower...")             \
    VALUE(float, mostPitch, 1.8f, "...and at most this many...")                                  \
    VALUE(float, sameSize, 0.15f, "...in a size within this share of the line's.")                \
    VALUE(float, sameEdge, 1.5f, "Edges of one column stand within this many points.")            \
    VALUE(float, mostIndent, 3.0f, "A first line's indent is at most this many ems.")             \
    VALUE(float, widestWordGap, 3.0f, "A word gap of a justified line is at most this many ems.") \
    VALUE(int, leastLines, 3, "Running text has paragraphs of at least this many lines.")         \
    VALUE(float, sameBaseline, 0.25f,                                                             \
          "Pieces of one line have baselines within this share of the line's size.")

// Panels: boxes and sidebars around text (Panels).
#define QP_LAYOUT_TUNING_PANELS(VALUE)                                                                \
    VALUE(float, leastPanelEms, 2.0f, "A panel is at least this many ems of its text wide.")          \
    VALUE(int, leastDrawnShapes, 2, "This many drawn shapes inside a box make it a drawing's frame.") \
    VALUE(float, sidePanelShare, 0.5f,                                                                \
          "A panel at most this share of the page wide stands beside the text.")                      \
    VALUE(float, leastFrame, 12.0f,                                                                   \
          "A hairline frame around text is at least this many points wide and high.")                 \
    VALUE(float, bandJoint, 1.0f, "Bands of one box meet within this many points.")                   \
    VALUE(float, frameShare, 0.9f,                                                                    \
          "A hairline frames a panel when it is at least this share of the panel's width and "        \
          "height; hairlines drawn apart close a frame when they cover this share of each of its "    \
          "edges...")                                                                                 \
    VALUE(float, frameJoint, 1.5f, "...and meet within this many points.")

// Figures of drawn shapes and pictures, and their labels (FigureFinder).
#define QP_LAYOUT_TUNING_FIGURES(VALUE)                                                                  \
    VALUE(float, near, 6.0f, "Shapes this many points apart belong to one figure.")                      \
    VALUE(float, smallestDrawing, 8.0f, "The smallest figure of drawn shapes (points).")                 \
    VALUE(float, smallestPicture, 4.0f, "The smallest figure of a picture (points).")                    \
    VALUE(float, tileCover, 0.8f,                                                                        \
          "Smaller pictures that together cover this share of a box at least a picture's size are one "  \
          "picture drawn in tiles.")                                                                     \
    VALUE(float, mostlyText, 0.3f,                                                                       \
          "A region whose lines cover more than this share of it holds text, not labels.")               \
    VALUE(float, labelReach, 0.6f,                                                                       \
          "A label stands within this many of its ems of the drawing's edge...")                         \
    VALUE(float, turnedLabelReach, 2.5f, "...a turned one (an axis title) within this many.")            \
    VALUE(int, mostInnerLabelWords, 6, "A label inside a drawing has at most this many words...")        \
    VALUE(int, mostTitleWords, 12, "...or this many standing alone (a chart's title).")                  \
    VALUE(int, mostLabelsWords, 100, "A drawing's labels together have at most this many words.")        \
    VALUE(int, mostLabelWords, 4, "A label beside a drawing has at most this many words...")             \
    VALUE(float, labelWidthShare, 0.5f, "...and is at most this share of the drawing's width.")          \
    VALUE(float, neighbourLeastDrop, 0.5f,                                                               \
          "A paragraph's neighbour line has its baseline at least this many ems away...")                \
    VALUE(float, neighbourMostDrop, 1.6f, "...at most this many...")                                     \
    VALUE(float, neighbourSizes, 0.2f, "...and its size within this share of the line's.")               \
    VALUE(int, leastStrokes, 4,                                                                          \
          "A drawing of fewer thin strokes than this is a frame or rules, no figure.")                   \
    VALUE(float, backdropShare, 0.05f,                                                                   \
          "In a region that holds text, a drawing of this share of the page lies behind it.")            \
    VALUE(float, stripWidth, 0.9f,                                                                       \
          "A strip of a background picture is at least this share of the page wide.")                    \
    VALUE(float, tableShare, 0.5f,                                                                       \
          "A drawing of rules with this share of its lines in a table is the table.")                    \
    VALUE(float, bandShare, 0.9f, "A band behind a table's row reaches across this share of its width.") \
    VALUE(float, gridSameEnd, 1.5f,                                                                      \
          "A chart's lone grid line is as long as the others within this many points...")                \
    VALUE(float, gridThinLine, 8, "...at most this high (a stroke's box, grown by its width)...")        \
    VALUE(float, gridPitchReach, 1.2f, "...and at most this many pitches from the nearest.")

// Lines of text joined into blocks, and blocks side by side (BlockRows).
#define QP_LAYOUT_TUNING_BLOCK_ROWS(VALUE)                                                             \
    VALUE(float, mostDrop, 1.8f,                                                                       \
          "The next line of a block lies less than this many of the larger sizes lower...")            \
    VALUE(float, likeSizes, 0.75f, "...in sizes at least this share of one another.")                  \
    VALUE(float, axisPoints, 1.5f, "A line is centred on its block's axis within this many points...") \
    VALUE(float, axisShare, 0.2f, "...or this share of its size, whichever is more.")                  \
    VALUE(float, flushPoints, 0.5f, "Edges closer than this many points are flush.")                   \
    VALUE(int, mostBlockLines, 8, "A centred block has at most this many lines.")                      \
    VALUE(float, rowBaseline, 0.5f,                                                                    \
          "The first baselines of a row's blocks lie within this share of their size.")                \
    VALUE(float, aboveGap, 4.0f,                                                                       \
          "What stands less than this many sizes above a block spans the row's middle (a title).")     \
    VALUE(float, belowGap, 2.0f,                                                                       \
          "A line less than this many sizes under every block: the row is the head of a table.")

// Columns of the page (PageColumns).
#define QP_LAYOUT_TUNING_COLUMNS(VALUE)                                                      \
    VALUE(float, slack, 2,                                                                   \
          "Points a box may reach past the edge it keeps to (a justified line's overhang).") \
    VALUE(float, leastGutterPoints, 4, "Columns are at least this many points apart.")       \
    VALUE(int, leastLines, 3,                                                                \
          "Text in columns holds at least this many lines (or a table, picture or box).")    \
    VALUE(float, leastTextColumnWidth, 72,                                                   \
          "A column narrower than this many points holds no running text.")

// Reading order (ReadingOrder).
#define QP_LAYOUT_TUNING_READING_ORDER(VALUE)                                                   \
    VALUE(float, turned, 3.0f, "A line this many times as high as wide is turned on its side.") \
    VALUE(float, floatGap, 4.5f,                                                                \
          "Text runs on under a floating obstacle at most this many line heights below it.")

// Paragraphs, headings, lists and footnotes (PageLayout).
#define QP_LAYOUT_TUNING_PARAGRAPHS(VALUE)                                                               \
    VALUE(float, marginShare, 0.12f,                                                                     \
          "The top and bottom share of the page where running heads and page numbers stand.")            \
    VALUE(float, footNumberGap, 1.0f,                                                                    \
          "A page number alone under the rest of its page, at least this many of its heights apart "     \
          "from it...")                                                                                  \
    VALUE(float, footNumberShare, 0.25f,                                                                 \
          "...and in this share of the page at its foot, stands in no column (PageColumns).")            \
    VALUE(float, mostDrop, 2.6f,                                                                         \
          "The next line of a block lies less than this many of the larger sizes lower...")              \
    VALUE(float, likeSizes, 0.6f, "...in sizes at least this share of one another.")                     \
    VALUE(float, sizeChange, 0.15f, "Sizes further apart than this share part a heading from its text.") \
    VALUE(float, widerPitch, 1.3f,                                                                       \
          "A pitch this many times the block's usual one is the space between two paragraphs.")          \
    VALUE(float, usualLeading, 1.2f,                                                                     \
          "A block of too few lines to show its pitch is taken to have one of this many times its "      \
          "size.")                                                                                       \
    VALUE(float, headingRoom, 0.25f,                                                                     \
          "A heading without a full stop over its text leaves at least this share of the column "        \
          "free.")                                                                                       \
    VALUE(float, brokenRoom, 1.0f,                                                                       \
          "In a box its lines wrap in (a cell, a panel), a line that ends short of its edge with "       \
          "room for the next line's first word and this many ems more was broken by hand.")              \
    VALUE(float, stretchedGap, 0.08f,                                                                    \
          "Justified lines have word gaps wider or narrower than their font's by more than this "        \
          "many ems.")                                                                                   \
    VALUE(float, sameEnd, 1.0f, "Lines that end within this many points of one another end together.")   \
    VALUE(float, leastIndent, 0.8f, "A first-line indent is more than this many ems...")                 \
    VALUE(float, mostIndent, 8.0f, "...and less than this many (wider is a different column)...")        \
    VALUE(float, flushIndent, 0.5f,                                                                      \
          "...and the lines around it start within this many ems of the column's edge.")                 \
    VALUE(int, leastListLines, 3, "A list without bullets has at least this many lines in one size...")  \
    VALUE(float, evenPitch, 1.1f, "...evenly spaced: pitches within this share of one another.")         \
    VALUE(float, sameEdgeEms, 0.5f,                                                                      \
          "Lines alone one under the other start (or end) together within this many ems.")               \
    VALUE(float, shortestNoteRule, 30.0f, "A footnote rule is at least this many points long...")        \
    VALUE(float, noteRuleShare, 0.45f, "...at most this share of the page's width...")                   \
    VALUE(int, linesAboveNotes, 3, "...with at least this many lines above it...")                       \
    VALUE(float, noteSize, 0.95f, "...and notes set smaller than this share of the body's size.")

// Each GROUP row pairs a capitalised type name with a member name, the list macro that supplies
// its VALUE rows, and a description that repeats the comment above that list. The same value name
// can occur in several groups: mostHeight, joinGap, leastRows, leastColumnEdges, sameEdge,
// mostDrop and likeSizes all do. So a value is known only with its group: checkBoxes.joinGap is
// 0.9 ems, while inlineFigures.joinGap is 2.0. To add a topic, define a new list macro and add a
// GROUP row here. Every row but the last must end with a backslash, or the macro stops early and
// the rows after it become stray code.
#define QP_LAYOUT_TUNING(GROUP)                                                                        \
    GROUP(Lines, lines, QP_LAYOUT_TUNING_LINES, "Lines, rows and edges, as several steps see them.")   \
    GROUP(CheckBoxes, checkBoxes, QP_LAYOUT_TUNING_CHECK_BOXES,                                        \
          "Check boxes drawn as squares (CheckBoxes).")                                                \
    GROUP(Highlights, highlights, QP_LAYOUT_TUNING_HIGHLIGHTS, "Fills behind words (Highlights).")     \
    GROUP(InlineFigures, inlineFigures, QP_LAYOUT_TUNING_INLINE_FIGURES,                               \
          "Pictures in a line of text (InlineFigures).")                                               \
    GROUP(RuledTables, ruledTables, QP_LAYOUT_TUNING_RULED_TABLES, "Ruled tables (TableFinder).")      \
    GROUP(ShadedTables, shadedTables, QP_LAYOUT_TUNING_SHADED_TABLES,                                  \
          "Tables of shaded cells (ShadedTables).")                                                    \
    GROUP(TextTables, textTables, QP_LAYOUT_TUNING_TEXT_TABLES,                                        \
          "Tables of text without rulings (TextTables).")                                              \
    GROUP(Gutters, gutters, QP_LAYOUT_TUNING_GUTTERS,                                                  \
          "Gutters between the columns of text (TextGutters).")                                        \
    GROUP(TextInCells, textInCells, QP_LAYOUT_TUNING_TEXT_IN_CELLS,                                    \
          "Text laid into the cells of a table (TextInCells).")                                        \
    GROUP(RunningText, runningText, QP_LAYOUT_TUNING_RUNNING_TEXT,                                     \
          "Running text as the table finders see it (RunningText).")                                   \
    GROUP(Panels, panels, QP_LAYOUT_TUNING_PANELS, "Panels: boxes and sidebars around text (Panels).") \
    GROUP(Figures, figures, QP_LAYOUT_TUNING_FIGURES,                                                  \
          "Figures of drawn shapes and pictures, and their labels (FigureFinder).")                    \
    GROUP(BlockRows, blockRows, QP_LAYOUT_TUNING_BLOCK_ROWS,                                           \
          "Lines of text joined into blocks, and blocks side by side (BlockRows).")                    \
    GROUP(Columns, columns, QP_LAYOUT_TUNING_COLUMNS, "Columns of the page (PageColumns).")            \
    GROUP(ReadingOrder, readingOrder, QP_LAYOUT_TUNING_READING_ORDER, "Reading order (ReadingOrder).") \
    GROUP(Paragraphs, paragraphs, QP_LAYOUT_TUNING_PARAGRAPHS,                                         \
          "Paragraphs, headings, lists and footnotes (PageLayout).")

// This expands every group and value above into LayoutTuning, so a new VALUE row in any list
// reaches the type with no other edit. Descriptions split over several lines are adjacent string
// literals that the compiler joins into one. A comma may stand inside a quoted description, but
// not inside a default outside parentheses: 1.0f / 3 passes as one argument, while an
// unparenthesised comma would split it. Rows whose description ends in "..." read together with
// the rows that follow. For example, text tables wrap a cell line when it is within 1.6 of its ems
// and also below 0.85 of the usual row pitch. At size 10 with a row pitch of 20, the line must be
// under 16 points and under 17 points lower.
QP_TUNING_STRUCT(LayoutTuning, QP_LAYOUT_TUNING)

inline const LayoutTuning& layoutTuning()
{
    // Returns a const reference, so layout steps can read the values but cannot change them
    // through this call. Because the function is inline in a header, every file that includes this
    // one may define it without breaking the one-definition rule.
    return changeableTuning<LayoutTuning>();
}

} // namespace p2w
