/*
 * Tests the conversion of pictures, web pages, books and office files into PDFs, one per task or
 * merged into one. Each test builds tasks from files in the sandbox, runs the algorithm on the
 * calling thread through the run helper, and checks the result, the recorded progress calls and
 * the PDFs in the output folder. Some tests replace the outside web-page converter with a shell
 * script through an environment variable. After every test, cleanup clears that variable and
 * checks that the cache folder is empty. initTestCase must run first, because it makes the shared
 * input pictures.
 */
#include "app/core/FileSystem.h"
#include "app/core/ToolPaths.h"
#include "app/core/UserContext.h"
#include "pdflib/service/DebenuDocument.h"
#include "pdflib/service/DebenuService.h"
#include "services/metrics/UsageStatistics.h"
#include "tests/frompdf/engine/RecordingProgress.h"
#include "tests/quillbook/BookFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/topdf/support/PdfChecks.h"
#include "topdf/engine/ToPDFAlgorithm.h"

#include <QThread>
#include <QtTest>

namespace {

// Gives the same path as TestFiles::sandboxFolder: the sandbox plus the name, created with its
// parents when missing.
QString folder(const QString& name)
{
    const QString path = TestFiles::sandbox() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

QString writePng(const QString& path, const QColor& colour)
{
    // Each picture is a solid 160 by 120 colour, so the centre pixel of a rendered page shows
    // which picture it came from.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

ToPDFTask makeTask(const QString& path)
{
    ToPDFTask task;
    task.file = QFileInfo(path);
    // completeBaseName drops only the last suffix, so the task for red.png is named red and its
    // PDF becomes red.pdf.
    task.fileSettings.fileName = task.file.completeBaseName();
    return task;
}

QList<ToPDFTask> makeTasks(const QStringList& paths)
{
    QList<ToPDFTask> tasks;
    for (const QString& path : paths)
        tasks << makeTask(path);
    return tasks;
}

QStringList pdfsIn(const QString& path)
{
    // filter matches the text anywhere in a name, case-sensitively, so names such as (1)album.pdf
    // are kept; entries has already sorted them by name.
    return TestFiles::entries(path).filter(QStringLiteral(".pdf"));
}

} // namespace

class ToPdfAlgorithmTest : public QObject
{
    Q_OBJECT

    QSharedPointer<DebenuService> m_service;
    // Shared by all tests; the progress test reads the last converted file it records after a run.
    UserContext m_context;
    QString m_in;
    QStringList m_colours; // red, green and blue pictures
    QString m_broken;      // a ".png" that is no picture

    // Builds a fresh algorithm on each call and runs it on the calling thread, so the result is
    // ready when the call returns. When the caller passes no recorder, a local one takes the
    // progress calls.
    ToPdfRunResult run(const QList<ToPDFTask>& tasks, const QString& outputFolder, bool merge = false,
                       const FileSettingsData& general = FileSettingsData(), RecordingProgress* progress = nullptr)
    {
        RecordingProgress own;
        ToPDFAlgorithm algorithm(m_service, progress ? progress : &own, &m_context);
        algorithm.setTasks(tasks);
        algorithm.setOutputFolder(outputFolder);
        algorithm.setMerge(merge);
        algorithm.setFileSettings(general);
        algorithm.run();
        return algorithm.result();
    }

private slots:
    void initTestCase()
    {
        // Set before any run, because the Creator field of the merged PDF is checked against this
        // name and domain.
        QCoreApplication::setApplicationName(QStringLiteral("Zembrook PDF Converter"));
        QCoreApplication::setOrganizationDomain(QStringLiteral("zembrook.com"));
        m_service = QSharedPointer<DebenuService>::create();
        m_in = folder(QStringLiteral("in"));
        m_colours = QStringList{writePng(m_in + "/red.png", Qt::red), writePng(m_in + "/green.png", Qt::green),
                                writePng(m_in + "/blue.png", Qt::blue)};
        m_broken = m_in + "/broken.png";
        // The file has the .png suffix but holds text, so converting it fails; it supplies the
        // failed-task cases.
        TestFiles::writeFile(m_broken, "no picture here");
    }

    void cleanup()
    {
        // Tests that replace the web-page converter rely on this line to restore the default for
        // the next test.
        qunsetenv(ToolPaths::environmentVariable(ToolPaths::QuillWeb));
        // Every run leaves the cache folder as it found it.
        QCOMPARE(TestFiles::entries(FileSystem::cachePath()), QStringList());
    }

    void progressFollowsEachTask()
    {
        const QString out = folder(QStringLiteral("three"));
        RecordingProgress progress;
        const ToPdfRunResult result = run(makeTasks(m_colours), out, false, {}, &progress);
        // The bar counts the tasks done, from 0: while the second converts, one third is done.
        QCOMPARE(progress.calls(), QStringList({"min 0", "max 3", "value 0", "text 1 of 3 converting", "value 1",
                                                "text 2 of 3 converting", "value 2", "text 3 of 3 converting",
                                                "value 3"}));
        // The outputs come back sorted by name, not in task order.
        QCOMPARE(pdfsIn(out), QStringList({"blue.pdf", "green.pdf", "red.pdf"}));
        QCOMPARE(result.taskCount, 3);
        QCOMPARE(result.failures.size(), 0);
        // The last file is the output of the last task, blue, written with native separators.
        QCOMPARE(result.lastFile, QDir::toNativeSeparators(out + "/blue.pdf"));
        QCOMPARE(m_context.lastConvertedFile(UserContext::ToPdf), result.lastFile);
        QCOMPARE(startWorkflow(), QStringLiteral("frompng"));
    }

    // Stop pressed while task 2's outside program runs: it is ended at once, and tasks 3 to 5
    // never start.
    void stopDuringTaskTwoEndsItsProgram()
    {
        const QString work = folder(QStringLiteral("stop"));
        const QString sample = work + "/sample.pdf";
        {
            DebenuDocument document(m_service);
            QVERIFY(document.save(sample));
        }
        // The script appends its first argument (the page) to calls.txt, sleeps for a minute only
        // when the page is page2, then copies the sample PDF to its second argument. So page1
        // converts at once and page2 hangs.
        const QString fake = PdfChecks::writeScript(
            work + "/quillweb",
            QStringLiteral("echo \"$1\" >> '%1/calls.txt'\ncase \"$1\" in *page2*) sleep 60 ;; esac\ncp '%2' \"$2\"").arg(work, sample));
        qputenv(ToolPaths::environmentVariable(ToolPaths::QuillWeb), fake.toUtf8());
        QStringList pages;
        for (int i = 1; i <= 5; ++i) {
            pages << work + QStringLiteral("/page%1.html").arg(i);
            TestFiles::writeFile(pages.last(), "<p>page</p>");
        }

        const QString out = folder(QStringLiteral("stop/out"));
        RecordingProgress progress;
        ToPdfRunResult result;
        // The run goes on its own thread so that this thread can watch the log and press stop.
        // result and progress are captured by reference and read only after wait returns.
        QThread* thread = QThread::create([&] { result = run(makeTasks(pages), out, false, {}, &progress); });
        thread->start();
        // Two log lines mean that page2's script has started and is sleeping; the 20 s bound
        // leaves time for page1 to finish first.
        QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readFile(work + "/calls.txt").count('\n'), 2, 20000);
        QElapsedTimer clock;
        clock.start();
        progress.stop();
        QVERIFY(thread->wait(5000));
        delete thread;
        // The limit is far below the 60 s sleep, so the test passes only if stopping ends the
        // script rather than waiting for it.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        // Still two lines, so no later page's script ran.
        QCOMPARE(TestFiles::readFile(work + "/calls.txt").count('\n'), 2);
        QCOMPARE(pdfsIn(out), QStringList({"page1.pdf"}));
        QVERIFY(!progress.calls().contains(QStringLiteral("text 3 of 5 converting")));
        QVERIFY(result.stopped);
        // A stopped task is not counted as a failure.
        QCOMPARE(result.failures.size(), 0);
    }

    // Into a folder that cannot be written (the tab asks before a run; here the run is on its
    // own): pictures and a web page (whose PDF another program makes) fail, one by one and
    // merged, and none of their PDFs stays behind in the cache folder.
    void unwritableFolderLeavesNothing()
    {
        const QString work = folder(QStringLiteral("unwritable"));
        const QString sample = work + "/sample.pdf";
        {
            DebenuDocument document(m_service);
            QVERIFY(document.save(sample));
        }
        // Here the script only copies the sample, so the web page converts and just the save into
        // the output folder fails.
        qputenv(ToolPaths::environmentVariable(ToolPaths::QuillWeb),
                PdfChecks::writeScript(work + "/quillweb", QStringLiteral("cp '%1' \"$2\"").arg(sample)).toUtf8());
        TestFiles::writeFile(work + "/page.html", "<p>page</p>");
        const QList<ToPDFTask> tasks = makeTasks({m_colours.at(0), work + "/page.html"});
        for (bool merge : {false, true}) {
            // /proc accepts no new regular files, so every save of an output fails; the general
            // settings name the merged file all.
            const ToPdfRunResult result = run(tasks, QStringLiteral("/proc"), merge, {QStringLiteral("all"), {}, {}, {}});
            // Without merging, each of the two tasks fails on its own; with merging, the tasks
            // succeed and only the merge is marked as failed.
            QCOMPARE(result.failures.size(), merge ? 0 : 2);
            QCOMPARE(result.mergeFailed, merge);
            QCOMPARE(result.lastFile, QString());
            // Checked after each pass, so any leftover can be traced to the mode that made it.
            QCOMPARE(TestFiles::entries(FileSystem::cachePath()), QStringList());
        }
    }

    // Two pictures and a book (through quillbook) into one PDF with the general title, publisher
    // and password.
    void mergeMakesOneEncryptedPdf()
    {
        const QString out = folder(QStringLiteral("merge"));
        const QString book = m_in + "/book.epub";
        // A one-chapter book whose sentence is searched for later in the PDF text, which shows
        // that the book's pages were included.
        QVERIFY(BookFiles::writeZip(book, BookFiles::epub({{"one.xhtml", "<h1>Harbour tales</h1><p>The keeper sang.</p>"}})));
        // The fields in order are the merged file name, the title, the value checked as Author and
        // Producer, and the password.
        const FileSettingsData general{QStringLiteral("album"), QStringLiteral("Holiday"), QStringLiteral("Quill House"),
                                       QStringLiteral("pass word")};
        const ToPdfRunResult result = run(makeTasks({m_colours[0], book, m_colours[2]}), out, true, general);
        QCOMPARE(pdfsIn(out), QStringList({"album.pdf"}));
        const QString album = out + "/album.pdf";
        QCOMPARE(result.lastFile, QDir::toNativeSeparators(album));
        // Read without the password, the page count is expected to be -1.
        QCOMPARE(PdfChecks::pageCount(album), -1);
        const QMap<QString, QString> info = PdfChecks::info(album, QStringLiteral("pass word"));
        // Three pages in total: the two pictures plus the one-chapter book.
        QCOMPARE(info.value("Pages"), QStringLiteral("3"));
        QCOMPARE(info.value("Title"), QStringLiteral("Holiday"));
        QCOMPARE(info.value("Author"), QStringLiteral("Quill House"));
        QCOMPARE(info.value("Producer"), QStringLiteral("Quill House"));
        QCOMPARE(info.value("Creator"), QStringLiteral("Zembrook PDF Converter (https://zembrook.com)"));
        QByteArray encryption;
        // qpdf and pdftotext must be on the path; their exit codes are ignored and only their
        // output is checked.
        TestFiles::run(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), QStringLiteral("--password=pass word"), album},
                       &encryption);
        for (const char* line : {"User password = pass word", "file encryption method: AESv2", "modify anything: allowed"})
            QVERIFY2(encryption.contains(line), encryption.constData());
        QByteArray text;
        TestFiles::run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("pass word"), album, QStringLiteral("-")}, &text);
        QVERIFY2(text.contains("The keeper sang."), text.constData());
    }

    // One of three fails: the other two are merged (next to an older merged file); with only one
    // success, that file becomes the merged file with the general properties.
    void mergeSkipsFailedTasks()
    {
        const QString out = folder(QStringLiteral("partial"));
        // An older album.pdf already in the folder makes the merged file take the (1) prefix
        // instead of overwriting it.
        TestFiles::writeFile(out + "/album.pdf", "an older album");
        const FileSettingsData general{QStringLiteral("album"), QStringLiteral("Two"), {}, {}};
        ToPdfRunResult result = run(makeTasks({m_colours[0], m_broken, m_colours[2]}), out, true, general);
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(!result.mergeFailed);
        QCOMPARE(pdfsIn(out), QStringList({"(1)album.pdf", "album.pdf"}));
        // The page order follows the task order with the broken picture skipped: red, then blue.
        const QList<QImage> pages = PdfChecks::render(out + "/(1)album.pdf", 10);
        QCOMPARE(pages.size(), 2);
        QVERIFY(PdfChecks::near(pages[0].pixel(pages[0].width() / 2, pages[0].height() / 2), Qt::red));
        QVERIFY(PdfChecks::near(pages[1].pixel(pages[1].width() / 2, pages[1].height() / 2), Qt::blue));

        const FileSettingsData single{QStringLiteral("single"), QStringLiteral("Only"), {}, QStringLiteral("pw")};
        // Only green converts here, yet a single success is still saved as single.pdf with the
        // general title and password.
        result = run(makeTasks({m_broken, m_colours[1]}), out, true, single);
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(PdfChecks::info(out + "/single.pdf", QStringLiteral("pw")).value("Title"), QStringLiteral("Only"));
        QCOMPARE(PdfChecks::pageCount(out + "/single.pdf", QStringLiteral("pw")), 1);
    }

    // A spreadsheet of 1 MB whose sheet holds 27 million formulas would take LibreOffice more than
    // 5 GB: it is ended at its bound within seconds, and the file's line says why; the next file
    // converts.
    void officeDocumentBeyondTheMemoryBoundFails()
    {
        const QString out = folder(QStringLiteral("memory"));
        const QString sheet = m_in + "/formulas.xlsx";
        // The Python script streams about 400 MB of identical formula rows into the zip at the
        // highest compression level. The file on disk is small, but its sheet is huge once
        // unpacked.
        const QString script = QStringLiteral(
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=9)\n"
            "z.writestr('[Content_Types].xml', '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" ContentType="
            "\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/"
            "sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>')\n"
            "rels = '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s\" "
            "Target=\"%s\"/></Relationships>'\n"
            "z.writestr('_rels/.rels', rels % ('officeDocument', 'xl/workbook.xml'))\n"
            "z.writestr('xl/_rels/workbook.xml.rels', rels % ('worksheet', 'worksheets/sheet1.xml'))\n"
            "z.writestr('xl/workbook.xml', '<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
            "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
            "<sheet name=\"Sums\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
            "row = b'<row>' + b'<c><f>SUM(1,2,3,4,5,6,7,8)</f></c>' * 1000 + b'</row>'\n"
            "with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as f:\n"
            "    f.write(b'<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>')\n"
            "    for i in range((400 << 20) // (len(row) * 64)): f.write(row * 64)\n"
            "    f.write(b'</sheetData></worksheet>')\n"
            "z.close()\n");
        QCOMPARE(TestFiles::run(QStringLiteral("python3"), {QStringLiteral("-c"), script, sheet}), 0);
        // Checks the test's premise: the file is under 2 MB on disk despite the size of its sheet.
        QVERIFY(QFileInfo(sheet).size() < 2 << 20);

        QElapsedTimer clock;
        clock.start();
        // With the default options each task gets its own PDF, so the sheet's failure still leaves
        // red.pdf.
        const ToPdfRunResult result = run(makeTasks({sheet, m_colours[0]}), out);
        // The elapsed time is only logged, not asserted.
        qInfo("ended after %lld ms", clock.elapsed());
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.first().fileName, QStringLiteral("formulas.xlsx"));
        QCOMPARE(result.failures.first().text, QStringLiteral("LibreOffice needed more than 2 GB of memory to convert it"));
        QCOMPARE(pdfsIn(out), QStringList({"red.pdf"}));
    }

    // The merged file cannot be saved (its name is too long): the converted parts are kept in the
    // output folder under their own names, and the run says so.
    void failedMergeKeepsTheParts()
    {
        const QString out = folder(QStringLiteral("kept"));
        // A file name of 300 characters exceeds common name-length limits, so saving the merged
        // file fails.
        const FileSettingsData general{QString(300, QLatin1Char('x')), {}, {}, {}};
        const ToPdfRunResult result = run(makeTasks(m_colours.mid(0, 2)), out, true, general);
        QVERIFY(result.mergeFailed);
        QCOMPARE(result.failures.size(), 0);
        QCOMPARE(pdfsIn(out), QStringList({"green.pdf", "red.pdf"}));
        // When the merge fails, the last file is the last part kept, green.pdf.
        QCOMPARE(result.lastFile, QDir::toNativeSeparators(out + "/green.pdf"));
        QCOMPARE(PdfChecks::pageCount(out + "/red.pdf"), 1);
    }
};

// Only a core application is created, so the tests run without a display.
QTEST_GUILESS_MAIN(ToPdfAlgorithmTest)
#include "test_topdfalgorithm.moc"
