/*
 * Tests the table model that lists PDF conversion tasks: its eight columns and extra roles,
 * sorting, row drags through its own MIME type, format and split changes for one row or all rows,
 * and the task list handed to conversion. Helpers build tasks from a path, page count and format,
 * and lockedTask marks a task as needing a password with no known page count. initTestCase writes
 * one plain four-page PDF and three copies encrypted with the same password into a sandbox folder.
 * The password tests wire a FromPdfIntake with ScriptedPrompts into the model, so calling tasks()
 * drives the prompts, and the recorded calls show their order.
 */
#include "app/core/StoredValues.h"
#include "frompdf/engine/FromPdfIntake.h"
#include "frompdf/engine/IIntakePrompts.h"
#include "frompdf/model/FromPDFModel.h"
#include "pdflib/service/DebenuService.h"
#include "tests/frompdf/TestPdfs.h"
#include "tests/support/TestFiles.h"

#include <QMimeData>
#include <QSettings>
#include <QtTest>

namespace {

// Answers the password prompts from a script: "close", "skip", "skipall" or "ok <password>".
class ScriptedPrompts : public IIntakePrompts
{
public:
    // Only askPasswordOrSkip follows the script; showAddProgress gives no progress object and
    // askPassword always declines.
    IProgress* showAddProgress() override { return nullptr; }
    void hideAddProgress() override {}
    bool askPassword(const QString&, QString*) override { return false; }
    PasswordChoice askPasswordOrSkip(const QString& fileName, QString* password) override
    {
        // Each prompt is logged with the name it is given; the tests expect names without the
        // suffix, such as "ask first".
        calls << QStringLiteral("ask ") + fileName;
        // Once the script runs out every further prompt is answered "skip", so an unexpected
        // prompt leaves its task out instead of failing inside the prompt.
        const QString answer = answers.isEmpty() ? QStringLiteral("skip") : answers.takeFirst();
        if (answer == QLatin1String("close"))
            return PasswordChoice::Closed;
        if (answer == QLatin1String("skipall"))
            return PasswordChoice::SkipAll;
        if (answer.startsWith(QLatin1String("ok "))) {
            *password = answer.mid(3);
            return PasswordChoice::Ok;
        }
        // Any other answer, including a bare "ok" with no space, counts as a skip.
        return PasswordChoice::Skip;
    }
    void showWrongPassword(const QString& fileName) override { calls << QStringLiteral("wrong ") + fileName; }
    void showUnreadableFiles(const QStringList& fileNames) override
    {
        calls << QStringLiteral("unreadable ") + fileNames.join(QLatin1Char(','));
    }

    // answers is consumed from the front, one entry per askPasswordOrSkip; calls records every
    // prompt and report in the order they happened.
    QStringList answers;
    QStringList calls;
};

// By default a task has three pages and converts to "doc"; ranges, split and password keep
// FromPDFTask's own defaults.
FromPDFTask makeTask(const QString& path, int pages = 3, const QString& format = QStringLiteral("doc"))
{
    FromPDFTask task;
    task.file = QFileInfo(path);
    task.pageCount = pages;
    task.format = format;
    return task;
}

FromPDFTask lockedTask(const QString& path)
{
    // A page count of 0 is what the Pages column shows as "All (?)", as showsEachTaskAsOneRow
    // checks.
    FromPDFTask task = makeTask(path, 0);
    task.passwordRequired = true;
    return task;
}

// Names are read in current row order, so comparing them after a sort or a drop checks the new
// order.
QStringList fileNames(const FromPDFModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.task(row).file.fileName();
    return names;
}

// Overload for the list that tasks() returns, which can hold fewer tasks than the model has rows.
QStringList fileNames(const FromPDFTaskList& tasks)
{
    QStringList names;
    for (const FromPDFTask& task : tasks)
        names << task.file.fileName();
    return names;
}

// Builds a drag payload from any text under the model's row-list MIME type, so dropMimeData can be
// fed payloads the model would never produce.
QMimeData* rowDrag(const QString& text)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(FromPDFModel::rowListMimeType()), text.toUtf8());
    return data;
}

} // namespace

