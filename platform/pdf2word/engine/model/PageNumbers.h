#pragma once

// Page numbers as pages print them: one rule for every stage, in the forms the places a number
// stands in allow.

#include <QString>

namespace p2w {

enum class PageNumberForm {
    // At most four digits and nothing else: a folio under the footnotes.
    Digits,
    // At most four digits or seven roman numerals, blanks around them: a contents line's page,
    // a number alone at a page's foot.
    DigitsOrNumerals,
    // Digits or small roman numerals framed as running heads and feet frame them: "12",
    // "- 12 -", "(iv)", "Page 3 of 9", "Seite 3 von 9".
    Framed,
};

// Whether the whole text is a page number of that form.
bool isPageNumber(const QString& text, PageNumberForm form);

// The number a text that is only a page number of the framed form shows, as written, and the
// text before and after it; empty for any other text.
QString pageNumberText(const QString& text, QString* before = nullptr, QString* after = nullptr);

} // namespace p2w
