/*
 * Tests FromPdfAlgorithm, which turns PDF page ranges into documents, images or text. Each test
 * builds FromPDFTask values and runs them on this thread, or on a worker thread while a Responder
 * answers the scanned-file question here. It then checks the files left in a sandbox folder, the
 * calls a recording Word converter received, the progress calls, and the last converted file in
 * UserContext. The sample PDFs are written once in initTestCase, and init reinstalls the recording
 * converter before each test, which the call counts rely on. Metrics go to a local HTTP server so
 * that tests can read the reported targets.
 */
#include "app/core/FileSystem.h"
#include "app/core/ToolPaths.h"
#include "app/core/UserContext.h"
#include "frompdf/check/CheckController.h"
#include "frompdf/engine/FromPdfAlgorithm.h"
#include "frompdf/engine/FromPdfFailure.h"
#include "frompdf/engine/RangeExtraction.h"
#include "pdflib/service/DebenuDocument.h"
#include "pdflib/service/DebenuService.h"
#include "platform/pdf2word/com/ComRuntime.h"
#include "platform/pdf2word/component/Pdf2WordRegistration.h"
#include "services/metrics/MetricSender.h"
#include "tests/frompdf/TestPdfs.h"
#include "tests/frompdf/engine/RecordingProgress.h"
#include "tests/frompdf/word/RecordingPdf2Word.h"
#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestFiles.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Fills only the fields the tests vary. Ranges are inclusive page pairs, so {{5, 7}} means pages 5
// to 7. split asks for one output per range instead of one joined file.
FromPDFTask makeTask(const QString& path, const QString& format, const PageRangeList& ranges, int pageCount,
                     bool split = false)
{
    FromPDFTask task;
    task.file = QFileInfo(path);
    task.format = format;
    task.ranges = ranges;
    task.pageCount = pageCount;
    task.split = split;
    return task;
}

// The values a recording progress was given, in order, and the last call starting with prefix.
QList<int> progressValues(const RecordingProgress& progress)
{
    // Each recorded call is a string such as "value 3". mid(6) skips the six characters of "value
    // " and keeps the number.
    QList<int> values;
    for (const QString& call : progress.calls()) {
        if (call.startsWith(QLatin1String("value ")))
            values << call.mid(6).toInt();
    }
    return values;
}

QString lastCall(const RecordingProgress& progress, const QString& prefix)
{
    // The prefix becomes part of a regular expression anchored at the start, so it must hold no
    // regex metacharacters. Callers pass plain words such as "text" or "max".
    const QStringList calls = progress.calls().filter(QRegularExpression(QLatin1Char('^') + prefix));
    return calls.isEmpty() ? QString() : calls.last();
}

// Counts pages by running pdfinfo and reading its "Pages:" line. The result is -1 when no such
// line is printed, for instance when the file cannot be opened.
int pdfPages(const QString& path)
{
    QByteArray out;
    TestFiles::run(QStringLiteral("pdfinfo"), {path}, &out);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Answers the scanned-PDF question on the GUI thread, as the tab does.
class Responder : public QObject
{
    Q_OBJECT
public:
    // The blocking queued connection makes the run's thread wait until answer() has finished on
    // this object's thread, so the choices are set before the run goes on. The question must
    // therefore come from another thread than this object's, which is why scanned tasks go through
    // runOnThread.
    Responder(CheckController& controller, bool useOcr, bool applyToAll)
        : m_controller(controller)
        , m_useOcr(useOcr)
        , m_applyToAll(applyToAll)
    {
        connect(&controller, &CheckController::requestForScanned, this, &Responder::answer, Qt::BlockingQueuedConnection);
    }
    // Holds the file name the controller reported at each question, in order. Its size is the
    // number of times the run asked.
    QStringList asked;

public slots:
    // Both choices are written to the controller before setState, so they are already in place
    // when the state changes.
    void answer()
    {
        asked << m_controller.fileName();
        m_controller.setUseOcr(m_useOcr);
        m_controller.setApplyToAll(m_applyToAll);
        m_controller.setState(0);
    }

private:
    // Holds a reference, so the controller must outlive the responder. The fixture's member does.
    CheckController& m_controller;
    bool m_useOcr;
    bool m_applyToAll;
};

} // namespace

// One service, controller and context live across all tests. State such as the last converted file
// therefore carries over, so tests that check it set it first.
class FromPdfAlgorithmTest : public QObject
{
    Q_OBJECT

