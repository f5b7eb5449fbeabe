// A scan kept as the page shows it: its picture at its place in front of the text, and the words
// recognised in it under it, row by row at their place, so that they stay searchable and print
// where the scan shows them. Each row is one line: its baseline set by the space above it and an
// exact leading, each piece of it at a tab stop, in a monospace face whose words and spaces are
// sized each so that it is as wide as on the page.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/model/CjkCharacters.h"
#include "platform/pdf2word/engine/model/LayoutGeometry.h"

#include <algorithm>
#include <cmath>

namespace p2w {

namespace {

// The face the rows are set in: every glyph as wide as the next, so a piece's width is known
// without its font.
const char kRowFont[] = "Courier New";
// Its glyphs' width, and that of Chinese and Japanese characters (the fallback face's), in ems.
const double kNarrowAdvance = 1229.0 / 2048;
const double kWideAdvance = 1.0;
// A word processor sets a line of exact leading with its baseline this share of the leading
// below the line's top.
const double kExactBaseline = 0.8;
// A picture's paragraph that only anchors it is a point high in every format the writers write.
const double kAnchorHeight = 1;
// The least leading a word processor keeps.
const double kLeastLeading = 1;
// The smallest size a word processor sets (DOCX counts half points).
const double kLeastSize = 1;

fz_point middleOf(const fz_rect& box)
{
    return fz_make_point((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
}

// The pieces of text in rows top to bottom, each row left to right: a piece joins the row whose
// first piece stands on about its baseline, unless it overlaps a piece there.
QVector<QVector<TextLine>> rowsOf(QVector<TextLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.baseline < b.baseline; });
    QVector<QVector<TextLine>> rows;
    for (const TextLine& line : lines) {
        bool joined = false;
        if (!rows.isEmpty()) {
            QVector<TextLine>& row = rows.back();
            const float size = std::min(line.size, row.front().size);
            const bool level = std::fabs(line.baseline - row.front().baseline) <= documentTuning().underPicture.sameRow * size;
            const bool apart = std::none_of(row.begin(), row.end(), [&](const TextLine& piece) {
                return line.box.x0 < piece.box.x1 && piece.box.x0 < line.box.x1;
            });
            if (level && apart) {
                row.append(line);
                joined = true;
            }
        }
        if (!joined)
            rows.append({line});
    }
    for (QVector<TextLine>& row : rows)
        std::sort(row.begin(), row.end(), [](const TextLine& a, const TextLine& b) { return a.box.x0 < b.box.x0; });
    return rows;
}

// The piece's width in the row face, in ems.
double emsOf(const QString& text)
{
    double ems = 0;
    for (const uint c : text.toUcs4())
        ems += isCjk(c) || QChar::script(c) == QChar::Script_Hangul ? kWideAdvance : kNarrowAdvance;
    return ems;
}

// A half point down, as a word processor keeps sizes, and no less than the least.
double settable(double size)
{
    return std::max(kLeastSize, std::floor(size * 2) / 2);
}

// The piece's words at their places from start to end (points from the page's left edge): each
// word a run as wide as on the page, each space between words a run as wide as the gap it stands
// for, so that the words stay apart by spaces (a phrase is found as written) and stand where the
// page has them.
QList<FlowRun> pieceRuns(const TextLine& piece, double start, double end)
{
    struct Word
    {
        QString text;
        double x0 = 0;
        double x1 = 0;
    };
    QVector<Word> words;
    bool spaced = true;
    for (const Glyph& glyph : piece.glyphs) {
        if (glyph.isSpace()) {
            spaced = true;
            continue;
        }
        if (spaced || words.isEmpty())
            words.append({QString(), glyph.box.x0, glyph.box.x1});
        spaced = false;
        words.back().text += glyphText(glyph.c);
        words.back().x1 = std::max<double>(words.back().x1, glyph.box.x1);
    }
    // What the words from each on need at least, with a space before each but the first: the
    // room the words before it leave them.
    QVector<double> least(words.size() + 1, 0);
    for (int w = words.size() - 1; w >= 0; --w)
        least[w] = least[w + 1] + kLeastSize * (emsOf(words[w].text) + (w > 0 ? kNarrowAdvance : 0));
    QList<FlowRun> runs;
    FlowRun look;
    look.font = QLatin1String(kRowFont);
    double pen = start;
    for (int w = 0; w < words.size(); ++w) {
        const Word& word = words[w];
        if (w > 0) {
            FlowRun space = look;
            space.text = QStringLiteral(" ");
            space.size = settable((std::min(word.x0, end - (least[w] - kLeastSize * kNarrowAdvance)) - pen) / kNarrowAdvance);
            pen += kNarrowAdvance * space.size;
            runs.append(space);
        }
        const double next = w + 1 < words.size() ? words[w + 1].x0 : end;
        const double room = std::min(next, end - least[w + 1]) - pen;
        const double ems = emsOf(word.text);
        FlowRun run = look;
        run.text = word.text;
        run.size = settable(std::min<double>(documentTuning().underPicture.largestSize * piece.size, std::min(word.x1 - word.x0, room) / ems));
        pen += ems * run.size;
        runs.append(run);
    }
    return runs;
}

} // namespace

QList<DocumentBuilder::Item> DocumentBuilder::coveredItems(const PageLayout& page, const QList<FlowImage>& pictures,
                                                           const PageGraphics& graphics, QSet<int>* figures)
{
    QList<Item> items;
    QVector<TextLine> covered;
    for (int f = 0; f < page.figures.size() && f < pictures.size(); ++f) {
        QVector<TextLine> under;
        for (const Shape& shape : graphics.shapes) {
            if (shape.kind == Shape::Picture && fz_is_point_inside_rect(middleOf(shape.box), page.figures[f].box))
                under += shape.covered;
        }
        if (under.isEmpty())
            continue;
        figures->insert(f);
        covered += under;
        // A picture not drawn leaves its text where it stood, seen.
        if (pictures[f].data.isEmpty())
            continue;
        Item picture;
        picture.kind = FlowBlock::Image;
        picture.page = m_pages;
        picture.box = page.figures[f].box;
        picture.image = m_images.size();
        picture.atPlace = true;
        picture.overText = true;
        m_images.append(pictures[f]);
        m_images.last().description = page.figures[f].labelText;
        items.append(picture);
    }
    for (const QVector<TextLine>& row : rowsOf(covered)) {
        Item item;
        item.page = m_pages;
        item.underPicture = row;
        QList<FlowRun> runs;
        for (const TextLine& piece : row) {
            item.box = fz_union_rect(item.box, piece.box);
            item.size = std::max(item.size, piece.size);
            runs += runsOf(piece);
        }
        item.firstBaseline = item.lastBaseline = row.front().baseline;
        item.paragraph.lines.append(runs);
        item.paragraph.lineBoxes.append(item.box);
        item.paragraph.em = item.size;
        items.append(item);
    }
    return items;
}

void DocumentBuilder::placeUnderPicture(QList<FlowBlock>& blocks) const
{
    // Where the text lies on the page of the row before, from the page's top.
    float top = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.underPicture.isEmpty())
            continue;
        const QMarginsF margins = sourceMargins(item.page);
        const double right = m_pageSizes[item.page].width() - margins.right();
        const double bottom = m_pageSizes[item.page].height() - margins.bottom();
        if (i == 0 || m_items[i - 1].page != item.page || m_items[i - 1].underPicture.isEmpty()) {
            // The page's first row follows the paragraphs that anchor the pictures over it.
            top = float(margins.top());
            for (int j = i - 1; j >= 0 && m_items[j].page == item.page; --j)
                top += m_items[j].overText ? kAnchorHeight : 0;
        }
        FlowBlock block;
        block.underPicture = true;
        for (int p = 0; p < item.underPicture.size(); ++p) {
            const TextLine& piece = item.underPicture[p];
            const double left = std::max(0.0, piece.box.x0 - margins.left());
            // Never past the next piece or the text area's edge.
            const double end = p + 1 < item.underPicture.size() ? item.underPicture[p + 1].box.x0 : right - documentTuning().underPicture.edgeRoom;
            QList<FlowRun> runs = pieceRuns(piece, std::max<double>(piece.box.x0, margins.left()), std::min<double>(piece.box.x1, end));
            // A tab to each piece but one at the text area's edge.
            if ((left > 0 || p > 0) && !runs.isEmpty()) {
                block.tabStops.append(left);
                runs.front().text.prepend(QLatin1Char('\t'));
            }
            block.runs += runs;
        }
        // The baseline where the page has it, unless the row before ends below it: the leading
        // no more than the rows before and after it are apart (lines of a table's cells close
        // together), nor than what is left of the text area (rows past its foot are set in what
        // room is left there, however small). The text under the picture is not seen: its
        // leading holds however large its text.
        const double room = bottom - top;
        double leading = std::min<double>(documentTuning().underPicture.rowLeading * item.size, room);
        for (const int other : {i - 1, i + 1}) {
            if (other >= 0 && other < m_items.size() && m_items[other].page == item.page && !m_items[other].underPicture.isEmpty())
                leading = std::min<double>(leading, std::fabs(m_items[other].firstBaseline - item.firstBaseline));
        }
        block.lineSpacing = std::max(kLeastLeading, leading);
        const double wanted = item.firstBaseline - top - kExactBaseline * block.lineSpacing;
        block.spaceBefore = std::max(0.0, std::min(wanted, room - block.lineSpacing));
        top += float(block.spaceBefore + block.lineSpacing);
        block.pageBreakBefore = blocks[i].pageBreakBefore;
        blocks[i] = block;
    }
    for (int i = 0; i < m_items.size(); ++i)
        blocks[i].overText = blocks[i].overText || m_items[i].overText;
}

void DocumentBuilder::startPicturePages(QVector<bool>& starts) const
{
    QSet<int> pages;
    for (const Item& item : m_items) {
        if (item.overText)
            pages.insert(item.page);
    }
    for (int i = 1; i < m_items.size(); ++i) {
        const bool newPage = m_items[i].page != m_items[i - 1].page;
        if (newPage && (pages.contains(m_items[i].page) || pages.contains(m_items[i - 1].page)))
            starts[i] = true;
    }
}

} // namespace p2w
