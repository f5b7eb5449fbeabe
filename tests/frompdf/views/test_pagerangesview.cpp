/*
 * Drives a PageRangesView through its edits and buttons and checks what it lists, what it stores
 * and what it commits. Each test gets a fresh view that init shows and cleanup deletes, and loads
 * it with setTask, passing an id and a task built by taskWith. The add helper fills the two edits
 * and presses the add button while a timer closes any modal message and records its label texts in
 * m_messages. This lets a test compare the messages, the visible list (shown) and the stored
 * ranges (pageRanges) side by side. Commit and hide signals are caught with QSignalSpy.
 */
#include "frompdf/views/PageRangesView.h"
#include "frompdf/views/RangeListView.h"
#include "ui/kit/StyleNames.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The path is fixed and only the page count and ranges vary; a count of 0 is shown as ": ?" and
// accepts no range.
FromPDFTask taskWith(int pages, const PageRangeList& ranges = {})
{
    FromPDFTask task;
    task.file = QFileInfo(QStringLiteral("/docs/book.pdf"));
    task.pageCount = pages;
    task.ranges = ranges;
    return task;
}

} // namespace

class PageRangesViewTest : public QObject
{
    Q_OBJECT

private:
    PageRangesView* m_view = nullptr;

    QPushButton* button(const QString& name) const { return m_view->findChild<QPushButton*>(name); }
    QPushButton* cancel() const { return button(StyleName::buttonCancel); }
    QPushButton* ok() const { return button(StyleName::buttonSaveSettings); }

    // Types the range and presses "Add"; a message that this brings up is kept in m_messages
    // (title and text) and closed with its "OK".
    void add(const QString& from, const QString& to)
    {
        // The first edit in findChildren order is taken as the range start and the second as its
        // end.
        const QList<QLineEdit*> edits = m_view->findChildren<QLineEdit*>(StyleName::inputEdit);
        edits.at(0)->setText(from);
        edits.at(1)->setText(to);
        // The timer must be running before the click, since the click does not return while a
        // message is open; being local, it stops firing once add returns.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Ticks with no visible modal window do nothing, so a range added without a message
            // leaves m_messages unchanged.
            if (!dialog || !dialog->isVisible())
                return;
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    texts << label->text();
            }
            // For example, the labels "Validation error" and the message text become one entry,
            // "Validation error | Pages 8 to 12 ...".
            m_messages << texts.join(QStringLiteral(" | "));
            // The message stands over the window, out of reach of the panel's white labels.
            QVERIFY(!m_view->isAncestorOf(dialog));
            dialog->findChild<QPushButton*>(StyleName::buttonOk)->click();
        });
        answer.start(20);
        QTest::mouseClick(button(StyleName::buttonAddRange), Qt::LeftButton);
    }

    QStringList m_messages;

    // Item texts in list order: a one-page range reads "3" and a longer one reads "4 - 6".
    QStringList shown() const
    {
        QStringList texts;
        for (RangeItemView* item : m_view->rangeList()->items())
            texts << item->text();
        return texts;
    }