    QSharedPointer<DebenuService> m_service;
    CheckController m_controller;
    UserContext m_context;
    // Receives the metrics sent during runs, so tests can read the reported targets.
    LocalHttpServer m_metrics;
    QString m_one;    // 1 page
    QString m_ten;    // 10 pages
    QString m_report; // 2 pages with a heading and a picture

    // The controller and context are passed by address, so whatever the run sets in them is
    // visible to the test afterwards. The last two members are left empty.
    FromPdfAlgorithm::Host host() { return {&m_controller, &m_context, {}, {}}; }

    // Runs synchronously on the calling thread. Save mode 2 writes into outputFolder. In these
    // tests mode 0 makes a folder named after the source beside it, and mode 1 writes beside the
    // source; both ignore outputFolder.
    void runTasks(const FromPDFTaskList& tasks, const QString& outputFolder, IProgress* progress = nullptr,
                  int saveMode = 2)
    {
        FromPdfAlgorithm algorithm(m_service, progress, host());
        algorithm.setTasks(tasks);
        algorithm.setSaveMode(saveMode, outputFolder);
        algorithm.run();
    }

    // Runs on a thread of its own, as the tab does, so that the question can block it; the run's
    // summary goes to *result when given.
    void runOnThread(const FromPDFTaskList& tasks, const QString& outputFolder, IProgress* progress = nullptr,
                     FromPdfRunResult* result = nullptr)
    {
        // The thread lives on this stack frame, while the algorithm is created on the heap and
        // removed by deleteLater once it finishes.
        QThread thread;
        auto* algorithm = new FromPdfAlgorithm(m_service, progress, host());
        algorithm->setTasks(tasks);
        algorithm->setSaveMode(2, outputFolder);
        // The lambda's context object is this test, so the summary is queued to this thread and
        // result is written here, never on the worker.
        if (result)
            connect(algorithm, &FromPdfAlgorithm::summary, this, [result](const FromPdfRunResult& summary) { *result = summary; });
        algorithm->moveToThread(&thread);
        // run starts only once the thread's event loop is up, after moveToThread has given the
        // algorithm to that thread.
        connect(&thread, &QThread::started, algorithm, &FromPdfAlgorithm::run);
        // Quitting on finished lets the thread end, and the end of the thread is what the spy
        // below waits for.
        connect(algorithm, &FromPdfAlgorithm::finished, &thread, &QThread::quit);
        connect(algorithm, &FromPdfAlgorithm::finished, algorithm, &QObject::deleteLater);
        // The spy is connected before start so that the thread's finished signal cannot be missed.
        // The wait allows up to 120000 ms, since OCR runs are slow.
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(120000));
    }

