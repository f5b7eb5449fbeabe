#include "quillbook/DeepNesting.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWebElement>

namespace DeepNesting {

namespace {

// The line in pieces of at most longestLine characters, each but the last ending after a blank;
// a word longer than that stays whole.
QStringList broken(const QString& line)
{
    QStringList pieces;
    int from = 0;
    while (line.size() - from > longestLine) {
        int cut = line.lastIndexOf(QLatin1Char(' '), from + longestLine - 1);
        if (cut < from)
            cut = line.indexOf(QLatin1Char(' '), from + longestLine);
        if (cut < 0)
            break;
        pieces.append(line.mid(from, cut + 1 - from));
        from = cut + 1;
    }
    pieces.append(line.mid(from));
    return pieces;
}

} // namespace

int flatten(const QWebElement& root, int deepest)
{
    int flattened = 0;
    QList<QPair<QWebElement, int>> pending = {{root, 1}};
    while (!pending.isEmpty()) {
        const QPair<QWebElement, int> next = pending.takeLast();
        QWebElement element = next.first;
        if (next.second < deepest) {
            for (QWebElement child = element.firstChild(); !child.isNull(); child = child.nextSibling())
                pending.append({child, next.second + 1});
        } else if (!element.firstChild().isNull()) {
            // The text as it is shown, with a line break where a block ended.
            QStringList lines;
            for (const QString& line : element.toPlainText().split(QLatin1Char('\n'))) {
                for (const QString& piece : broken(line))
                    lines.append(piece.toHtmlEscaped());
            }
            element.setInnerXml(lines.join(QStringLiteral("<br/>")));
            ++flattened;
        }
    }
    return flattened;
}

} // namespace DeepNesting
