#pragma once

// The layout's steps that find tables: drawn with rulings, drawn as shaded cells, or shown only by
// the text's alignment. Each takes what it finds out of the lines and shapes it is given.

#include "platform/pdf2word/engine/layout/PageLayout.h"

namespace p2w {

QVector<FoundTable> findTables(const PageGraphics& graphics, QVector<TextLine>& lines);
// Moves the text inside a table's grid into its cells (glyph by glyph: a line across the table's
// edge leaves the rest of it outside).
void fillTableCells(FoundTable& table, QVector<TextLine>& lines);
// Splits a ruled table's cells where their text shows columns and rows that no ruling draws.
void splitCellsByText(FoundTable& table);
// The shading of ruled tables' cells from the fills inside them; those fills are taken out.
void shadeRuledCells(QVector<FoundTable>& tables, QVector<Shape>& shapes, fz_rect mediabox);
// Tables drawn as shaded cells without rulings: their fills are taken out, their text goes to
// their cells.
QVector<FoundTable> findShadedTables(QVector<Shape>& shapes, QVector<TextLine>& lines, fz_rect mediabox);
// Tables without rulings: runs of rows whose pieces of text line up in columns (labels and
// figures of a financial statement, an infobox's labels and values). Their lines are taken out.
QVector<FoundTable> findTextTables(QVector<TextLine>& lines);
// Rules across the rows of tables found from the text's alignment become their cells' top and
// bottom borders; those rules are taken out.
void ruleTextTables(QVector<FoundTable>& tables, QVector<Rule>& rules);

} // namespace p2w
