/*
 * Turns a FlowDocument into one self-contained HTML page, or into plain text. writeHtml writes a
 * fixed head with a small style sheet. blocksHtml then walks the blocks: pictures and tables get
 * their placement from floatStyle, and paragraphs go to paragraphHtml, which picks a heading level
 * and renders each run through runHtml. Table cells hold blocks of their own, so tableHtml calls
 * back into blocksHtml, which is why it and imageHtml are declared ahead of use. writeText
 * flattens the same blocks through blocksText; both writers truncate the file, write UTF-8 and
 * report the file's error string on failure.
 */
#include "platform/pdf2word/engine/write/Outputs.h"

#include <QFile>

namespace p2w {

namespace {

// An element's style attribute of the properties, " style=\"a;b\""; empty for none.
QString styleAttribute(const QStringList& properties)
{
    return properties.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(properties.join(QLatin1Char(';')));
}

// True when every run with visible text is bold; whitespace-only runs are ignored, and a block
// with no runs counts as all bold.
bool allBold(const FlowBlock& block)
{
    for (const FlowRun& run : block.runs) {
        if (!run.bold && !run.text.trimmed().isEmpty())
            return false;
    }
    return true;
}

// h1 and h2 for text clearly larger than the body text, h3 for a short all-bold line; 0 for a
// paragraph.
int headingLevel(const FlowBlock& block, double bodySize)
{
    // Without a known body size, every block stays a paragraph.
    if (bodySize <= 0)
        return 0;
    const double size = mainSize(block.runs);
    // The size comes from mainSize(block.runs). With a 10pt body: 16pt or more gives h1, 12.5pt up
    // to 16pt gives h2, and a bold line of at most 120 characters at 10pt or more gives h3.
    if (size >= bodySize * 1.6)
        return 1;
    if (size >= bodySize * 1.25)
        return 2;
    // The size test keeps small bold captions as paragraphs.
    if (allBold(block) && block.text().size() <= 120 && size >= bodySize)
        return 3;
    return 0;
}

// Left, and any value not listed, gives an empty string, so paragraphHtml writes no text-align and
// the browser's default applies.
QString cssAlign(Align align)
{
    switch (align) {
    case Align::Justify:
        return QStringLiteral("justify");
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    return QString();
}

QString imageHtml(const FlowImage& image, const QString& placement, bool alone);

// Inside a heading the size and bold are left out, since the heading tag already sets them.
QString runHtml(const FlowDocument& document, const FlowRun& run, bool inHeading)
{
    // A picture in the line, inside its paragraph.
    if (run.image >= 0)
        return imageHtml(document.images[run.image], QString(), false);
    QStringList style;
    if (!run.font.isEmpty())
        style << QStringLiteral("font-family:'%1'").arg(QString(run.font).remove(QLatin1Char('\'')).toHtmlEscaped());
    if (!inHeading && run.size > 0)
        style << QStringLiteral("font-size:%1pt").arg(qRound(run.size * 2) / 2.0);
    if (run.bold && !inHeading)
        style << QStringLiteral("font-weight:bold");
    if (run.italic)
        style << QStringLiteral("font-style:italic");
    // A colour of 0 writes nothing and leaves the inherited colour; shading and strikeColor use a
    // negative value for none.
    if (run.color != 0)
        style << QStringLiteral("color:#") + hexColor(run.color);
    if (run.shading >= 0)
        style << QStringLiteral("background-color:#") + hexColor(run.shading);
    QStringList lines;
    if (run.underline != Underline::None)
        lines << QStringLiteral("underline");
    if (run.strikeColor >= 0)
        lines << QStringLiteral("line-through");
    if (!lines.isEmpty()) {
        // CSS draws both lines in one colour.
        const int lineColor = run.underline != Underline::None ? run.underlineColor : run.strikeColor;
        style << QStringLiteral("text-decoration:") + lines.join(QLatin1Char(' '))
                     + (run.underline == Underline::Wavy ? QStringLiteral(" wavy") : QString())
                     + (lineColor >= 0 ? QStringLiteral(" #") + hexColor(lineColor) : QString());
    }
    // Newlines become <br/> only after escaping, so the tag is not escaped itself.
    QString text = xmlSafe(run.text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    if (!style.isEmpty())
        text = QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(QLatin1Char(';')), text);
    // The sup or sub wraps the styled span; a positive shift raises the text.
    if (run.shift != 0)
        text = (run.shift > 0 ? QStringLiteral("<sup>%1</sup>") : QStringLiteral("<sub>%1</sub>")).arg(text);
    return text;
}

QString paragraphHtml(const FlowDocument& document, const FlowBlock& block, double bodySize)
{
    // The level also tells runHtml to drop size and bold for every run in a heading.
    const int level = headingLevel(block, bodySize);
    const QString tag = level > 0 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
    const QString align = cssAlign(block.align);
    QString html = QLatin1Char('<') + tag;
    if (block.rtl)
        html += QStringLiteral(" dir=\"rtl\"");
    QStringList style;
    if (!align.isEmpty())
        style << QStringLiteral("text-align:") + align;
    // A box's border and padding stand inside its margins, around the text.
    const FlowBox& box = block.around;
    // The border line (kBoxLine on each side) and the padding are taken from the indents, so the
    // box's outer edge lands at the indent. For example, leftIndent 20 with left padding 4 gives
    // margin-left 20 − 4 − kBoxLine.
    const QMarginsF around = box.isEmpty() ? QMarginsF() : box.padding + QMarginsF(kBoxLine, kBoxLine, kBoxLine, kBoxLine);
    // A margin that comes out zero or negative is not written.
    if (block.leftIndent - around.left() > 0)
        style << QStringLiteral("margin-left:%1pt").arg(qRound(block.leftIndent - around.left()));
    if (block.rightIndent - around.right() > 0)
        style << QStringLiteral("margin-right:%1pt").arg(qRound(block.rightIndent - around.right()));
    if (!box.isEmpty()) {
        if (box.fill >= 0)
            style << QStringLiteral("background-color:#") + hexColor(box.fill);
        // A box without a frame colour draws its border in its fill colour.
        style << QStringLiteral("border:%1pt solid #%2").arg(kBoxLine).arg(hexColor(box.frame >= 0 ? box.frame : box.fill));
        style << QStringLiteral("padding:%1pt %2pt %3pt %4pt")
                     .arg(qRound(box.padding.top()))
                     .arg(qRound(box.padding.right()))
                     .arg(qRound(box.padding.bottom()))
                     .arg(qRound(box.padding.left()));
    }
    // A negative value gives a hanging first line.
    if (block.firstLineIndent != 0)
        style << QStringLiteral("text-indent:%1pt").arg(qRound(block.firstLineIndent));
    html += styleAttribute(style) + QLatin1Char('>');
    for (const FlowRun& run : block.runs)
        html += runHtml(document, run, level > 0);
    html += QStringLiteral("</%1>\n").arg(tag);
    return html;
}

QString blocksHtml(const FlowDocument& document, const QList<FlowBlock>& blocks, double bodySize);

// The style of a box floating beside the text: to the side of the page it stands on, apart from
// the text; of a block of its own, where it stands in from the text's edge.
QString floatStyle(const FlowDocument& document, const FlowBlock& block)
{
    // A block that does not float only keeps its left indent as a margin.
    if (!block.floats)
        return block.leftIndent > 0 ? QStringLiteral("margin-left:%1pt").arg(qRound(block.leftIndent)) : QString();
    // The side follows the page half that floatX falls in: on a 612pt-wide page, floatX 300 floats
    // left and 320 floats right.
    const bool left = block.floatX < document.pageSize.width() / 2;
    return left ? QStringLiteral("float:left;margin:0 9pt 6pt 0") : QStringLiteral("float:right;margin:0 0 6pt 9pt");
}

// alone: a paragraph of its own, else in a line.
QString imageHtml(const FlowImage& image, const QString& placement, bool alone)
{
    // CSS pixels are 1/96 inch, points 1/72.
    const QString tag = QStringLiteral("<img src=\"data:image/%1;base64,%2\" width=\"%3\" height=\"%4\" alt=\"%5\"%6>");
    // Points become CSS pixels by ×96/72, so 144pt is written as 192. A placement, when given,
    // becomes the img's own style attribute.
    return (alone ? QStringLiteral("<p>") + tag + QStringLiteral("</p>\n") : tag)
        .arg(image.type, QString::fromLatin1(image.data.toBase64()))
        .arg(qRound(image.width * 96 / 72))
        .arg(qRound(image.height * 96 / 72))
        .arg(xmlSafe(image.description).toHtmlEscaped(),
             placement.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(placement));
}

// A ruled table keeps the style sheet's cell borders; a table found from the text's alignment
// has none, a panel its frame and tint.
QString tableHtml(const FlowDocument& document, const FlowTable& table, double bodySize, const QString& placement = QString())
{
    const int columns = table.columnWidths.size();
    const QVector<int> coverage = tableCoverage(table);
    QStringList style;
    // Every table that is not a grid first gets border:none. A frame with a colour then adds a
    // later border declaration, which wins in CSS.
    if (table.borders != FlowTable::Grid)
        style << QStringLiteral("border:none");
    if (table.borders == FlowTable::Frame && table.borderColor >= 0)
        style << QStringLiteral("border:1px solid #") + hexColor(table.borderColor);
    if (table.shading >= 0)
        style << QStringLiteral("background:#") + hexColor(table.shading);
    if (!placement.isEmpty())
        style << placement;
    // Cells of a table that is not a grid also drop the style sheet's td border.
    const QString cellStyle = table.borders == FlowTable::Grid ? QString() : QStringLiteral("border:none");
    const QString direction = table.rtl ? QStringLiteral(" dir=\"rtl\"") : QString();
    QString html = style.isEmpty() ? QStringLiteral("<table%1>\n").arg(direction)
                                   : QStringLiteral("<table%1 style=\"%2\">\n").arg(direction, style.join(QLatin1Char(';')));
    for (int r = 0; r < table.rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c) {
            // coverage is read row by row, rows × columns slots, each holding a cell index or a
            // negative value for an empty slot.
            const int index = coverage[r * columns + c];
            QStringList tdStyle;
            if (!cellStyle.isEmpty())
                tdStyle << cellStyle;
            // An empty slot still gets an empty td, so the row keeps its column count.
            if (index < 0) {
                html += QStringLiteral("<td%1></td>").arg(styleAttribute(tdStyle));
                continue;
            }
            const FlowCell& cell = table.cells[index];
            // A slot covered by a spanning cell, other than the cell's own top-left slot, writes
            // nothing; the colspan and rowspan below account for it.
            if (cell.row != r || cell.column != c)
                continue;
            if (cell.shading >= 0)
                tdStyle << QStringLiteral("background:#") + hexColor(cell.shading);
            if (cell.vertical != CellAlign::Top)
                tdStyle << QStringLiteral("vertical-align:") + verticalAlignName(cell.vertical);
            if (cell.turn != TextTurn::None)
                tdStyle << (cell.turn == TextTurn::Up ? QStringLiteral("writing-mode:vertical-rl;transform:rotate(180deg)")
                                                      : QStringLiteral("writing-mode:vertical-rl"));
            // A rule of 1 draws a thin single line, more than 1 a double line, and 0 nothing.
            for (const auto& rule : {std::make_pair("border-top:", cell.ruleAbove), std::make_pair("border-bottom:", cell.ruleBelow)}) {
                if (rule.second > 0)
                    tdStyle << QLatin1String(rule.first) + (rule.second > 1 ? QStringLiteral("3px double #000") : QStringLiteral("1px solid #000"));
            }
            html += QStringLiteral("<td") + styleAttribute(tdStyle);
            if (cell.columnSpan > 1)
                html += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan);
            if (cell.rowSpan > 1)
                html += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
            html += QLatin1Char('>');
            html += blocksHtml(document, cell.paragraphs, bodySize);
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

QString blocksHtml(const FlowDocument& document, const QList<FlowBlock>& blocks, double bodySize)
{
    QString html;
    for (const FlowBlock& block : blocks) {
        // block.image and block.table index the document's images and tables directly.
        if (block.kind == FlowBlock::Image)
            html += imageHtml(document.images[block.image], floatStyle(document, block), true);
        else if (block.kind == FlowBlock::Table)
            html += tableHtml(document, document.tables[block.table], bodySize, floatStyle(document, block));
        else
            html += paragraphHtml(document, block, bodySize);
    }
    return html;
}

// The text of blocks, paragraphs apart by newlines; a table's rows as lines of cells apart by
// tabs; a panel's content as paragraphs of their own.
QStringList blocksText(const FlowDocument& document, const QList<FlowBlock>& blocks)
{
    QStringList paragraphs;
    for (const FlowBlock& block : blocks) {
        // Picture blocks add no text.
        if (block.kind == FlowBlock::Paragraph) {
            paragraphs << block.text();
        } else if (block.kind == FlowBlock::Table && document.tables[block.table].borders == FlowTable::Frame) {
            for (const FlowCell& cell : document.tables[block.table].cells)
                paragraphs += blocksText(document, cell.paragraphs);
        } else if (block.kind == FlowBlock::Table) {
            const FlowTable& table = document.tables[block.table];
            QStringList rows;
            for (int r = 0; r < table.rows; ++r) {
                QStringList cells;
                // The cells of row r are taken in the order of the cells list; a cell's paragraphs
                // are joined by spaces and the cells by tabs. For example, cells "A" and "B" in a
                // row give "A\tB".
                for (const FlowCell& cell : table.cells) {
                    if (cell.row == r)
                        cells << blocksText(document, cell.paragraphs).join(QLatin1Char(' '));
                }
                rows << cells.join(QLatin1Char('\t'));
            }
            paragraphs << rows.join(QLatin1Char('\n'));
        }
    }
    return paragraphs;
}

} // namespace

bool writeHtml(const FlowDocument& document, const QString& path, QString* error)
{
    // The td rule here sets the default grid border, which tableHtml overrides with border:none
    // for tables that are not grids.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "<style>p{margin:0 0 0.5em 0}img{max-width:100%;height:auto}"
                                  "table{border-collapse:collapse;margin:0 0 0.5em 0}"
                                  "td{border:1px solid #000;padding:2px 4px;vertical-align:top}</style>\n"
                                  "</head>\n<body>\n")
                       .arg(xmlSafe(document.title).toHtmlEscaped());
    html += blocksHtml(document, document.blocks, document.bodySize());
    html += QStringLiteral("</body>\n</html>\n");

    QFile file(path);
    // Open, write and flush are tried in that order and stop at the first failure; the error text
    // is only set when a pointer is given.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0 || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeText(const FlowDocument& document, const QString& path, QString* error)
{
    const QStringList paragraphs = blocksText(document, document.blocks);
    // A word broken at a line's end in the source is whole in plain text: no soft hyphen in it.
    const QString text = paragraphs.isEmpty() ? QString() : paragraphs.join(QStringLiteral("\n\n")).remove(QChar(0x00AD)) + QLatin1Char('\n');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace p2w
