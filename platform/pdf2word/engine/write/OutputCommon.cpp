/*
 * Helpers shared by the output writers that turn a FlowDocument into files: text cleaning for XML
 * and for unmapped characters, and the geometry that places tables, columns, pictures and running
 * heads and feet within a page's text area. blockRanges cuts the blocks into runs of one column
 * layout and one page format, and textArea gives each run's usable size. tableAreas walks those
 * runs, and the tables nested in their cells, to give every table the area it stands in, which
 * fittedColumnWidths then narrows its columns to. The remaining functions map model values to the
 * names, distances and spacing rules the formats need.
 */
#include "platform/pdf2word/engine/write/Outputs.h"
#include "platform/pdf2word/engine/write/WriteTuning.h"

namespace p2w {

QString xmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is copied whole and stepped over; a high surrogate with no low one
        // after it, or a lone low surrogate, falls to the range test below and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        const ushort u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE);
        if (allowed)
            safe += c;
    }
    return safe;
}

namespace {

void dropReplacementCharacters(QString& text)
{
    text.remove(QChar(0xFFFD));
}

void dropReplacementCharacters(QList<FlowBlock>& blocks)
{
    for (FlowBlock& block : blocks) {
        for (FlowRun& run : block.runs) {
            dropReplacementCharacters(run.text);
            dropReplacementCharacters(run.font);
        }
    }
}

} // namespace

void dropReplacementCharacters(FlowDocument& document)
{
    dropReplacementCharacters(document.blocks);
    for (FlowTable& table : document.tables) {
        for (FlowCell& cell : table.cells)
            dropReplacementCharacters(cell.paragraphs);
    }
    for (FlowImage& image : document.images)
        dropReplacementCharacters(image.description);
    for (FlowFont& font : document.fonts)
        dropReplacementCharacters(font.name);
    dropReplacementCharacters(document.header.text);
    dropReplacementCharacters(document.footer.text);
    dropReplacementCharacters(document.title);
}

QVector<int> tableCoverage(const FlowTable& table)
{
    const int columns = table.columnWidths.size();
    // The grid is rows by the number of column widths, stored row by row, so place (r, c) is at r
    // * columns + c; with 2 rows and 3 columns, a cell at (0, 0) spanning two columns fills places
    // 0 and 1.
    QVector<int> coverage(table.rows * columns, -1);
    for (int i = 0; i < table.cells.size(); ++i) {
        const FlowCell& cell = table.cells[i];
        // Spans are clipped to the grid; where cells overlap, the later cell in the list takes the
        // place.
        for (int r = cell.row; r < qMin(table.rows, cell.row + cell.rowSpan); ++r) {
            for (int c = cell.column; c < qMin(columns, cell.column + cell.columnSpan); ++c)
                coverage[r * columns + c] = i;
        }
    }
    return coverage;
}

QSizeF textArea(const FlowPageFormat& format)
{
    // A format without a valid size falls back to 595 by 842 points.
    const QSizeF page = format.size.isValid() ? format.size : QSizeF(595, 842);
    const QMarginsF& margins = format.margins;
    // Each side is kept at 72 points or more, so margins of 300 on a 595-point-wide page give 72,
    // not -5.
    return QSizeF(qMax(72.0, page.width() - margins.left() - margins.right()), qMax(72.0, page.height() - margins.top() - margins.bottom()));
}

namespace {

// Sets the area of each table the blocks hold, and of the tables their cells hold, in turn.
void setTableAreas(const FlowDocument& document, const QList<FlowBlock>& blocks, const QSizeF& area, QVector<QSizeF>& areas, int depth)
{
    // Tables hold tables only so deep; a table that named itself inside would hold itself forever.
    const int kDeepest = 64;
    for (const FlowBlock& block : blocks) {
        // Non-table blocks, table indices outside the document and anything deeper than kDeepest
        // are passed over.
        if (block.kind != FlowBlock::Table || block.table < 0 || block.table >= areas.size() || depth > kDeepest)
            continue;
        // Nested tables get this same area, not their cell's width; a table named from several
        // places ends with the last one's area.
        areas[block.table] = area;
        for (const FlowCell& cell : document.tables[block.table].cells)
            setTableAreas(document, cell.paragraphs, area, areas, depth + 1);
    }
}

} // namespace

QVector<QSizeF> tableAreas(const FlowDocument& document)
{
    // Tables no block reaches keep the text area of the first block's format.
    QVector<QSizeF> areas(document.tables.size(), textArea(document.formatOf(0)));
    for (const BlockRange& range : blockRanges(document))
        setTableAreas(document, document.blocks.mid(range.first, range.count), textArea(range.format), areas, 0);
    return areas;
}

QList<double> fittedColumnWidths(const QSizeF& area, const FlowTable& table)
{
    double total = 0;
    for (double width : table.columnWidths)
        total += width;
    // Scale only narrows: columns of 300 and 300 in a 450-point area scale by 0.75 to 225 each, a
    // table already narrower keeps its widths, and a zero total scales nothing.
    const double scale = total > 0 ? qMin(1.0, area.width() / total) : 1.0;
    QList<double> widths;
    for (double width : table.columnWidths)
        widths.append(qMax(1.0, width * scale));
    return widths;
}

