// Words split at a line's end: a word split by a line-end hyphen is one word again (with a soft
// hyphen where the document may break it again), unless the document spells it with the hyphen
// elsewhere and never without, or its second part starts in capitals or digits.

#include "platform/pdf2word/engine/document/DocumentBuilder.h"

namespace p2w {

namespace {

const QChar kSoftHyphen(0x00AD);

bool isHyphen(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010) || c == kSoftHyphen;
}

bool isDash(QChar c)
{
    return c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x2012);
}

bool isWide(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF)
           || (u >= 0xFF00 && u <= 0xFFEF);
}

} // namespace

void DocumentBuilder::learnWords(const QString& line)
{
    // Words of letters and digits; a hyphen between letters makes a compound.
    QString word;
    bool compound = false;
    auto finish = [&](bool atLineEnd) {
        while (!word.isEmpty() && isHyphen(word.back()))
            word.chop(1);
        if (!word.isEmpty() && !atLineEnd) {
            const QString lower = word.toLower();
            if (compound) {
                m_compounds.insert(lower);
                for (const QString& part : lower.split(QLatin1Char('-'), Qt::SkipEmptyParts))
                    m_words.insert(part);
            } else {
                m_words.insert(lower);
            }
        }
        word.clear();
        compound = false;
    };
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (c == QLatin1Char('-') && !word.isEmpty() && i + 1 < line.size() && line[i + 1].isLetter()) {
            word += c;
            compound = true;
        } else {
            finish(false);
        }
    }
    // The last word of a line that ends with a hyphen is only half a word.
    finish(!line.isEmpty() && isHyphen(line.back()));
}

QString DocumentBuilder::joinAfter(QString& before, const QString& after) const
{
    if (before.isEmpty() || after.isEmpty())
        return QString();
    const QChar last = before.back();
    const QChar next = after.front();
    if (isHyphen(last)) {
        if (before.size() < 2 || !before[before.size() - 2].isLetter())
            return QString();
        // A word the page broke at its line's end is one word, broken there again where a line
        // ends there in the document too.
        if (last == kSoftHyphen)
            return QString();
        if (!next.isLower())
            return QString(); // "Jean-" "Paul", "COVID-" "19": the hyphen belongs to the word
        int start = before.size() - 1;
        while (start > 0 && before[start - 1].isLetter())
            --start;
        int end = 0;
        while (end < after.size() && after[end].isLetter())
            ++end;
        const QString left = before.mid(start, before.size() - 1 - start).toLower();
        const QString right = after.left(end).toLower();
        if (m_compounds.contains(left + QLatin1Char('-') + right) && !m_words.contains(left + right))
            return QString();
        before.back() = kSoftHyphen;
        return QString();
    }
    if (isDash(last) || last.isSpace() || (isWide(last) && isWide(next)))
        return QString();
    return QStringLiteral(" ");
}

} // namespace p2w