private slots:
    void initTestCase() { registerFromPdfRecordTypes(); }

    void init()
    {
        m_messages.clear();
        m_view = new PageRangesView;
        m_view->resize(547, 500);
        m_view->show();
    }
    void cleanup() { delete m_view; }

    // A range reaching beyond the document (or before its first page) is named in a message and
    // left out; a reversed or half-typed one is left out as it stands.
    void acceptsOnlyRangesInsideTheDocument()
    {
        // Traced against a 10-page task: 3-3 is kept; 8-12 and 0-2 each raise a message; 5-4
        // (reversed) and an empty start are dropped without one; " 4 " is trimmed and 4-6 is kept.
        m_view->setTask(2, taskWith(10));
        QVERIFY(m_view->findChild<QLabel*>(StyleName::settingsLabel)->text().endsWith(QLatin1String(": 10")));
        add("3", "3");
        add("8", "12");
        add("0", "2");
        add("5", "4");
        add(" 4 ", "6");
        add("", "6");
        QCOMPARE(m_messages, QStringList({"Validation error | Pages 8 to 12 are not all in the document: its last page is 10.",
                                          "Validation error | Pages 0 to 2 are not all in the document: its last page is 10."}));
        QCOMPARE(shown(), QStringList({"3", "4 - 6"}));
        QCOMPARE(m_view->pageRanges().ranges(), PageRangeList({{3, 3}, {4, 6}}));
        // The edits keep what was typed.
        QCOMPARE(m_view->findChildren<QLineEdit*>(StyleName::inputEdit).at(1)->text(), QStringLiteral("6"));
        // Only digits can be typed.
        QLineEdit* from = m_view->findChildren<QLineEdit*>(StyleName::inputEdit).at(0);
        from->clear();
        // keyClicks sends '1', 'a', '-' and '2' one by one; the letter and the dash are refused,
        // leaving "12".
        QTest::keyClicks(from, "1a-2");
        QCOMPARE(from->text(), QStringLiteral("12"));
    }

    void duplicateIsStoredTwiceShownOnceRemovedTogether()
    {
        m_view->setTask(0, taskWith(10));
        QSignalSpy committed(m_view, &PageRangesView::commit);
        add("1", "3");
        add("1", "3");
        // Two equal ranges appear as one item in the list, while pageRanges keeps both.
        QCOMPARE(shown(), QStringList({"1 - 3"}));
        QCOMPARE(m_view->pageRanges().ranges(), PageRangeList({{1, 3}, {1, 3}}));
        QTest::mouseClick(ok(), Qt::LeftButton);
        QCOMPARE(committed.count(), 1);
        // The commit signal carries the task id first and the stored ranges second, duplicates
        // included; committing leaves the view open.
        QCOMPARE(committed.first().at(0).toInt(), 0);
        QCOMPARE(committed.first().at(1).value<PageRangeList>(), PageRangeList({{1, 3}, {1, 3}}));
        QVERIFY(m_view->isVisible());

        // Deleting the single shown item removes both stored copies, and the clear button hides
        // once the list is empty.
        QTest::mouseClick(m_view->rangeList()->items().first()->findChild<QPushButton*>(StyleName::deletelabel), Qt::LeftButton);
        QVERIFY(m_view->pageRanges().ranges().isEmpty());
        QVERIFY(m_view->rangeList()->isEmpty());
        QVERIFY(!button(StyleName::buttonClear)->isVisible());
    }

    void unknownPageCountAcceptsNothing()
    {
        m_view->setTask(0, taskWith(0));
        QVERIFY(m_view->findChild<QLabel*>(StyleName::settingsLabel)->text().endsWith(QLatin1String(": ?")));
        add("1", "1");
        QVERIFY(shown().isEmpty());
        QVERIFY(!ok()->isEnabled());
        QVERIFY(m_messages.isEmpty());
    }

    void showsTheTasksRangesClean()
    {
        // Ranges loaded with the task count as unchanged: cancel reads CLOSE and OK stays disabled
        // until an edit.
        m_view->setTask(5, taskWith(10, {{2, 4}, {7, 7}}));
        QCOMPARE(shown(), QStringList({"2 - 4", "7"}));
        QCOMPARE(cancel()->text(), QStringLiteral("CLOSE"));
        QVERIFY(!ok()->isEnabled());
        QVERIFY(button(StyleName::buttonClear)->isVisible());
    }

    void cancelRevertsThenCloses()
    {
        m_view->setTask(1, taskWith(10, {{2, 4}}));
        QSignalSpy hide(m_view, &PageRangesView::onHideWindow);
        QSignalSpy committed(m_view, &PageRangesView::commit);
        // Clearing marks the view changed, which turns CLOSE into CANCEL and enables OK.
        QTest::mouseClick(button(StyleName::buttonClear), Qt::LeftButton);
        QVERIFY(shown().isEmpty());
        QCOMPARE(cancel()->text(), QStringLiteral("CANCEL"));
        QVERIFY(ok()->isEnabled());

        // The first press only reverts to the task's ranges and emits no onHideWindow; only the
        // second press, now a CLOSE, hides.
        QTest::mouseClick(cancel(), Qt::LeftButton);
        QCOMPARE(shown(), QStringList({"2 - 4"}));
        QCOMPARE(cancel()->text(), QStringLiteral("CLOSE"));
        QCOMPARE(hide.count(), 0);
        QTest::mouseClick(cancel(), Qt::LeftButton);
        QCOMPARE(hide.count(), 1);

        // "OK" after "Clear all" commits the empty list: the whole document.
        QTest::mouseClick(button(StyleName::buttonClear), Qt::LeftButton);
        QTest::mouseClick(ok(), Qt::LeftButton);
        QCOMPARE(committed.count(), 1);
        QVERIFY(committed.first().at(1).value<PageRangeList>().isEmpty());
        // After a commit the committed list counts as unchanged, so cancel reads CLOSE again.
        QCOMPARE(cancel()->text(), QStringLiteral("CLOSE"));
    }

    // A new task replaces the limits, the lists and the id.
    void nextTaskStartsAfresh()
    {
        m_view->setTask(0, taskWith(10, {{1, 2}}));
        add("5", "6");
        // The 4-page task drops both the old task's 1-2 and the added 5-6, so re-adding 5-6 now
        // raises exactly one message naming page 4.
        m_view->setTask(3, taskWith(4));
        QVERIFY(shown().isEmpty());
        QCOMPARE(m_view->taskId(), 3);
        add("5", "6");
        QVERIFY(shown().isEmpty());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.last().endsWith(QLatin1String("its last page is 4.")), qPrintable(m_messages.last()));
        QCOMPARE(cancel()->text(), QStringLiteral("CLOSE"));
    }
};

QTEST_MAIN(PageRangesViewTest)
#include "test_pagerangesview.moc"
