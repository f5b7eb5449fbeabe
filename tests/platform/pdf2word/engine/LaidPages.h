#pragma once

// What the layout stage's tests read from a laid-out page: a paragraph's or a cell's text, a
// cell's shading, the page's items in reading order.

#include "platform/pdf2word/engine/layout/PageLayout.h"

#include <QString>
#include <QStringList>

namespace LaidPages {

// The paragraph's lines, joined by spaces.
QString paragraphText(const p2w::LaidParagraph& paragraph);
// The page's paragraphs, figures and tables in reading order as text ("[figure]", "[table]").
QStringList itemsOf(const p2w::PageLayout& page);
// The text of the table's cell at row and column, "<none>" where no cell starts there.
QString cellText(const p2w::FoundTable& table, int row, int column);
// The shading of the cell at row and column: 0xRRGGBB, -1 for none, -2 where no cell starts there.
int cellShading(const p2w::FoundTable& table, int row, int column);

} // namespace LaidPages
