/*
 * Decides whether a text is a page number in one of three forms, and takes the number out of a
 * framed one. The first two forms test the text character by character; the framed form counts as
 * a page number exactly when pageNumberText's pattern finds a number in the text.
 */
#include "platform/pdf2word/engine/model/PageNumbers.h"

#include <QRegularExpression>

namespace p2w {

bool isPageNumber(const QString& text, PageNumberForm form)
{
    switch (form) {
    case PageNumberForm::Digits: {
        // This form is not trimmed, so a blank before or after the digits makes the text fail.
        if (text.size() > 4)
            return false;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }
    case PageNumberForm::DigitsOrNumerals: {
        const QString trimmed = text.trimmed();
        static const QString roman = QStringLiteral("ivxlcdmIVXLCDM");
        bool digits = !trimmed.isEmpty() && trimmed.size() <= 4;
        bool numeral = !trimmed.isEmpty() && trimmed.size() <= 7;
        for (const QChar c : trimmed) {
            // QChar::isDigit accepts any Unicode decimal digit, not only 0 to 9 as the Digits form
            // does.
            digits = digits && c.isDigit();
            // Any string of up to seven of these letters passes; their order is not checked
            // against the rules of roman numerals.
            numeral = numeral && roman.contains(c);
        }
        return digits || numeral;
    }
    case PageNumberForm::Framed:
        return !pageNumberText(text).isEmpty();
    }
    return false;
}

QString pageNumberText(const QString& text, QString* before, QString* after)
{
    // The pattern takes an optional "page", "seite" or "p.", an optional dash or opening bracket,
    // the number as digits or roman letters (group 2), an optional closing mark, and an optional
    // "of N", "/ N" or "von N". It is anchored to the whole trimmed text and ignores case.
    static const QRegularExpression number(
        QStringLiteral("^(page|seite|p\\.)?\\s*[-\\x{2013}\\x{2014}(\\[]?\\s*(\\d+|[ivxlcdm]+)\\s*[-\\x{2013}\\x{2014})\\]]?"
                       "(\\s*(of|/|von)\\s*\\d+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = number.match(trimmed);
    // For "Page 3 of 9", the number is "3", the text before it "Page " and the text after it " of
    // 9".
    if (before)
        *before = trimmed.left(match.capturedStart(2));
    if (after)
        *after = trimmed.mid(match.capturedEnd(2));
    return match.captured(2);
}

} // namespace p2w
