#include "platform/pdf2word/engine/document/DocumentBuilder.h"

#include <QRegularExpression>

#include <algorithm>

namespace p2w {

namespace {

// The value of small roman numerals written the usual way ("iv", "xii"); -1 for letters that are
// no such number ("iiii", "civil").
int romanValue(const QString& letters)
{
    for (int value = 1; value < 1000; ++value) {
        if (romanNumeral(value) == letters)
            return value;
    }
    return -1;
}

} // namespace

QString pageNumberText(const QString& text, QString* before, QString* after)
{
    static const QRegularExpression number(
        QStringLiteral("^(page|seite|p\\.)?\\s*[-\\x{2013}\\x{2014}(\\[]?\\s*(\\d+|[ivxlcdm]+)\\s*[-\\x{2013}\\x{2014})\\]]?"
                       "(\\s*(of|/|von)\\s*\\d+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = number.match(trimmed);
    if (before)
        *before = trimmed.left(match.capturedStart(2));
    if (after)
        *after = trimmed.mid(match.capturedEnd(2));
    return match.captured(2);
}

void DocumentBuilder::MarginFacts::learn(const Item& item, const QSizeF& page, bool foot)
{
    if (m_lineMiddle < 0 && page.width() > 0)
        m_lineMiddle = (item.box.x0 + item.box.x1) / 2 / page.width();
    const double from = foot ? page.height() - item.box.y1 : item.box.y0;
    if (from >= 0 && (distance < 0 || from < distance))
        distance = from;
}

void DocumentBuilder::MarginFacts::learnNumber(const QString& text, const Item& item, double pageWidth)
{
    QString before;
    QString after;
    const QString shown = pageNumberText(text, &before, &after).toLower();
    bool figures = false;
    int value = shown.toInt(&figures);
    if (!figures)
        value = romanValue(shown);
    if (value < 0)
        return;
    ++m_starts[value - item.page];
    m_romans += figures ? 0 : 1;
    // The first page number's place and the text around it ("- 8 -", "Page 3 of 9").
    if (m_numbers == 0) {
        m_numberMiddle = pageWidth > 0 ? (item.box.x0 + item.box.x1) / 2 / pageWidth : -1;
        numberBefore = before;
        numberAfter = after;
    }
    ++m_numbers;
}

FlowNumbering DocumentBuilder::MarginFacts::numbering() const
{
    FlowNumbering numbering;
    if (m_starts.isEmpty())
        return numbering;
    // The first page's number most pages tell; one before the first tells of no numbering.
    numbering.first = std::max(1, mostFrequent(m_starts));
    numbering.roman = m_romans * 2 > m_numbers;
    return numbering;
}

Align DocumentBuilder::MarginFacts::align() const
{
    const double middle = m_numberMiddle >= 0 ? m_numberMiddle : m_lineMiddle;
    if (middle < 0)
        return Align::Center;
    return middle < 1.0 / 3 ? Align::Left : middle > 2.0 / 3 ? Align::Right
                                                             : Align::Center;
}

} // namespace p2w
