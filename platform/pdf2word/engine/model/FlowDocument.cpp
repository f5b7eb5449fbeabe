/*
 * Helpers for a document model made of blocks of styled runs plus tables of cells. The helpers
 * compare runs so that neighbours with identical formatting can be matched, and they format
 * colours, scales and roman numerals. They also answer document-wide questions: the dominant text
 * size, the fonts in use and the page format that applies at a given block. Text sizes are
 * compared in half points and page measures in twentieths of a point, so values that round alike
 * count as equal.
 */
#include "platform/pdf2word/engine/model/FlowDocument.h"

#include <QMap>
#include <QSet>

namespace p2w {

bool FlowRun::sameLook(const FlowRun& other) const
{
    // A picture is a run of its own.
    return image < 0 && other.image < 0 && font == other.font && qRound(size * 2) == qRound(other.size * 2) && scalePercent(scale) == scalePercent(other.scale)
           && bold == other.bold && italic == other.italic && shift == other.shift && color == other.color && sameMarks(other);
}

bool FlowRun::sameMarks(const FlowRun& other) const
{
    return shading == other.shading && underline == other.underline && underlineColor == other.underlineColor && strikeColor == other.strikeColor;
}

QString hexColor(int rgb)
{
    // Bits above the low 24 are dropped and the result is padded to six uppercase digits, so
    // 0x1F00A gives "01F00A".
    return QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

int scalePercent(double scale)
{
    return qRound(scale * 100);
}

QString romanNumeral(int value)
{
    static const char* const kOnes[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    static const char* const kTens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
    static const char* const kHundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
    // Only 1 to 999 can be written. Any other value yields an empty string.
    if (value < 1 || value > 999)
        return QString();
    // For example, 248 becomes "cc" + "xl" + "viii".
    return QLatin1String(kHundreds[value / 100]) + QLatin1String(kTens[value / 10 % 10]) + QLatin1String(kOnes[value % 10]);
}

QString FlowBlock::text() const
{
    QString result;
    for (const FlowRun& run : runs)
        result += run.text;
    return result;
}

int mostFrequent(const QMap<int, int>& counts)
{
    int best = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The strict comparison lets ties keep the smallest key, because QMap iterates keys in
        // ascending order. An empty map gives 0.
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

double mainSize(const QList<FlowRun>& runs)
{
    QMap<int, int> charactersBySize; // half points -> characters
    for (const FlowRun& run : runs)
        charactersBySize[qRound(run.size * 2)] += run.text.size();
    return mostFrequent(charactersBySize) / 2.0;
}

double FlowDocument::bodySize() const
{
    QList<FlowRun> runs;
    // Only body blocks are counted here, not table cells.
    for (const FlowBlock& block : blocks)
        runs += block.runs;
    return mainSize(runs);
}

QStringList FlowDocument::fontNames() const
{
    QStringList names;
    QSet<QString> seen;
    const auto add = [&](const QList<FlowBlock>& blocks) {
        for (const FlowBlock& block : blocks) {
            for (const FlowRun& run : block.runs) {
                // Names keep first-seen order, with body blocks before cell paragraphs, and empty
                // names are skipped.
                if (!run.font.isEmpty() && !seen.contains(run.font)) {
                    seen.insert(run.font);
                    names << run.font;
                }
            }
        }
    };
    add(blocks);
    for (const FlowTable& table : tables) {
        for (const FlowCell& cell : table.cells)
            add(cell.paragraphs);
    }
    return names;
}

bool FlowDocument::firstPageOwnMargins() const
{
    // True when a header or footer exists but is not shown on the first page.
    return (!header.isEmpty() && !header.onFirstPage) || (!footer.isEmpty() && !footer.onFirstPage);
}

FlowPageFormat FlowDocument::formatOf(int block) const
{
    FlowPageFormat format{0, pageSize.isValid() ? pageSize : QSizeF(595, 842), margins};
    for (const FlowPageFormat& change : pageChanges) {
        // The last change starting at or before the block wins. The early break assumes
        // pageChanges is sorted by first.
        if (change.first > block)
            break;
        format = change;
    }
    return format;
}

bool FlowPageFormat::sameAs(const FlowPageFormat& other) const
{
    // Sizes and margins as the outputs write them, in twentieths of a point.
    const auto same = [](double a, double b) { return qRound(a * 20) == qRound(b * 20); };
    return same(size.width(), other.size.width()) && same(size.height(), other.size.height())
           && same(margins.left(), other.margins.left()) && same(margins.top(), other.margins.top())
           && same(margins.right(), other.margins.right()) && same(margins.bottom(), other.margins.bottom());
}

} // namespace p2w
