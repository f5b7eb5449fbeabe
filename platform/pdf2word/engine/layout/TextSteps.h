#pragma once

// The layout's steps on the text: drawn marks that become part of it (highlights, check boxes),
// rows of centred blocks, footnotes, the reading order, paragraphs and columns.

#include "platform/pdf2word/engine/layout/PageLayout.h"

namespace p2w {

// Fills drawn behind a few words of a line (highlights) become those glyphs' background; their
// shapes are taken out.
void markHighlights(QVector<Shape>& shapes, QVector<TextLine>& lines);
// Check boxes drawn as small squares become the characters ☐ and ☒ in the line beside them (or
// a line of their own); their shapes are taken out.
void markCheckBoxes(QVector<Shape>& shapes, QVector<TextLine>& lines);
// Rows of side-by-side centred blocks that stand apart from columns of text and tables; their
// lines are taken out.
QVector<FoundBlockRow> findBlockRows(QVector<TextLine>& lines, const QVector<fz_rect>& obstacles);
// The lines under a footnote rule: a short stroke in the lower half of the page with only smaller
// text below it. They are taken out of lines.
QVector<TextLine> takeFootnotes(QVector<TextLine>& lines, const QVector<Rule>& rules, fz_rect mediabox);
// The lines in reading order; obstacles (figures, tables, panels, block rows) take part as boxes that no column
// reading may jump across. Returns indexes: lines first (0..lines-1), then obstacles.
QVector<int> readingOrder(const QVector<fz_rect>& lineBoxes, const QVector<fz_rect>& obstacles,
                          const fz_cookie* cookie = nullptr);
// Lines that follow one another down one column: the next is one line's pitch lower, overlaps it
// and is set in a like size.
bool continuesBlock(const TextLine& previous, const TextLine& line);
// Paragraphs of the lines of one text block (a column's run of lines, or a table cell). A block
// of one line is aligned within area (the page's text, or the cell).
QVector<LaidParagraph> splitParagraphs(const QVector<TextLine>& lines, fz_rect column, fz_rect area);
// The same for a block that stands in a box its lines wrap in (a ruled cell, a panel's inside):
// where a line ends short of the box's edge with room for the next line's first word, the line
// was broken by hand, and the text after it is a paragraph of its own.
QVector<LaidParagraph> splitParagraphsInBox(const QVector<TextLine>& lines, fz_rect column, fz_rect area, fz_rect box);
// The columns the page's body items (in reading order) stand in: marks each item in them; boxes
// (tables, panels, figures) that stand beside one column of running text float instead. A page
// number under the columns stands in none.
void findColumns(PageLayout& page);
// Whether the item is a line turned on its side beside all the page's other items (a stamp along
// the margin), which stands in no column; a turned head over a table's column stands among them.
bool turnedInMargin(const PageLayout& page, const PageItem& item);

} // namespace p2w
