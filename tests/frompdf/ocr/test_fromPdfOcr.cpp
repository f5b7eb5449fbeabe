/*
 * Tests FromPDFOCR, which recognises the text on a range of pages of a scanned PDF and writes it
 * as text, HTML, DOCX or ODT. initTestCase generates a two-page scan and a password-locked copy.
 * Each test builds a job from source, password, output path, first and last page, language code, a
 * paragraph flag and optional progress, calls run() on the spot and reads errorType(), where 0
 * means success. Output is checked by reading it back, HTML through QTextDocument and office files
 * through soffice's text conversion. Further tests cover the error codes, stopping through
 * IProgress and how language codes map to engine names.
 */
#include "app/core/ToolPaths.h"
#include "frompdf/ocr/FromPDFOCR.h"
#include "pdflib/service/DebenuService.h"
#include "tests/frompdf/TestPdfs.h"
#include "tests/support/TestFiles.h"

#include "tests/frompdf/engine/RecordingProgress.h"

#include <QTextDocument>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// The first page has a heading, a blank line, and "&" and "<...>" so the HTML tests can check that
// markup characters survive as text.
const QStringList kPages = {
    QStringLiteral("HARBOUR REPORT\n\nSeven lanterns were polished on Monday\nFish & Chips <cheap> at the pier"),
    QStringLiteral("Second page about lighthouse keepers"),
};

QString textOfHtml(const QString& path)
{
    // Parsing the HTML and taking its plain text turns escaped characters back into the characters
    // a reader sees.
    QTextDocument document;
    document.setHtml(QString::fromUtf8(TestFiles::readFile(path)));
    return document.toPlainText();
}

// Text of an office file through LibreOffice.
QString textOfOfficeFile(const QString& path)
{
    // Each converted file gets its own folder holding a separate soffice profile and the resulting
    // text file, so conversions do not share a user installation.
    const QString folder = QFileInfo(path).absolutePath() + QStringLiteral("/text-of-") + QFileInfo(path).fileName();
    TestFiles::run(ToolPaths::path(ToolPaths::Soffice),
                   {QStringLiteral("--headless"),
                    QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + "/profile").toString(QUrl::FullyEncoded),
                    QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                    folder, path},
                   nullptr, nullptr, 300000);
    // soffice names its output after the input's complete base name with ".txt".
    return QString::fromUtf8(TestFiles::readFile(folder + QLatin1Char('/') + QFileInfo(path).completeBaseName() + ".txt"));
}

// Tells the recognition's questions (whether it is stopped, alone) from the run's between steps
// (stopped, paused, stopped).
class PageProgress : public RecordingProgress
{
public:
    bool isStopped() const override
    {
        // Each poll is counted and then answered by the base class, so counting changes no
        // answers.
        ++stoppedPolls;
        return RecordingProgress::isStopped();
    }
    bool isPaused() const override
    {
        ++pausedPolls;
        return RecordingProgress::isPaused();
    }
    // Between steps the run polls stop twice per pause, keeping stop polls near twice the pause
    // polls; more than one poll beyond that can only come from recognition asking on its own.
    bool recognising() const { return stoppedPolls > 2 * pausedPolls + 1; }

    // Atomic because the stopper thread reads these counts while run() increments them.
    mutable std::atomic<long> stoppedPolls{0};
    mutable std::atomic<long> pausedPolls{0};
};

} // namespace

class FromPdfOcrTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Zembrook"));
        QCoreApplication::setApplicationName(QStringLiteral("Zembrook PDF Converter"));
        m_root = TestFiles::sandbox() + QStringLiteral("/ocr");
        m_scan = m_root + QStringLiteral("/in/scan.pdf");
        QVERIFY(TestPdfs::writeScannedPdf(m_scan, kPages, 300));
        QVERIFY(TestPdfs::encryptPdf(m_scan, m_root + "/in/locked.pdf", "pw", "owner"));
        QDir().mkpath(m_root + "/out");
        m_service.reset(new DebenuService);
    }

    // Plain text: a byte-order mark, then the words of both pages in page order.
    void recognisesToText()
    {
        const QString output = m_root + QStringLiteral("/out/scan.TXT");
        RecordingProgress progress;
        // Pages 1 to 2 in English; progressChanged fires once per recognised page, hence two
        // signals.
        FromPDFOCR ocr(m_service, m_scan, QString(), output, 1, 2, QStringLiteral("EN"), true, &progress);
        QSignalSpy pages(&ocr, &FromPDFOCR::progressChanged);
        QSignalSpy finished(&ocr, &FromPDFOCR::finished);
        ocr.run();
        QCOMPARE(ocr.errorType(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(pages.count(), 2);
        const QByteArray bytes = TestFiles::readFile(output);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes).simplified();
        QVERIFY2(text.contains(QStringLiteral("Seven lanterns were polished on Monday")), qPrintable(text));
        // The first page's heading must come before the second page's words.
        QVERIFY(text.indexOf(QStringLiteral("HARBOUR REPORT")) < text.indexOf(QStringLiteral("lighthouse keepers")));
        QVERIFY(text.indexOf(QStringLiteral("lighthouse keepers")) > 0);
    }

    // HTML, page by page or as paragraphs: recognised markup characters stay text, and the lines
    // of the page stay lines.
    void recognisesToHtml_data()
    {
        QTest::addColumn<bool>("paragraphs");
        QTest::newRow("pages") << false;
        QTest::newRow("paragraphs") << true;
    }

    void recognisesToHtml()
    {
        QFETCH(bool, paragraphs);
        // Each data row writes its own file, so the two runs cannot read each other's output.
        const QString output = m_root + QStringLiteral("/out/scan%1.html").arg(paragraphs);
        FromPDFOCR ocr(m_service, m_scan, QString(), output, 1, 1, QStringLiteral("EN"), paragraphs, nullptr);
        ocr.run();
        QCOMPARE(ocr.errorType(), 0);
        const QString text = textOfHtml(output);
        QVERIFY2(text.contains(QStringLiteral("Fish & Chips <cheap> at the pier")), qPrintable(text));
        // Splitting on newline and the Unicode line and paragraph separators catches a line break
        // however the HTML parser renders it.
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\n\u2028\u2029]")), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(QStringLiteral("HARBOUR REPORT")), qPrintable(lines.join('|')));
        // Only page mode checks that this line stands alone; paragraph mode may join the page's
        // lines.
        if (!paragraphs)
            QVERIFY(lines.contains(QStringLiteral("Seven lanterns were polished on Monday")));
    }

    // Office formats: DOCX through LibreOffice, ODT written directly; both readable by LibreOffice.
    void recognisesToOfficeFormats()
    {
        const QString docx = m_root + QStringLiteral("/out/scan.docx");
        FromPDFOCR toDocx(m_service, m_scan, QString(), docx, 1, 2, QStringLiteral("EN"), true, nullptr);
        toDocx.run();
        QCOMPARE(toDocx.errorType(), 0);
        // A DOCX file is a zip archive, which starts with "PK".
        QVERIFY(TestFiles::readFile(docx).startsWith("PK"));

        const QString odt = m_root + QStringLiteral("/out/scan.odt");
        // The ODT run recognises page 2 only, so only its text is expected there.
        FromPDFOCR toOdt(m_service, m_scan, QString(), odt, 2, 2, QStringLiteral("EN"), false, nullptr);
        toOdt.run();
        QCOMPARE(toOdt.errorType(), 0);

        const QString docxText = textOfOfficeFile(docx).simplified();
        QVERIFY2(docxText.contains(QStringLiteral("Seven lanterns were polished on Monday")), qPrintable(docxText));
        QVERIFY(docxText.contains(QStringLiteral("lighthouse keepers")));
        const QString odtText = textOfOfficeFile(odt).simplified();
        QVERIFY2(odtText.contains(QStringLiteral("Second page about lighthouse keepers")), qPrintable(odtText));
    }

    // A range that starts at page 2 reports its pages from 1.
    void progressCountsFromTheRangeStart()
    {
        const QString output = m_root + QStringLiteral("/out/second.txt");
        FromPDFOCR ocr(m_service, m_scan, QString(), output, 2, 2, QStringLiteral("EN"), false, nullptr);
        QSignalSpy pages(&ocr, &FromPDFOCR::progressChanged);
        ocr.run();
        QCOMPARE(pages.count(), 1);
        // Pages 2 to 2 report current 1 of total 1, not page 2.
        QCOMPARE(pages.first(), QVariantList({1, 1}));

        // A reversed range recognises nothing and still writes its (empty) output.
        FromPDFOCR none(m_service, m_scan, QString(), m_root + "/out/none.txt", 2, 1, QStringLiteral("EN"), false, nullptr);
        QSignalSpy nonePages(&none, &FromPDFOCR::progressChanged);
        none.run();
        QCOMPARE(none.errorType(), 0);
        QCOMPARE(nonePages.count(), 0);
    }

    void failures()
    {
        const QString out = m_root + QStringLiteral("/fail");
        QDir().mkpath(out);
        // Builds a job writing fail/x.txt with the given source, password, range, progress and
        // optional language resolver, runs it and returns its error code.
        auto errorOf = [&](const QString& source, const QString& password, int first, int last, IProgress* progress,
                           FromPDFOCR::LanguageResolver languages = {}) {
            FromPDFOCR ocr(m_service, source, password, out + "/x.txt", first, last, QStringLiteral("EN"), false,
                           progress, languages);
            ocr.run();
            return ocr.errorType();
        };
        // A missing file fails to load, the locked copy fails with no password or a wrong one, and
        // page 3 of the two-page scan fails as a page.
        QCOMPARE(errorOf(m_root + "/in/missing.pdf", QString(), 1, 1, nullptr), int(FromPDFOCR::LoadFailed));
        QCOMPARE(errorOf(m_root + "/in/locked.pdf", QString(), 1, 1, nullptr), int(FromPDFOCR::PasswordFailed));
        QCOMPARE(errorOf(m_root + "/in/locked.pdf", QStringLiteral("wrong"), 1, 1, nullptr),
                 int(FromPDFOCR::PasswordFailed));
        QCOMPARE(errorOf(m_scan, QString(), 3, 3, nullptr), int(FromPDFOCR::PageFailed));

        // A resolver that returns "xyz" for every code makes the recognition engine fail.
        QCOMPARE(errorOf(m_scan, QString(), 1, 1, nullptr, [](const QString&) { return QStringLiteral("xyz"); }),
                 int(FromPDFOCR::EngineFailed));

        // A page whose image the OCR program refuses for its size (here an OCR program that
        // refuses every page so) fails as such.
        const QString refusing = m_root + QStringLiteral("/refusing-ocr");
        // The script prints "ready", reads one request line, replies "large 4" followed by "huge",
        // then discards the rest of its input.
        QVERIFY(TestFiles::writeFile(refusing, "#!/bin/sh\nprintf 'ready\\n'\nread request\nprintf 'large 4\\nhuge'\ncat > /dev/null\n"));
        QVERIFY(QFile::setPermissions(refusing, QFile::ReadOwner | QFile::ExeOwner));
        // The variable points the OCR program at the script for this one call and is unset before
        // comparing, so a failing comparison cannot leave it set for later tests.
        qputenv(ToolPaths::environmentVariable(ToolPaths::OcrReader), refusing.toLocal8Bit());
        const int refused = errorOf(m_scan, QString(), 1, 1, nullptr);
        qunsetenv(ToolPaths::environmentVariable(ToolPaths::OcrReader));
        QCOMPARE(refused, int(FromPDFOCR::PageTooLarge));

        // A stop after the first page: no output at all.
        RecordingProgress progress;
        FromPDFOCR ocr(m_service, m_scan, QString(), out + "/stopped.txt", 1, 2, QStringLiteral("EN"), false,
                       &progress);
        // The stop is raised when the first page reports progress, so run() stops before page 2.
        connect(&ocr, &FromPDFOCR::progressChanged, [&](int current, int) {
            if (current == 1)
                progress.stopped = true;
        });
        ocr.run();
        QCOMPARE(ocr.errorType(), int(FromPDFOCR::Stopped));
        // The fail folder is still empty, so neither this stopped run nor any earlier failing call
        // left a file behind.
        QVERIFY(TestFiles::entries(out).isEmpty());

        // A folder that cannot take the output: 6.
        QCOMPARE(errorOf(m_scan, QString(), 2, 2, nullptr), 0);
        // The parent folders of this path do not exist.
        FromPDFOCR blocked(m_service, m_scan, QString(), m_root + "/no/such/folder/x.html", 2, 2, QStringLiteral("EN"),
                           false, nullptr);
        blocked.run();
        QCOMPARE(blocked.errorType(), int(FromPDFOCR::SaveFailed));
    }

    // A stop while a page is recognised ends the conversion within a second (more under the
    // sanitizers), without output.
    void stopEndsThePageBeingRecognised()
    {
        QStringList lines;
        // Thirty-six long lines keep recognition of the one page busy long enough for a stop to
        // arrive mid-page.
        for (int line = 0; line < 36; ++line)
            lines << QStringLiteral("Lantern %1 harbour keeper morning river stone window garden").arg(line);
        const QString dense = m_root + QStringLiteral("/in/dense.pdf");
        QVERIFY(TestPdfs::writeScannedPdf(dense, {lines.join(QLatin1Char('\n'))}, 300));
        const QString out = m_root + QStringLiteral("/stop");
        QDir().mkpath(out);

        PageProgress progress;
        FromPDFOCR ocr(m_service, dense, QString(), out + "/dense.txt", 1, 1, QStringLiteral("EN"), false, &progress);
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> stoppedAt{0};
        // The stopper checks every 10 ms until recognition is polling, or gives up after 60
        // seconds, then records the time and raises the stop.
        std::thread stopper([&] {
            while (!progress.recognising() && clock.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            stoppedAt = clock.elapsed();
            progress.stopped = true;
        });
        ocr.run();
        const qint64 finishedAt = clock.elapsed();
        stopper.join();
        QCOMPARE(ocr.errorType(), int(FromPDFOCR::Stopped));
        // The time from raising the stop to run() returning must stay under QP_STOP_ANSWERED_MS.
        QVERIFY2(finishedAt - stoppedAt < QP_STOP_ANSWERED_MS, qPrintable(QString::number(finishedAt - stoppedAt)));
        QVERIFY(TestFiles::entries(out).isEmpty());
    }

    void languageFallback()
    {
        // These jobs are never run; only the language mapping is checked: "EN" gives "eng", "DEU"
        // is lowered to "deu", and a resolver overrides the mapping for "DE".
        FromPDFOCR english(m_service, m_scan, QString(), QString(), 1, 1, QStringLiteral("EN"), true, nullptr);
        QCOMPARE(english.tesseractLanguage(), QStringLiteral("eng"));
        FromPDFOCR german(m_service, m_scan, QString(), QString(), 1, 1, QStringLiteral("DEU"), true, nullptr);
        QCOMPARE(german.tesseractLanguage(), QStringLiteral("deu"));
        FromPDFOCR resolved(m_service, m_scan, QString(), QString(), 1, 1, QStringLiteral("DE"), true, nullptr,
                            [](const QString& code) { return code == "DE" ? "deu" : "eng"; });
        QCOMPARE(resolved.tesseractLanguage(), QStringLiteral("deu"));
    }

private:
    // m_root is the sandbox folder for inputs and outputs, and m_scan is the two-page scan that
    // most tests read.
    QString m_root;
    QString m_scan;
    QSharedPointer<DebenuService> m_service;
};

QTEST_MAIN(FromPdfOcrTest)
#include "test_fromPdfOcr.moc"
