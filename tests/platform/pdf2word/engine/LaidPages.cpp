/*
 * Turns a laid-out page back into plain strings and numbers that tests can compare. A paragraph's
 * text is its lines' texts joined by spaces, and that text is used both for page items and for
 * table cells. Cells are found by scanning the table's cell list for a matching row and column.
 */
#include "tests/platform/pdf2word/engine/LaidPages.h"

namespace LaidPages {

QString paragraphText(const p2w::LaidParagraph& paragraph)
{
    QStringList parts;
    for (const p2w::TextLine& l : paragraph.lines)
        parts << l.text();
    return parts.join(QLatin1Char(' '));
}

QStringList itemsOf(const p2w::PageLayout& page)
{
    QStringList result;
    for (const p2w::PageItem& item : page.items) {
        // Only paragraph items use item.index. Any other kind reads "[table]" unless it is a
        // Figure.
        if (item.kind == p2w::PageItem::Paragraph)
            result << paragraphText(page.paragraphs[item.index]);
        else
            result << (item.kind == p2w::PageItem::Figure ? QStringLiteral("[figure]") : QStringLiteral("[table]"));
    }
    return result;
}

QString cellText(const p2w::FoundTable& table, int row, int column)
{
    for (const p2w::FoundTable::Cell& cell : table.cells) {
        if (cell.row == row && cell.column == column) {
            QStringList parts;
            // A cell holding several paragraphs reads as one string, its paragraphs joined by
            // single spaces just as lines are.
            for (const p2w::LaidParagraph& paragraph : cell.paragraphs)
                parts << paragraphText(paragraph);
            return parts.join(QLatin1Char(' '));
        }
    }
    return QStringLiteral("<none>");
}

int cellShading(const p2w::FoundTable& table, int row, int column)
{
    for (const p2w::FoundTable::Cell& cell : table.cells) {
        if (cell.row == row && cell.column == column)
            return cell.shading;
    }
    return -2;
}

} // namespace LaidPages
