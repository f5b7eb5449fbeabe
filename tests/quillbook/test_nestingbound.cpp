#include "quillbook/NestingBound.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The words of the markup's text, in order.
QStringList words(const QByteArray& markup)
{
    QString text = QString::fromUtf8(markup);
    text.remove(QRegularExpression(QStringLiteral("<script>.*</script>")));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestNestingBound : public QObject
{
    Q_OBJECT

private slots:
    // XHTML nested 300 deep, a script among the elements too deep: the tags beyond 256 levels go,
    // the page stays well-formed, its words stay in order, the script's text goes with its tags;
    // a line break and a picture below the bound stay.
    void deepXhtmlStaysWellFormed()
    {
        QByteArray page = "<html><body><script>shown();</script>";
        for (int i = 0; i < 300; ++i)
            page += "<div class=\"d\">w" + QByteArray::number(i) + " ";
        page += "<script>var hidden = 1;</script><br/><img src=\"p.png\"/>end";
        for (int i = 0; i < 300; ++i)
            page += "</div>";
        page += "</body></html>";
        int leftOut = 0;
        const QByteArray bounded = NestingBound::apply(page, false, NestingBound::deepestLevel, &leftOut);
        QCOMPARE(leftOut, 300 + 2 - 256 + 1);
        QCOMPARE(bounded.count("<div"), 254);
        QCOMPARE(bounded.count("</div>"), 254);
        QVERIFY(bounded.contains("<br/><img src=\"p.png\"/>end"));
        QVERIFY(!bounded.contains("hidden"));
        QVERIFY(bounded.contains("<script>shown();</script>"));
        QXmlStreamReader reader(bounded);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QStringList expected;
        for (int i = 0; i < 300; ++i)
            expected << QStringLiteral("w%1").arg(i);
        expected << QStringLiteral("end");
        QCOMPARE(words(bounded), expected);
    }

    // HTML's unclosed paragraphs, list items, rows and cells, hundreds of them, end where the next
    // one starts, as the view's parser builds them: such a page stays as it is. Unclosed inline
    // tags do nest; read as XML, unclosed paragraphs nest too. A "<" in a script's text opens no
    // element.
    void htmlEndsWhatItLeavesOpen()
    {
        QByteArray page = "<html><body><ul>";
        for (int i = 0; i < 300; ++i)
            page += "<li><p>item " + QByteArray::number(i) + "<script>if (a<b) x();</script><ul><li>inner</ul>";
        page += "</ul><table>";
        for (int i = 0; i < 300; ++i)
            page += "<tr><td>cell<td>cell";
        page += "</table></body></html>";
        QCOMPARE(NestingBound::apply(page, true), page);
        QVERIFY(NestingBound::apply(page, false) != page);
        const QByteArray inlineTags = "<html><body>" + QByteArray("<span>w ").repeated(300) + "</body></html>";
        QVERIFY(NestingBound::apply(inlineTags, true) != inlineTags);
    }
};

QTEST_GUILESS_MAIN(TestNestingBound)
#include "test_nestingbound.moc"