// m_dir is the sandbox folder with the generated PDFs, and m_service is one PDF service shared by
// every intake the password tests create.
class FromPDFModelTest : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    QSharedPointer<DebenuService> m_service;

    // Four tasks 0.pdf .. 3.pdf.
    void fillFour(FromPDFModel* model)
    {
        FromPDFTaskList tasks;
        for (int i = 0; i < 4; ++i)
            tasks << makeTask(QStringLiteral("/docs/%1.pdf").arg(i));
        model->add(tasks);
    }

    bool dropRow(FromPDFModel* model, int source, int target)
    {
        // Two cells of the same row are selected; the payload names that row once per cell, and
        // the drop passes row and column -1 so the target index alone decides where it lands.
        QScopedPointer<QMimeData> data(model->mimeData({model->index(source, 0), model->index(source, 4)}));
        return model->dropMimeData(data.data(), Qt::MoveAction, -1, -1, model->index(target, 0));
    }

private slots:
    void initTestCase()
    {
        // The application identity is set before any settings are read, so QSettings and the
        // stored values used later resolve to one location.
        QCoreApplication::setOrganizationName(QStringLiteral("Zembrook"));
        QCoreApplication::setApplicationName(QStringLiteral("Zembrook PDF Converter"));
        registerFromPdfRecordTypes();
        m_dir = TestFiles::sandbox() + QStringLiteral("/model");
        // All three encrypted copies share the user password "secret" and owner password "owner";
        // the scripted answers rely on "secret".
        QVERIFY(TestPdfs::writeTextPdf(m_dir + "/plain.pdf", TestPdfs::numberedPages(4)));
        for (const char* name : {"first", "second", "third"})
            QVERIFY(TestPdfs::encryptPdf(m_dir + "/plain.pdf", m_dir + "/" + name + ".pdf", "secret", "owner"));
        m_service.reset(new DebenuService);
    }

    void showsEachTaskAsOneRow()
    {
        FromPDFModel model;
        // A name with two dots shows that the Filename column drops only the last suffix:
        // "report.final".
        FromPDFTask ranged = makeTask(QStringLiteral("/docs/report.final.pdf"), 12);
        // Ranges {1,3}, {5,5}, {8,9} are shown as "1-3, 5, 8-9": a one-page range shows a single
        // number.
        ranged.ranges = {{1, 3}, {5, 5}, {8, 9}};
        FromPDFTask unknown = lockedTask(QStringLiteral("/docs/locked.pdf"));
        FromPDFTask wmf = makeTask(QStringLiteral("/docs/pictures.pdf"), 12, QStringLiteral("wmf"));
        model.add({ranged, makeTask(QStringLiteral("/docs/whole.pdf"), 12), unknown, wmf});

        // Column 0 numbers rows from 1, column 1 shows the name, 3 the pages and 4 the format
        // under EditRole; columns 2 and 6 and the nonexistent row 4 give no data.
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(0, 0)).toInt(), 1);
        QCOMPARE(model.data(model.index(3, 0)).toInt(), 4);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("report.final"));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1-3, 5, 8-9"));
        QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("All (12)"));
        QCOMPARE(model.data(model.index(2, 3)).toString(), QStringLiteral("All (?)"));
        QCOMPARE(model.data(model.index(0, 4), Qt::EditRole).toString(), QStringLiteral("doc"));
        QVERIFY(!model.data(model.index(0, 2)).isValid());
        QVERIFY(!model.data(model.index(0, 6)).isValid());
        QVERIFY(!model.data(model.index(4, 1)).isValid());

        // A forced split format shows split whatever the task holds.
        QCOMPARE(model.data(model.index(3, 5)).toBool(), true);
        QCOMPARE(model.data(model.index(3, 1), FromPDFModel::ForcedSplitRole).toBool(), true);
        QCOMPARE(model.data(model.index(1, 5)).toBool(), false);

        // NeedsPasswordRole is true only for the locked row; FilePathRole gives the full path, and
        // OcrLanguageAppliesRole is true for "doc" and false for "wmf".
        QCOMPARE(model.data(model.index(2, 7), FromPDFModel::NeedsPasswordRole).toBool(), true);
        QCOMPARE(model.data(model.index(1, 7), FromPDFModel::NeedsPasswordRole).toBool(), false);
        QCOMPARE(model.data(model.index(2, 0), FromPDFModel::FilePathRole).toString(), QStringLiteral("/docs/locked.pdf"));
        QCOMPARE(model.data(model.index(0, 0), FromPDFModel::OcrLanguageAppliesRole).toBool(), true);
        QCOMPARE(model.data(model.index(3, 0), FromPDFModel::OcrLanguageAppliesRole).toBool(), false);

        // Only column 0 carries an alignment in its cells, while the Filename header carries one
        // of its own.
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), 132);
        QVERIFY(!model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);

        QStringList headers;
        for (int column = 0; column < 8; ++column)
            headers << model.headerData(column, Qt::Horizontal).toString();
        // Columns 2 and 7 have empty headers, and vertical headers give nothing.
        QCOMPARE(headers, QStringList({"#", "Filename", "", "Pages", "To", "Split", "Password", ""}));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    }

    void sortsByFileNameOnly()
    {
        FromPDFModel model;
        // Sorting on column 3 leaves the order as added; sorting on column 1 compares file names
        // alone, so "/y/A.pdf" comes first although its directory would sort last.
        model.add({makeTask("/x/b.pdf"), makeTask("/y/A.pdf"), makeTask("/a/c.pdf")});
        model.sort(3, Qt::AscendingOrder);
        QCOMPARE(fileNames(model), QStringList({"b.pdf", "A.pdf", "c.pdf"}));
        model.sort(1, Qt::AscendingOrder);
        QCOMPARE(fileNames(model), QStringList({"A.pdf", "b.pdf", "c.pdf"}));
        model.sort(1, Qt::DescendingOrder);
        QCOMPARE(fileNames(model), QStringList({"c.pdf", "b.pdf", "A.pdf"}));
    }

    void dragsMoveOneRow_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("order");
        // A moved row takes the target's position and the rows between shift: dropping row 0 on
        // row 1 gives 1, 0, 2, 3, and row 3 on row 0 gives 3, 0, 1, 2.
        QTest::newRow("0 onto 1") << 0 << 1 << QStringList({"1.pdf", "0.pdf", "2.pdf", "3.pdf"});
        QTest::newRow("3 onto 0") << 3 << 0 << QStringList({"3.pdf", "0.pdf", "1.pdf", "2.pdf"});
        QTest::newRow("0 onto 3") << 0 << 3 << QStringList({"1.pdf", "2.pdf", "3.pdf", "0.pdf"});
        QTest::newRow("2 onto 1") << 2 << 1 << QStringList({"0.pdf", "2.pdf", "1.pdf", "3.pdf"});
    }

    void dragsMoveOneRow()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QStringList, order);
        FromPDFModel model;
        fillFour(&model);
        QSignalSpy moved(&model, &FromPDFModel::rowMoved);
        QVERIFY(dropRow(&model, source, target));
        QCOMPARE(fileNames(model), order);
        QCOMPARE(moved.count(), 1);
        // The first argument of rowMoved is the moved row's new position, which equals the target.
        QCOMPARE(moved.first().first().toInt(), target);
        // Column 0 numbers the rows in their new order.
        QCOMPARE(model.data(model.index(target, 0)).toInt(), target + 1);
    }

    // Drags that name no row of this table, come from elsewhere or land nowhere change nothing.
    void refusesDragsItCannotPlace()
    {
        FromPDFModel model;
        fillFour(&model);
        const QStringList before = fileNames(model);
        QSignalSpy moved(&model, &FromPDFModel::rowMoved);

        QScopedPointer<QMimeData> data(model.mimeData({model.index(2, 0), model.index(2, 7)}));
        // Each selected index adds its row and a "|", so two cells of row 2 give "2|2|".
        QCOMPARE(QString::fromUtf8(data->data(QLatin1String(FromPDFModel::rowListMimeType()))), QStringLiteral("2|2|"));

        // Row 7 beyond the end, a negative row, a non-number, an empty entry and no data at all
        // are each refused when dropped on row 1.
        for (const QString& text : {QStringLiteral("7|7|"), QStringLiteral("-1|"), QStringLiteral("abc|"),
                                    QStringLiteral("|"), QString()}) {
            QScopedPointer<QMimeData> foreign(rowDrag(text));
            QVERIFY2(!model.dropMimeData(foreign.data(), Qt::MoveAction, -1, -1, model.index(1, 0)), qPrintable(text));
        }
        // "1|" is well formed, yet it is refused with no target and when dropped on row 1 itself.
        QScopedPointer<QMimeData> valid(rowDrag(QStringLiteral("1|")));
        QVERIFY(!model.dropMimeData(valid.data(), Qt::MoveAction, -1, -1, QModelIndex()));
        QVERIFY(!model.dropMimeData(valid.data(), Qt::MoveAction, -1, -1, model.index(1, 0)));
        // File URLs are not a row drag, so this drop path refuses them.
        QMimeData urls;
        urls.setUrls({QUrl::fromLocalFile("/docs/new.pdf")});
        QVERIFY(!model.dropMimeData(&urls, Qt::MoveAction, -1, -1, model.index(1, 0)));
        // IgnoreAction reports success without moving anything; the spy still counts no move at
        // the end.
        QVERIFY(model.dropMimeData(valid.data(), Qt::IgnoreAction, -1, -1, model.index(3, 0)));

        // A drag started before rows were removed names a row that is gone.
        QScopedPointer<QMimeData> stale(model.mimeData({model.index(3, 0)}));
        // Rows 2 and 3 go, so the stale payload "3|" names a row that no longer exists.
        model.removeRows(2, 2);
        QVERIFY(!model.dropMimeData(stale.data(), Qt::MoveAction, -1, -1, model.index(0, 0)));

        // Only the removal changed the list: the first two names are all that remain.
        QCOMPARE(fileNames(model), before.mid(0, 2));
        QCOMPARE(moved.count(), 0);
    }

    void formatDecidesSplitAndOcrLanguage()
    {
        FromPDFModel model;
        // The lambda supplies the OCR language filled in whenever a format needs one.
        model.setDefaultOcrLanguage([] { return QStringLiteral("DE"); });
        FromPDFTask tiff = makeTask("/docs/t.pdf", 3, QStringLiteral("tiff"));
        tiff.split = true;
        model.add({tiff, makeTask("/docs/e.pdf", 3, QStringLiteral("eps")), makeTask("/docs/w.pdf", 3, QStringLiteral("wmf"))});

        // Trace for the tiff row with split on: "docx" clears split and sets the language to "DE",
        // "png" forces split on and clears the language, "txt" restores both.
        model.setFormat(0, QStringLiteral("docx"));
        QCOMPARE(model.task(0).split, false);
        QCOMPARE(model.task(0).ocrLanguage, QStringLiteral("DE"));
        model.setFormat(0, QStringLiteral("png"));
        QCOMPARE(model.task(0).split, true);
        QVERIFY(model.task(0).ocrLanguage.isEmpty());
        model.setFormat(0, QStringLiteral("txt"));
        QCOMPARE(model.task(0).split, false);
        QCOMPARE(model.task(0).ocrLanguage, QStringLiteral("DE"));

        // The eps and wmf rows still show split after turning split off for all, since their
        // format forces it.
        model.setSplitForAll(false);
        QCOMPARE(model.data(model.index(1, 5)).toBool(), true);
        QCOMPARE(model.data(model.index(2, 5)).toBool(), true);
        model.setSplitForAll(true);
        QCOMPARE(model.task(0).split, true);
        // Row 0 is "txt" by now, so setSplitForAll(true) set split on and toggleSplit turns it off
        // again.
        model.toggleSplit(0);
        QCOMPARE(model.task(0).split, false);

        // After "rtf" for all, even the former eps and wmf rows lose split and gain the default
        // language.
        model.setFormatForAll(QStringLiteral("rtf"));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(model.task(row).format, QStringLiteral("rtf"));
            QCOMPARE(model.task(row).split, false);
            QCOMPARE(model.task(row).ocrLanguage, QStringLiteral("DE"));
        }

        // Rows outside the list are ignored.
        model.setFormat(7, QStringLiteral("png"));
        model.toggleSplit(-1);
        model.setPageRanges(3, {{1, 1}});
        // Out-of-range calls neither add nor remove rows.
        QCOMPARE(model.rowCount(), 3);
    }

    void tasksCarryRangesAndTheOcrSetting()
    {
        // No default-language callback is set on this model, so the "fra" written here is where
        // the docx tasks' OCR language comes from.
        QSettings file(StoredValues::configFilePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        file.setValue(QLatin1String(StoredValues::Keys::ocrLanguage()), QStringLiteral("fra"));
        file.sync();
        FromPDFModel model;
        FromPDFTask ranged = makeTask("/docs/r.pdf", 12, QStringLiteral("docx"));
        model.add({makeTask("/docs/w.pdf", 12, QStringLiteral("docx")), ranged, makeTask("/docs/p.pdf", 5, QStringLiteral("png"))});
        model.setPageRanges(1, {{2, 2}, {5, 7}});

        // tasks() fills in its copies: a whole-document task gets the single range 1 to pageCount
        // with rangesChosen false, chosen ranges are kept and marked, and the png task gets no OCR
        // language.
        const FromPDFTaskList tasks = model.tasks();
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(tasks.at(0).ranges, PageRangeList({{1, 12}}));
        QCOMPARE(tasks.at(0).rangesChosen, false);
        QCOMPARE(tasks.at(1).ranges, PageRangeList({{2, 2}, {5, 7}}));
        QCOMPARE(tasks.at(1).rangesChosen, true);
        QCOMPARE(tasks.at(0).ocrLanguage, QStringLiteral("fra"));
        QVERIFY(tasks.at(2).ocrLanguage.isEmpty());
        // The rows themselves keep "the whole document".
        QVERIFY(model.task(0).ranges.isEmpty());
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("All (12)"));
        // The stored language is removed again so other tests do not pick it up.
        file.remove(QLatin1String(StoredValues::Keys::ocrLanguage()));
    }

    void asksForMissingPasswordsBeforeConverting()
    {
        ScriptedPrompts prompts;
        // The model reaches the prompts only through this intake, which opens files through the
        // shared service.
        FromPdfIntake intake(m_service, &prompts);
        FromPDFModel model;
        model.setIntake(&intake);
        FromPDFTask known = lockedTask(m_dir + "/second.pdf");
        // With a password and page count already known, second.pdf passes without a prompt, so no
        // "ask second" appears.
        known.password = QStringLiteral("secret");
        known.pageCount = 4;
        model.add({lockedTask(m_dir + "/first.pdf"), known, lockedTask(m_dir + "/third.pdf")});

        // A wrong password is reported and asked again; closing the prompt leaves the task out.
        prompts.answers = QStringList{"ok wrong", "ok secret", "close"};
        FromPDFTaskList tasks = model.tasks();
        // Trace: "ok wrong" fails and is reported, "ok secret" opens first.pdf, and "close" at
        // third.pdf leaves third out.
        QCOMPARE(prompts.calls, QStringList({"ask first", "wrong first", "ask first", "ask third"}));
        QCOMPARE(fileNames(tasks), QStringList({"first.pdf", "second.pdf"}));
        QCOMPARE(tasks.at(0).password, QStringLiteral("secret"));
        // Opening the file with the password fills in its page count of 4 and the range 1 to 4.
        QCOMPARE(tasks.at(0).pageCount, 4);
        QCOMPARE(tasks.at(0).ranges, PageRangeList({{1, 4}}));
        QVERIFY(tasks.at(0).passwordRequired);
        QVERIFY(tasks.at(0).encrypted);
        // The row keeps the working password: the next conversion does not ask for it.
        QCOMPARE(model.task(0).password, QStringLiteral("secret"));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("All (4)"));

        prompts.calls.clear();
        // On the second run only third.pdf is asked again, and "skip" leaves it out once more.
        prompts.answers = QStringList{"skip"};
        tasks = model.tasks();
        QCOMPARE(prompts.calls, QStringList({"ask third"}));
        QCOMPARE(fileNames(tasks), QStringList({"first.pdf", "second.pdf"}));
    }

    void skipAllLeavesOutEveryRemainingProtectedTask()
    {
        ScriptedPrompts prompts;
        FromPdfIntake intake(m_service, &prompts);
        FromPDFModel model;
        model.setIntake(&intake);
        model.add({lockedTask(m_dir + "/first.pdf"), makeTask(m_dir + "/plain.pdf", 4), lockedTask(m_dir + "/second.pdf"),
                   lockedTask(m_dir + "/third.pdf")});
        // "skipall" at the first prompt means second.pdf and third.pdf are never asked, while the
        // unprotected plain.pdf passes without a prompt.
        prompts.answers = QStringList{"skipall"};
        const FromPDFTaskList tasks = model.tasks();
        QCOMPARE(prompts.calls, QStringList({"ask first"}));
        QCOMPARE(fileNames(tasks), QStringList({"plain.pdf"}));
    }

    // A protected file that vanished since it was added cannot be opened with any password.
    void skipsAProtectedFileThatIsGone()
    {
        // The copy exists when the task is added and is deleted before tasks() runs.
        QVERIFY(QFile::copy(m_dir + "/first.pdf", m_dir + "/gone.pdf"));
        ScriptedPrompts prompts;
        FromPdfIntake intake(m_service, &prompts);
        FromPDFModel model;
        model.setIntake(&intake);
        model.add({lockedTask(m_dir + "/gone.pdf")});
        QVERIFY(QFile::remove(m_dir + "/gone.pdf"));
        prompts.answers = QStringList{"ok secret"};
        QVERIFY(model.tasks().isEmpty());
        // The prompt still appears; once the password is given, the failed open is reported as an
        // unreadable file under its full name, not as a wrong password.
        QCOMPARE(prompts.calls, QStringList({"ask gone", "unreadable gone.pdf"}));
    }
};

QTEST_MAIN(FromPDFModelTest)
#include "test_frompdfmodel.moc"
