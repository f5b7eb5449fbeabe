/*
 * Runs FromPDFToDoc against RecordingPdf2Word, which init re-registers before each test. That
 * class records every conversion call: the options set in order, argument values and variant
 * types, progress answers, sink connections and live objects. setScript decides a call's result,
 * and failOption makes one option fail. The converter folds each outcome into status(), where 0 is
 * success and 4 or 5 is failure. RecordingProgress supplies the pause, resume and stop requests
 * that the progress callback answers.
 */
#include "frompdf/word/FromPDFToDoc.h"
#include "platform/pdf2word/com/ComClassTable.h"
#include "tests/frompdf/engine/RecordingProgress.h"
#include "tests/frompdf/word/RecordingPdf2Word.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

using Options = QList<QPair<int, LONG>>;

// The exact ids, values and order that the converter must set; only id 19 varies, taking the mode
// given to setMode.
Options expectedOptions(LONG mode)
{
    return {{10, 75}, {13, 60000000}, {14, 0}, {17, 0}, {18, -1}, {15, 1}, {16, 1}, {19, mode}, {25, 1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, 0}, {26, 0}, {27, 0}, {29, 0}, {28, 0}};
}

QString outputPath(const QString& name)
{
    return TestFiles::sandbox() + QLatin1Char('/') + name;
}

} // namespace

class FromPDFToDocTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        RecordingPdf2Word::install();
    }

    void setsOptionsInOrderAndPassesTypedArguments()
    {
        for (int mode : {0, 2}) {
            // Re-registering per mode empties calls(), so each pass sees its own single call
            // instead of two.
            RecordingPdf2Word::install();
            // The arguments are source, an empty password, output, first page 3, last page 5 and
            // no progress object.
            FromPDFToDoc converter(QStringLiteral("/in/source.pdf"), QString(), outputPath(QStringLiteral("a.docx")), 3, 5, nullptr);
            converter.setMode(mode);
            QSignalSpy finished(&converter, &FromPDFToDoc::finished);
            converter.convert();
            QCOMPARE(converter.status(), 0);
            QCOMPARE(finished.count(), 1);
            const QList<RecordingPdf2Word::Call> calls = RecordingPdf2Word::calls();
            QCOMPARE(calls.size(), 1);
            const RecordingPdf2Word::Call& call = calls.first();
            QCOMPARE(call.options, expectedOptions(mode));
            QCOMPARE(call.source, QStringLiteral("/in/source.pdf"));
            QCOMPARE(call.output, outputPath(QStringLiteral("a.docx")));
            // An empty password is an empty string, not a missing argument.
            QCOMPARE(call.passwordType, VARTYPE(VT_BSTR));
            QCOMPARE(call.password, QString());
            QCOMPARE(call.firstType, VARTYPE(VT_INT));
            QCOMPARE(call.lastType, VARTYPE(VT_INT));
            QCOMPARE(call.first, 3);
            QCOMPARE(call.last, 5);
            // One sink connection is made for the call.
            QCOMPARE(call.connections, 1);
            // The sink is disconnected and the component released afterwards.
            QCOMPARE(RecordingPdf2Word::alive(), 0);
        }
    }

    void reducesResultsToStatus_data()
    {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<int>("status");
        // Both success codes give 0; the two layout rows give 5; the open failure and E_FAIL give
        // 4.
        QTest::newRow("success") << qint64(S_OK) << 0;
        QTest::newRow("success without some pictures") << qint64(PDF2WORD_S_LEFT_OUT) << 0;
        QTest::newRow("layout cannot keep the text") << qint64(0x80050002) << 5;
        QTest::newRow("layout writer failed") << qint64(0x80050003) << 5;
        QTest::newRow("open failed") << qint64(0x80050001) << 4;
        QTest::newRow("general failure") << qint64(E_FAIL) << 4;
    }

    void reducesResultsToStatus()
    {
        QFETCH(qint64, result);
        QFETCH(int, status);
        // The column is qint64 because codes such as 0x80050002 exceed int; here the value is
        // narrowed back to an HRESULT, which the script returns without converting.
        RecordingPdf2Word::setScript([result](RecordingPdf2Word&, RecordingPdf2Word::Call&) { return HRESULT(result); });
        FromPDFToDoc converter(QStringLiteral("/in/a.pdf"), QStringLiteral("secret"), outputPath(QStringLiteral("b.docx")), 1, 1, nullptr);
        converter.convert();
        QCOMPARE(converter.status(), status);
        QCOMPARE(RecordingPdf2Word::calls().value(0).password, QStringLiteral("secret"));
    }

    void failingOptionStopsBeforeConverting()
    {
        // A failure setting option 17 gives status 4, no conversion call and no object left alive.
        RecordingPdf2Word::failOption(17, E_INVALIDARG);
        FromPDFToDoc converter(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("c.docx")), 1, 1, nullptr);
        converter.convert();
        QCOMPARE(converter.status(), 4);
        QVERIFY(RecordingPdf2Word::calls().isEmpty());
        QCOMPARE(RecordingPdf2Word::alive(), 0);
    }

    void componentThatCannotBeCreatedIsAFailure()
    {
        // With the class revoked, creation fails; finished is still emitted exactly once.
        ComClassTable::revokeClass(QStringLiteral(PDF2WORD_PROGID).toStdWString());
        FromPDFToDoc missing(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("d.docx")), 1, 1, nullptr);
        QSignalSpy finished(&missing, &FromPDFToDoc::finished);
        missing.convert();
        QCOMPARE(missing.status(), 4);
        QCOMPARE(finished.count(), 1);

        // A factory that returns E_OUTOFMEMORY also gives status 4.
        ComClassTable::registerClass(QStringLiteral(PDF2WORD_PROGID).toStdWString(),
                                     [](IUnknown*, REFIID, void**) { return HRESULT(E_OUTOFMEMORY); });
        FromPDFToDoc refused(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("d.docx")), 1, 1, nullptr);
        refused.convert();
        QCOMPARE(refused.status(), 4);
    }

    void relaysProgressAndAnswersGoOn()
    {
        RecordingProgress progress;
        // Pages 4 to 6 give three progress calls; each is relayed, the last as (3, 3), and each is
        // answered 0 to go on.
        FromPDFToDoc converter(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("e.docx")), 4, 6, &progress);
        QSignalSpy relayed(&converter, &FromPDFToDoc::progressChanged);
        converter.convert();
        QCOMPARE(converter.status(), 0);
        QCOMPARE(relayed.count(), 3);
        QCOMPARE(relayed.at(2), (QList<QVariant>{3, 3}));
        QCOMPARE(RecordingPdf2Word::calls().value(0).answers, (QList<LONG>{0, 0, 0}));
    }

    void pauseHoldsTheComponentUntilResumeOrStop()
    {
        RecordingProgress progress;
        // Pausing before convert makes the first progress callback wait; the thread resumes after
        // 400 ms, so at least 350 ms must pass, leaving a 50 ms margin.
        progress.pause();
        QElapsedTimer clock;
        clock.start();
        QThread* resumer = QThread::create([&] {
            QThread::msleep(400);
            progress.resume();
        });
        resumer->start();
        FromPDFToDoc converter(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("f.docx")), 1, 1, &progress);
        converter.convert();
        resumer->wait();
        delete resumer;
        QVERIFY(clock.elapsed() >= 350);
        QCOMPARE(converter.status(), 0);
        QCOMPARE(RecordingPdf2Word::calls().value(0).answers, QList<LONG>{0});

        // A stop while paused answers -1 without waiting for a resume.
        RecordingPdf2Word::install();
        progress.pause();
        // Because stop is already set when the callback arrives, it answers -1 at once, well under
        // 300 ms, and the run ends with status 4.
        progress.stop();
        clock.restart();
        FromPDFToDoc stopped(QStringLiteral("/in/a.pdf"), QString(), outputPath(QStringLiteral("g.docx")), 1, 2, &progress);
        stopped.convert();
        QVERIFY(clock.elapsed() < 300);
        QCOMPARE(RecordingPdf2Word::calls().value(0).answers, QList<LONG>{-1});
        QCOMPARE(stopped.status(), 4);
    }

    void stopLeavesAFailureAndNoFile()
    {
        // A component that writes its output and ignores the stop answer.
        RecordingPdf2Word::setScript([](RecordingPdf2Word& component, RecordingPdf2Word::Call& call) {
            // The script writes a partial file, reports progress 1 of 2 and returns S_OK whatever
            // the answer; the converter still gives status 4 and removes the file.
            TestFiles::writeFile(call.output, "partial");
            component.progress(call, 1, 2);
            return HRESULT(S_OK);
        });
        RecordingProgress progress;
        progress.stop();
        const QString output = outputPath(QStringLiteral("h.docx"));
        FromPDFToDoc converter(QStringLiteral("/in/a.pdf"), QString(), output, 1, 2, &progress);
        converter.convert();
        QCOMPARE(RecordingPdf2Word::calls().value(0).answers, QList<LONG>{-1});
        QCOMPARE(converter.status(), 4);
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(FromPDFToDocTest)
#include "test_frompdftodoc.moc"