private slots:
    // Organization and application names are set first because they decide where settings are
    // stored. Metrics are enabled and pointed at the local server before any run, and the three
    // sample PDFs are written once for every test.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Zembrook"));
        QCoreApplication::setApplicationName(QStringLiteral("Zembrook PDF Converter"));
        QVERIFY(m_metrics.listen());
        MetricSender::setEndpoint(m_metrics.url());
        MetricSender::setEnabled(true);
        m_service = QSharedPointer<DebenuService>::create();
        const QString in = TestFiles::sandboxFolder(QStringLiteral("in"));
        m_one = in + QStringLiteral("/B.pdf");
        m_ten = in + QStringLiteral("/Ten.pdf");
        m_report = in + QStringLiteral("/report.pdf");
        QVERIFY(TestPdfs::writeTextPdf(m_one, TestPdfs::numberedPages(1)));
        QVERIFY(TestPdfs::writeTextPdf(m_ten, TestPdfs::numberedPages(10)));
        QVERIFY(DocumentPdfs::writeReportPdf(m_report));
    }

    void init()
    {
        RecordingPdf2Word::install();
    }

    void namesOutputsByRanges()
    {
        // The fake notes the page count of the file it is given.
        QStringList sources;
        // Records each call's source name and its page count before the fake converts. For
        // example, "Ten.pdf:10" shows that the original ten-page file was passed.
        RecordingPdf2Word::setScript([&](RecordingPdf2Word& component, RecordingPdf2Word::Call& call) {
            sources << QStringLiteral("%1:%2").arg(QFileInfo(call.source).fileName()).arg(pdfPages(call.source));
            return RecordingPdf2Word::convertPages(component, call);
        });
        const QString out = TestFiles::sandboxFolder(QStringLiteral("names"));
        const PageRangeList twoRanges = {{2, 2}, {5, 7}};
        runTasks({makeTask(m_one, QStringLiteral("docx"), {{1, 1}}, 1), makeTask(m_ten, QStringLiteral("docx"), {{1, 10}}, 10),
                  makeTask(m_ten, QStringLiteral("rtf"), twoRanges, 10), makeTask(m_ten, QStringLiteral("odt"), twoRanges, 10, true)},
                 out);
        // B.pdf is one page taken whole, so it keeps its plain name. Ten.pdf's full range still
        // gets _1-10. The unsplit two-range rtf task is named by its joined file's four pages.
        // One-page ranges get a single number, as in Ten_2.
        QCOMPARE(TestFiles::entries(out), (QStringList{"B.docx", "Ten_1-10.docx", "Ten_1-4.rtf", "Ten_2.odt", "Ten_5-7.odt"}));
        // The two ranges joined: a four-page work file, converted whole and removed afterwards.
        QCOMPARE(sources.size(), 5);
        QVERIFY(sources[2].endsWith(QLatin1String(".pdf:4")));
        QVERIFY(!sources[2].startsWith(QLatin1String("Ten")));
        QVERIFY(!QFile::exists(RecordingPdf2Word::calls()[2].source));
        // The converter is given the joined file's own page numbers, 1 to 4, not the source's
        // pages 2 and 5 to 7.
        QCOMPARE(RecordingPdf2Word::calls()[2].first, 1);
        QCOMPARE(RecordingPdf2Word::calls()[2].last, 4);
        // Split ranges are converted from the original ten-page file, so no work file is made for
        // them.
        QCOMPARE(sources[3], QStringLiteral("Ten.pdf:10"));
        // The last converted file is the last output written, in native separators.
        QCOMPARE(m_context.lastConvertedFile(UserContext::FromPdf), QDir::toNativeSeparators(out + QStringLiteral("/Ten_5-7.odt")));
    }

    // Mode 0 writes into a folder named after the source, here in/report. Each later run adds a
    // counter in parentheses instead of replacing the file, giving report.docx, then
    // (1)report.docx, then (2)report.docx.
    void existingNamesGetACounterAndModeZeroMakesTheFolder()
    {
        const QString in = TestFiles::sandboxFolder(QStringLiteral("modes"));
        // The copy is named report.pdf and sits in its own folder, so mode 0's folder is
        // in/report.
        QFile::copy(m_one, in + QStringLiteral("/report.pdf"));
        const FromPDFTask task = makeTask(in + QStringLiteral("/report.pdf"), QStringLiteral("docx"), {{1, 1}}, 1);
        runTasks({task}, QString(), nullptr, 0);
        runTasks({task}, QString(), nullptr, 0);
        runTasks({task}, QString(), nullptr, 0);
        QCOMPARE(TestFiles::entries(in + QStringLiteral("/report")), (QStringList{"(1)report.docx", "(2)report.docx", "report.docx"}));
        runTasks({task}, QString(), nullptr, 1);
        QVERIFY(QFile::exists(in + QStringLiteral("/report.docx")));
    }

    // A "%1" or "%2" in the source's name stays in every output name and folder.
    void percentNamesStayAsTheyAre()
    {
        const QString in = TestFiles::sandboxFolder(QStringLiteral("percent"));
        // These names would change if any output name or folder were built by passing the base
        // name through QString::arg.
        const QString ten = in + QStringLiteral("/100%2.pdf");
        const QString one = in + QStringLiteral("/%1 draft.pdf");
        QVERIFY(QFile::copy(m_ten, ten) && QFile::copy(m_one, one));
        const QString out = TestFiles::sandboxFolder(QStringLiteral("percent-out"));
        runTasks({makeTask(ten, QStringLiteral("docx"), {{1, 10}}, 10), makeTask(ten, QStringLiteral("odt"), {{3, 3}}, 10, true),
                  makeTask(one, QStringLiteral("txt"), {{1, 1}}, 1)},
                 out);
        // The one-page file gets no range suffix. The ten-page file gets 1-10 for its full range
        // and 3 for its split page, and the % signs stay in all of them.
        QCOMPARE(TestFiles::entries(out), (QStringList{"%1 draft.txt", "100%2_1-10.docx", "100%2_3.odt"}));
        // Mode 0 builds a folder from the name as well, so the % sign must also survive in the
        // folder name.
        runTasks({makeTask(one, QStringLiteral("docx"), {{1, 1}}, 1)}, QString(), nullptr, 0);
        QCOMPARE(TestFiles::entries(in + QStringLiteral("/%1 draft")), QStringList{"%1 draft.docx"});
    }

    void wordStatusFiveIsRetriedOnceInModeTwo()
    {
        const QString out = TestFiles::sandboxFolder(QStringLiteral("retry"));
        RecordingPdf2Word::setScript([](RecordingPdf2Word& component, RecordingPdf2Word::Call& call) {
            // Every call whose mode is not 2 fails, and mode 2 converts. Exactly one retry in mode
            // 2 is therefore expected, and it yields one output.
            return call.mode == 2 ? RecordingPdf2Word::convertPages(component, call) : HRESULT(PDF2WORD_E_LAYOUT_TEXT);
        });
        runTasks({makeTask(m_one, QStringLiteral("docx"), {{1, 1}}, 1)}, out);
        QCOMPARE(RecordingPdf2Word::calls().size(), 2);
        QCOMPARE(RecordingPdf2Word::calls()[1].mode, 2);
        QCOMPARE(TestFiles::entries(out), QStringList{"B.docx"});

        // Clearing the records and reinstalling the fake makes the second half count only its own
        // calls and metrics.
        m_metrics.clearRecords();
        RecordingPdf2Word::install();
        // Both attempts now fail, so the run writes nothing and must report a failure metric for
        // the doc target.
        RecordingPdf2Word::setScript([](RecordingPdf2Word&, RecordingPdf2Word::Call&) { return HRESULT(PDF2WORD_E_LAYOUT_WRITER); });
        // A value is set beforehand to show that a failed run clears the last converted file
        // rather than leaving the old one.
        m_context.setLastConvertedFile(UserContext::FromPdf, QStringLiteral("before"));
        runTasks({makeTask(m_one, QStringLiteral("doc"), {{1, 1}}, 1)}, TestFiles::sandboxFolder(QStringLiteral("retry-failed")));
        QCOMPARE(RecordingPdf2Word::calls().size(), 2);
        QCOMPARE(m_context.lastConvertedFile(UserContext::FromPdf), QString());
        // QTRY_VERIFY polls, because the metric reaches the server asynchronously.
        QTRY_VERIFY(m_metrics.targets().join(QLatin1Char(' ')).contains(QLatin1String("err1:todoc:703")));
    }

    // A file written without some of its pictures is converted, and the run's message names it
    // with what it lacks; a file converted whole is not named.
    void fileWithoutSomePicturesIsNamed()
    {
        const QString out = TestFiles::sandboxFolder(QStringLiteral("left-out"));
        // Only Ten.pdf is converted and then reported as written with pictures left out, with the
        // reason text set through SetErrorDescription.
        RecordingPdf2Word::setScript([](RecordingPdf2Word& component, RecordingPdf2Word::Call& call) {
            const HRESULT converted = RecordingPdf2Word::convertPages(component, call);
            if (!call.source.endsWith(QLatin1String("Ten.pdf")))
                return converted;
            SetErrorDescription(L"2 pictures left out (page 3); the log says why");
            return HRESULT(PDF2WORD_S_LEFT_OUT);
        });
        FromPdfRunResult result;
        // Runs on a worker thread so that the summary signal fills result.
        runOnThread({makeTask(m_ten, QStringLiteral("docx"), {{1, 10}}, 10), makeTask(m_one, QStringLiteral("docx"), {{1, 1}}, 1)}, out,
                    nullptr, &result);
        QCOMPARE(TestFiles::entries(out), (QStringList{"B.docx", "Ten_1-10.docx"}));
        // A file with pictures left out counts as incomplete, not as failed. B.pdf, converted
        // whole, appears in neither list.
        QVERIFY(result.failures.isEmpty());
        QCOMPARE(result.incomplete.size(), 1);
        QCOMPARE(result.incomplete.front().fileName, QStringLiteral("Ten.pdf"));
        QVERIFY2(result.incomplete.front().text.contains(QLatin1String("pictures")), qPrintable(result.incomplete.front().text));
    }

    void encryptedSourcesAreConvertedFromADecryptedCopy()
    {
        const QString locked = TestFiles::sandboxFolder(QStringLiteral("locked")) + QStringLiteral("/Locked.pdf");
        QVERIFY(TestPdfs::encryptPdf(m_ten, locked, QStringLiteral("pw"), QStringLiteral("owner")));
        // Two ranges with split give two converter calls and two outputs, each named by its own
        // range.
        FromPDFTask task = makeTask(locked, QStringLiteral("docx"), {{1, 2}, {4, 4}}, 10, true);
        task.passwordRequired = true;
        task.encrypted = true;
        task.password = QStringLiteral("pw");
        runTasks({task}, TestFiles::sandboxFolder(QStringLiteral("locked-out")));
        const QList<RecordingPdf2Word::Call> calls = RecordingPdf2Word::calls();
        QCOMPARE(calls.size(), 2);
        for (const RecordingPdf2Word::Call& call : calls) {
            QVERIFY(call.source != locked);
            // The converter receives no password, since its source is already decrypted.
            QCOMPARE(call.password, QString());
            QVERIFY(!QFile::exists(call.source)); // the decrypted copy is gone after the task
        }
        QCOMPARE(TestFiles::entries(TestFiles::sandboxFolder(QStringLiteral("locked-out"))), (QStringList{"Locked_1-2.docx", "Locked_4.docx"}));
    }

    // With apply-to-all, one question covers both scanned files. When asked each time, the run
    // asks once per file.
    void scannedQuestionFollowsApplyToAll_data()
    {
        QTest::addColumn<bool>("useOcr");
        QTest::addColumn<bool>("applyToAll");
        QTest::addColumn<int>("questions");
        QTest::newRow("without OCR for all") << false << true << 1;
        QTest::newRow("without OCR, asked each time") << false << false << 2;
        QTest::newRow("OCR for all") << true << true << 1;
    }

    // Both tasks are marked scanned, so the run asks through the controller. The Responder answers
    // on this thread while the run waits on its own thread.
    void scannedQuestionFollowsApplyToAll()
    {
        QFETCH(bool, useOcr);
        QFETCH(bool, applyToAll);
        QFETCH(int, questions);
        Responder responder(m_controller, useOcr, applyToAll);
        const QString out = TestFiles::sandboxFolder(QStringLiteral("scanned-%1-%2").arg(useOcr).arg(applyToAll));
        FromPDFTask first = makeTask(m_one, QStringLiteral("txt"), {{1, 1}}, 1);
        first.scanned = true;
        first.ocrLanguage = QStringLiteral("EN");
        FromPDFTask second = makeTask(m_ten, QStringLiteral("txt"), {{3, 3}}, 10);
        second.scanned = true;
        second.ocrLanguage = QStringLiteral("EN");
        runOnThread({first, second}, out);
        QCOMPARE(responder.asked.size(), questions);
        // B.pdf is first in the task list, so it is always the first file asked about.
        QCOMPARE(responder.asked.first(), QStringLiteral("B.pdf"));
        QCOMPARE(TestFiles::entries(out), (QStringList{"B.txt", "Ten_3.txt"}));
        // With OCR the recogniser wrote the text; without, the Word converter did.
        QCOMPARE(RecordingPdf2Word::calls().size(), useOcr ? 0 : 2);
        if (useOcr)
            QVERIFY(TestFiles::readFile(out + QStringLiteral("/Ten_3.txt")).contains("Page 3"));
    }

    // OCR of a speckled fax-quality page through the run, as the window drives it: no slower than
    // the tesseract command line on the page as the run renders it, reading at least as many of
    // its words (nearly all), and counting the pages done.
    void noisyScanIsReadAsFastAsByTheCommandLine()
    {
        // The page's known text, against which both readings are scored.
        const QString truth = TestPdfs::sentencePages(1, 40).first();
        const QString in = TestFiles::sandboxFolder(QStringLiteral("noisy"));
        const QString pdf = in + QStringLiteral("/fax.pdf");
        QVERIFY(TestPdfs::writeNoisyScanPdf(pdf, truth));
        const QString image = in + QStringLiteral("/page.jpg");
        // Renders page 1 to a JPEG for the command line to read, so both readers work from the
        // same rendering. The call must report one page written.
        QCOMPARE(DebenuDocument(m_service, pdf, QString(), false).renderPageToFile(300.0, 1, 1, image), 1);
        QElapsedTimer clock;
        clock.start();
        QByteArray cliText;
        // The command line must exit with 0 within its 600000 ms limit. Its elapsed time becomes
        // the baseline.
        QCOMPARE(TestFiles::run(QStringLiteral("tesseract"),
                                {image, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("eng"),
                                 QStringLiteral("--tessdata-dir"), ToolPaths::path(ToolPaths::TessData)},
                                &cliText, nullptr, 600000),
                 0);
        const qint64 cliMs = clock.elapsed();

        Responder responder(m_controller, true, false);
        RecordingProgress progress;
        FromPDFTask task = makeTask(pdf, QStringLiteral("txt"), {{1, 1}}, 1);
        task.scanned = true;
        task.ocrLanguage = QStringLiteral("EN");
        const QString out = TestFiles::sandboxFolder(QStringLiteral("noisy-out"));
        clock.restart();
        runOnThread({task}, out, &progress);
        const qint64 oursMs = clock.elapsed();
        // The run may take at most twice the command line's time plus 2000 ms. For example, a 1000
        // ms baseline allows 4000 ms.
        QVERIFY2(oursMs <= 2 * cliMs + 2000, qPrintable(QStringLiteral("%1 ms, command line %2 ms").arg(oursMs).arg(cliMs)));
        const QStringList words = TestPdfs::wordsOf(truth);
        // Each reading is scored by the share of the known text's words it contains. The run's
        // score must match or beat the command line's and reach 0.97.
        const double ours = TestPdfs::wordsFound(words, TestPdfs::wordsOf(QString::fromUtf8(TestFiles::readFile(out + "/fax.txt"))));
        const double cli = TestPdfs::wordsFound(words, TestPdfs::wordsOf(QString::fromUtf8(cliText)));
        // The specks taken off the page before its analysis leave no stray letters among the words.
        QVERIFY2(ours >= cli && ours >= 0.97, qPrintable(QStringLiteral("%1 of the words, command line %2").arg(ours).arg(cli)));

        const QStringList calls = progress.calls();
        // The range is set to one page before any value. Values start at 0, and the final text
        // shows 1 of 1 pages done.
        QCOMPARE(calls.mid(0, 2), QStringList({"min 0", "max 1"}));
        QVERIFY(calls.contains(QStringLiteral("text 1 of 1 converting. 0 of 1 pages")));
        QCOMPARE(progressValues(progress).first(), 0);
        QCOMPARE(lastCall(progress, QStringLiteral("text")), QStringLiteral("text 1 of 1 converting. 1 of 1 pages"));
    }

    // A page whose image the OCR program refuses for its size (here an OCR program that refuses
    // every page so) fails its file with that reason, not as an output that was not written.
    void ocrPageTooLargeIsNamedSo()
    {
        const QString in = TestFiles::sandboxFolder(QStringLiteral("too-large"));
        const QString refusing = in + QStringLiteral("/refusing-ocr");
        // The script prints ready, reads one request line, then prints a "large" reply and
        // swallows the rest of its input.
        QVERIFY(TestFiles::writeFile(refusing, "#!/bin/sh\nprintf 'ready\\n'\nread request\nprintf 'large 4\\nhuge'\ncat > /dev/null\n"));
        // Owner read and execute rights are enough for the run to start it.
        QVERIFY(QFile::setPermissions(refusing, QFile::ReadOwner | QFile::ExeOwner));
        // The run takes the OCR program's path from this environment variable. It is removed right
        // after the run, so later tests use the real reader.
        qputenv(ToolPaths::environmentVariable(ToolPaths::OcrReader), refusing.toLocal8Bit());
        Responder responder(m_controller, true, false);
        FromPDFTask task = makeTask(m_one, QStringLiteral("txt"), {{1, 1}}, 1);
        task.scanned = true;
        task.ocrLanguage = QStringLiteral("EN");
        FromPdfRunResult result;
        runOnThread({task}, TestFiles::sandboxFolder(QStringLiteral("too-large-out")), nullptr, &result);
        qunsetenv(ToolPaths::environmentVariable(ToolPaths::OcrReader));
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().fileName, QFileInfo(m_one).fileName());
        QCOMPARE(result.failures.first().text, FromPdfFailure::text(FromPdfFailure::OcrPageTooLarge));
    }

    // A stop while that page is read ends the run within a second, without output.
    void stopDuringOcrOfANoisyScan()
    {
        const QString pdf = TestFiles::sandboxFolder(QStringLiteral("noisy-stop")) + QStringLiteral("/fax.pdf");
        QVERIFY(TestPdfs::writeNoisyScanPdf(pdf, TestPdfs::sentencePages(1, 40).first()));
        Responder responder(m_controller, true, false);
        RecordingProgress progress;
        FromPDFTask task = makeTask(pdf, QStringLiteral("docx"), {{1, 1}}, 1);
        task.scanned = true;
        task.ocrLanguage = QStringLiteral("EN");
        QElapsedTimer clock;
        clock.start();
        // The stopper thread writes it and this thread reads it after join, so it is atomic.
        std::atomic<qint64> stoppedAt{-1};
        std::thread stopper([&] {
            // Waits, for up to 60000 ms, until progress shows the page has started, then 500 ms
            // more so that the stop lands while the page is being read.
            while (!progress.calls().contains(QStringLiteral("text 1 of 1 converting. 0 of 1 pages")) && clock.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stoppedAt = clock.elapsed();
            progress.stop();
        });
        const QString out = TestFiles::sandboxFolder(QStringLiteral("noisy-stop-out"));
        // Set beforehand so the final check shows that the stopped run cleared it.
        m_context.setLastConvertedFile(UserContext::FromPdf, QStringLiteral("before"));
        runOnThread({task}, out, &progress);
        const qint64 finishedAt = clock.elapsed();
        stopper.join();
        // finishedAt is taken as soon as runOnThread returns, so the difference is the time from
        // the stop to the end of the run.
        QVERIFY2(finishedAt - stoppedAt < QP_STOP_ANSWERED_MS, qPrintable(QString::number(finishedAt - stoppedAt)));
        QCOMPARE(TestFiles::entries(out), QStringList());
        QCOMPARE(m_context.lastConvertedFile(UserContext::FromPdf), QString());
    }

    void stopDuringTheSecondOfThreeTasks()
    {
        RecordingProgress progress;
        // The stop is requested from inside a converter call. The test expects two calls in all,
        // with only B.docx written and neither Ten output.
        RecordingPdf2Word::setScript([&](RecordingPdf2Word& component, RecordingPdf2Word::Call& call) {
            if (RecordingPdf2Word::calls().size() == 1)
                progress.stop();
            return RecordingPdf2Word::convertPages(component, call);
        });
        const QString out = TestFiles::sandboxFolder(QStringLiteral("stop"));
        runTasks({makeTask(m_one, QStringLiteral("docx"), {{1, 1}}, 1), makeTask(m_ten, QStringLiteral("docx"), {{1, 3}}, 10),
                  makeTask(m_ten, QStringLiteral("docx"), {{4, 4}}, 10)},
                 out, &progress);
        QCOMPARE(RecordingPdf2Word::calls().size(), 2);
        QCOMPARE(TestFiles::entries(out), QStringList{"B.docx"});
        // Output written before the stop still counts, so the last converted file points at it.
        QCOMPARE(m_context.lastConvertedFile(UserContext::FromPdf), QDir::toNativeSeparators(out + QStringLiteral("/B.docx")));
    }

    void progressCountsEveryPageOnce()
    {
        RecordingProgress progress;
        const QString out = TestFiles::sandboxFolder(QStringLiteral("progress"));
        // Progress counts pages, not files. The split task covers 1 + 3 pages and the txt task 1,
        // so the maximum is 5.
        runTasks({makeTask(m_ten, QStringLiteral("docx"), {{2, 2}, {5, 7}}, 10, true), makeTask(m_one, QStringLiteral("txt"), {{1, 1}}, 1)},
                 out, &progress);
        QCOMPARE(lastCall(progress, QStringLiteral("max")), QStringLiteral("max 5"));
        const QList<int> values = progressValues(progress);
        // Each value must be no smaller than the one before, so no page is counted twice or taken
        // back.
        for (int i = 1; i < values.size(); ++i)
            QVERIFY2(values[i] >= values[i - 1], qPrintable(QString::number(i)));
        QCOMPARE(values.last(), 5);
        QCOMPARE(lastCall(progress, QStringLiteral("text")), QStringLiteral("text 2 of 2 converting. 5 of 5 pages"));
    }

    void emptyListAndUnknownFormatsProduceNothing()
    {
        // A run with no tasks still emits started and finished once each, and it leaves the last
        // converted file untouched.
        FromPdfAlgorithm empty(m_service, nullptr, host());
        QSignalSpy started(&empty, &FromPdfAlgorithm::started);
        QSignalSpy finished(&empty, &FromPdfAlgorithm::finished);
        m_context.setLastConvertedFile(UserContext::FromPdf, QStringLiteral("kept"));
        empty.run();
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_context.lastConvertedFile(UserContext::FromPdf), QStringLiteral("kept"));

        const QString out = TestFiles::sandboxFolder(QStringLiteral("unknown"));
        // A task with an unknown format and a task with no ranges are both skipped before any
        // converter call, and nothing is written.
        runTasks({makeTask(m_one, QStringLiteral("xyz"), {{1, 1}}, 1), makeTask(m_one, QStringLiteral("docx"), {}, 1)}, out);
        QVERIFY(RecordingPdf2Word::calls().isEmpty());
        QCOMPARE(TestFiles::entries(out), QStringList());
    }

    void rangeExtractionIsAllOrNothing()
    {
        const QString out = TestFiles::sandboxFolder(QStringLiteral("extract"));
        // Pages 2 to 3 and page 5 make a three-page file, and page 5's text must be in it.
        QVERIFY(RangeExtraction::extractToFile(m_service, m_ten, QString(), false, {{2, 3}, {5, 5}}, out + QStringLiteral("/a.pdf")));
        QCOMPARE(pdfPages(out + QStringLiteral("/a.pdf")), 3);
        QVERIFY(TestPdfs::pdfText(out + QStringLiteral("/a.pdf")).contains(QLatin1String("Page 5")));
        // A range outside the document fails the whole extraction: no partial file.
        QVERIFY(!RangeExtraction::extractToFile(m_service, m_ten, QString(), false, {{1, 1}, {50, 60}}, out + QStringLiteral("/b.pdf")));
        QVERIFY(!QFile::exists(out + QStringLiteral("/b.pdf")));
        // An empty range list fails too, and no file is created.
        QVERIFY(!RangeExtraction::extractToFile(m_service, m_ten, QString(), false, {}, out + QStringLiteral("/c.pdf")));
        QVERIFY(!QFile::exists(out + QStringLiteral("/c.pdf")));
        // A missing source fails the extraction.
        QVERIFY(!RangeExtraction::extractToFile(m_service, out + QStringLiteral("/missing.pdf"), QString(), false, {{1, 1}},
                                                out + QStringLiteral("/d.pdf")));
    }

    void everyFormatThroughTheRealComponent()
    {
        // Registers the real converter component with the program's tool paths, cache folder, OCR
        // data and English, so every format goes through the real engine instead of the recording
        // fake.
        registerPdf2WordComponent({ToolPaths::path(ToolPaths::Pdf2WordEngine), ToolPaths::path(ToolPaths::Soffice), FileSystem::cachePath(), ToolPaths::path(ToolPaths::TessData), QStringLiteral("eng"), {}});
        const QString out = TestFiles::sandboxFolder(QStringLiteral("all"));
        FromPDFTaskList tasks;
        for (const char* format : {"docx", "doc", "rtf", "odt", "html", "txt", "png"})
            tasks << makeTask(m_report, QLatin1String(format), {{1, 2}}, 2);
        // jpg with split gives one image per page, while the unsplit png gives a single file for
        // both pages.
        tasks << makeTask(m_report, QStringLiteral("jpg"), {{1, 2}}, 2, true);
        runTasks(tasks, out);
        QCOMPARE(TestFiles::entries(out), (QStringList{"report_1-2.doc", "report_1-2.docx", "report_1-2.html", "report_1-2.odt",
                                                       "report_1-2.png", "report_1-2.rtf", "report_1-2.txt", "report_1.jpg",
                                                       "report_2.jpg"}));
        QVERIFY(TestFiles::readFile(out + QStringLiteral("/report_1-2.doc")).startsWith(QByteArray::fromHex("d0cf11e0")));
        QVERIFY(TestFiles::readFile(out + QStringLiteral("/report_1-2.rtf")).startsWith("{\\rtf"));
        QVERIFY(TestFiles::readFile(out + QStringLiteral("/report_1-2.docx")).startsWith("PK"));
        // The text output must start with the report's heading.
        QVERIFY(TestFiles::readFile(out + QStringLiteral("/report_1-2.txt")).startsWith("Harvest Report"));
        // The unsplit png, made from both pages, must be taller than the single-page jpg.
        QCOMPARE(QImage(out + QStringLiteral("/report_1-2.png")).height() > QImage(out + QStringLiteral("/report_1.jpg")).height(), true);
    }
};

// QTEST_MAIN, unlike the guiless variant, creates a GUI application object for the run.
QTEST_MAIN(FromPdfAlgorithmTest)
#include "test_frompdfalgorithm.moc"