QList<BlockRange> blockRanges(const FlowDocument& document)
{
    QList<BlockRange> columnRanges;
    int next = 0;
    for (const FlowSection& section : document.sections) {
        // Blocks before a section that no section holds become a one-column range.
        if (section.first > next)
            columnRanges.append({next, section.first - next, nullptr, {}, false});
        // The range points into document.sections, so it is valid only while those sections are
        // unchanged.
        columnRanges.append({section.first, section.count, &section, {}, false});
        next = section.first + section.count;
    }
    // Trailing blocks get a last one-column range; with no sections, one range covers every block,
    // even none, so callers always get at least one range.
    if (next < document.blocks.size() || columnRanges.isEmpty())
        columnRanges.append({next, int(document.blocks.size()) - next, nullptr, {}, false});
    // Each cut where the pages change format.
    QList<BlockRange> ranges;
    for (const BlockRange& whole : columnRanges) {
        BlockRange range = whole;
        range.format = document.formatOf(range.first);
        for (const FlowPageFormat& change : document.pageChanges) {
            // Only a change strictly inside the current piece cuts it: blocks 0 to 9 with a change
            // at 4 give 0 to 3 in the old format and 4 to 9 in the changed one.
            if (change.first <= range.first || change.first >= range.first + range.count)
                continue;
            BlockRange before = range;
            before.count = change.first - range.first;
            ranges.append(before);
            range.count -= before.count;
            range.first = change.first;
            range.format = change;
        }
        ranges.append(range);
    }
    for (int r = 0; r < ranges.size(); ++r)
        ranges[r].newFormat = r > 0 && !ranges[r].format.sameAs(ranges[r - 1].format);
    return ranges;
}

void fittedColumns(const QSizeF& area, const FlowSection& section, QList<double>* widths, QList<double>* gaps)
{
    double total = 0;
    for (double width : section.columnWidths)
        total += width;
    for (double gap : section.gaps)
        total += gap;
    // Unlike table columns, this scale may widen too: columns of 200 and 200 with a gap of 20
    // total 420, so a 504-point area makes them 240, 240 and a 24-point gap.
    const double scale = total > 0 ? area.width() / total : 1.0;
    widths->clear();
    gaps->clear();
    for (double width : section.columnWidths)
        widths->append(width * scale);
    for (double gap : section.gaps)
        gaps->append(gap * scale);
}

bool exactLineSpacing(const FlowBlock& block)
{
    // Text under a picture is not seen, but where it stands is.
    if (block.underPicture)
        return block.lineSpacing > 0;
    // A picture in the line makes it as high as it needs.
    double largest = 0;
    for (const FlowRun& run : block.runs) {
        // Any picture run makes the spacing a minimum instead.
        if (run.image >= 0)
            return false;
        largest = qMax(largest, run.size);
    }
    // With the default roomyLeading of 1.1 and largest text of 12 points, spacing 14 is exact and
    // 13 is not; with no sized runs or no spacing it is never exact.
    return block.lineSpacing > 0 && largest > 0 && block.lineSpacing >= writeTuning().roomyLeading * largest;
}

double marginDistance(const FlowMargin& margin, double pageMargin)
{
    // The source's distance is kept only when it is not negative and lies within the page margin.
    if (margin.distance >= 0 && margin.distance < pageMargin)
        return margin.distance;
    // Else the tuned distance, 35.4 points by default, capped at half the margin: a 50-point
    // margin gives 25.
    return qMin(writeTuning().marginTextTwips / 20.0, pageMargin / 2);
}

Align marginAlign(const FlowMargin& margin)
{
    // Text with a page number or tabs is set from the left in tab-separated pieces, so the
    // source's alignment is not used.
    const bool pieces = !margin.text.isEmpty() && (margin.pageNumber || margin.text.contains(QLatin1Char('\t')));
    return pieces ? Align::Left : margin.align;
}

QString marginNumberGap(const FlowMargin& margin)
{
    return margin.numberTabs > 0 ? QString(margin.numberTabs, QLatin1Char('\t')) : QStringLiteral(" ");
}

QString firstPageNumber(const FlowNumbering& numbering)
{
    // Roman numbering goes through romanNumeral; else the plain decimal of the first number.
    if (!numbering.roman)
        return QString::number(numbering.first);
    return romanNumeral(numbering.first);
}

QString familyName(FlowFont::Family family)
{
    switch (family) {
    case FlowFont::Roman:
        return QStringLiteral("roman");
    case FlowFont::Modern:
        return QStringLiteral("modern");
    case FlowFont::Script:
        return QStringLiteral("script");
    case FlowFont::Decorative:
        return QStringLiteral("decorative");
    case FlowFont::Swiss:
        // Swiss and any value not listed fall through to "swiss".
        break;
    }
    return QStringLiteral("swiss");
}

QString pitchName(const FlowFont& font)
{
    return font.fixedPitch ? QStringLiteral("fixed") : QStringLiteral("variable");
}

QString verticalAlignName(CellAlign align)
{
    switch (align) {
    case CellAlign::Middle:
        return QStringLiteral("middle");
    case CellAlign::Bottom:
        return QStringLiteral("bottom");
    case CellAlign::Top:
        // Top and any value not listed give "top".
        break;
    }
    return QStringLiteral("top");
}

bool hasRightToLeft(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        // Only the strong right-to-left classes R and AL count; empty text gives false.
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

QSizeF fittedPictureSize(const QSizeF& area, const FlowImage& image)
{
    const double areaWidth = area.width();
    const double areaHeight = area.height();
    // Sizes under a point are raised to one, which also keeps the divisions below finite.
    double width = qMax(1.0, image.width);
    double height = qMax(1.0, image.height);
    // The scale is capped at 1, so pictures only shrink: 800 by 400 in a 451 by 700 area scales by
    // 0.56375 to 451 by 225.5.
    const double scale = qMin(1.0, qMin(areaWidth / width, areaHeight / height));
    return QSizeF(width * scale, height * scale);
}

} // namespace p2w
