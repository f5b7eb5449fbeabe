/*
 * Tests that run the registered conversion component end to end. Each test writes a source PDF
 * into a sandbox folder and calls convert with a page range, a mode, an optional event sink and an
 * optional password. It then checks the returned HRESULT, the events the sink recorded, and the
 * output's bytes, zip entries or words as read back through LibreOffice and pdftotext.
 * initTestCase registers the component and writes the shared report that most tests convert, so it
 * must run first. Two tests re-register with a different engine path or a log, and restore the
 * default registration before any check, because a failing QCOMPARE returns at once and would skip
 * a later restore.
 */
#include "pdflib/binding/generated/DebenuPDFLibraryDLLQt1212.h"
#include "platform/pdf2word/com/ComClassTable.h"
#include "platform/pdf2word/com/ComRuntime.h"
#include "platform/pdf2word/com/DispEventSink.h"
#include "platform/pdf2word/com/Pdf2WordLib.h"
#include "tests/frompdf/TestPdfs.h"
#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/platform/pdf2word/HardPages.h"
#include "tests/platform/pdf2word/Pdf2WordCall.h"
#include "tests/platform/pdflibrary/PdfLibraryFixtures.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

// Records the component's events and answers event 1 as told.
class EventLog : public DispEventSink
{
public:
    // Registers one handler per event: an id, a return type, the argument types and a lambda that
    // receives the arguments as a VARIANT vector.
    EventLog()
        : DispEventSink(DIID_IPdf2WordEvents)
    {
        // Progress gets the current count, the total and a string that is not used here. It
        // records "current/total", for example "1/2" on the first page of two. It returns
        // answer(current) to the component, or 0 when no answer is set. A -1 makes the component
        // end with E_ABORT, as the stop tests check.
        addEntry({Pdf2WordEventProgress, VT_I4, {VT_I4, VT_I4, VT_BSTR}, [this](const std::vector<VARIANT>& arguments) {
                      progress << QStringLiteral("%1/%2").arg(arguments[0].lVal).arg(arguments[1].lVal);
                      return answer ? answer(arguments[0].lVal) : 0;
                  }});
        // Finished carries one count: the number of pages done, which is 2 after a whole two-page
        // run and 0 after a stop on the first page.
        addEntry({Pdf2WordEventFinished, VT_EMPTY, {VT_I4}, [this](const std::vector<VARIANT>& arguments) {
                      finishedPages << arguments[0].lVal;
                      return 0;
                  }});
    }
    // Each log is a stack local that goes out of scope after its convert call, so it unadvises on
    // destruction.
    ~EventLog() { unadvise(); }

    QStringList progress;
    QList<int> finishedPages;
    // Left empty in most tests, which makes every progress answer 0.
    std::function<LONG(LONG current)> answer;
};

using Pdf2WordCall::Outcome;

// Forwards to the shared call helper with defaults of mode 0, no sink and no password, so tests
// name only what they vary.
Outcome convert(const QString& source, const QString& output, int first, int last, int mode = 0,
                EventLog* events = nullptr, const QString& password = QString())
{
    return Pdf2WordCall::convert(source, output, first, last, mode, events, password);
}

QString joinedWords(const QString& text)
{
    // Reduces text to single-spaced words, so comparisons ignore line breaks and layout spacing.
    return DocumentPdfs::words(text).join(QLatin1Char(' '));
}

// The words of a document as LibreOffice lays it out again, read back with pdftotext.
QString officeWords(const QString& document)
{
    // LibreOffice's PDF goes into a folder named "lo-" plus the suffix beside the document;
    // report.docx gives lo-docx/report.pdf, which the picture check reads and which the leftover
    // check in eachFormatHasItsTypeAndText allows.
    const QString pdf = DocumentPdfs::officeToPdf(document, QFileInfo(document).absolutePath() + QStringLiteral("/lo-")
                                                                + QFileInfo(document).suffix());
    // An empty path yields a sentence instead of words, so the QCOMPARE fails with a readable
    // reason.
    return pdf.isEmpty() ? QStringLiteral("<LibreOffice could not open it>") : joinedWords(TestPdfs::pdfText(pdf));
}

// The report's words as LibreOffice lays a converted report out: the first page's body spaced as
// in the source fills that page, so the second page's paragraph starts the next; each page's
// number in the footer, where the converter put the source's page numbers.
QString laidOutReportWords()
{
    // The same list initTestCase checks against the source's own pdftotext words, so a converted
    // file laid out by LibreOffice must read exactly like the source.
    return DocumentPdfs::reportWords().join(QLatin1Char(' '));
}

} // namespace

class Pdf2WordComponentTest : public QObject
{
    Q_OBJECT

    QString m_report;

private slots:
    void initTestCase()
    {
        // Checking the fixture here means a later word mismatch points at the converter rather
        // than at the report PDF.
        Pdf2WordCall::registerComponent();
        m_report = TestFiles::sandboxFolder(QStringLiteral("in")) + QStringLiteral("/report.pdf");
        QVERIFY(DocumentPdfs::writeReportPdf(m_report));
        QCOMPARE(joinedWords(TestPdfs::pdfText(m_report)), DocumentPdfs::reportWords().join(QLatin1Char(' ')));
    }

    void docxRebuildsHeadingParagraphsAndPicture()
    {
        const QString output = TestFiles::sandboxFolder(QStringLiteral("docx")) + QStringLiteral("/report.docx");
        EventLog events;
        // Pages 1 to 2 of the two-page report in mode 0, with a sink to capture events.
        const Outcome outcome = convert(m_report, output, 1, 2, 0, &events);
        QCOMPARE(outcome.result, S_OK);
        // One progress event per page, counted from 1, and one finished event carrying 2.
        QCOMPARE(events.progress, (QStringList{QStringLiteral("1/2"), QStringLiteral("2/2")}));
        QCOMPARE(events.finishedPages, QList<int>{2});

        // Exactly one image entry, whatever its extension.
        QCOMPARE(DocumentPdfs::zipEntries(output).filter(QStringLiteral("word/media/image1.")).size(), 1);
        const QString body = QString::fromUtf8(DocumentPdfs::zipEntry(output, QStringLiteral("word/document.xml")));
        // Font sizes are whole half points.
        QRegularExpressionMatchIterator sizes = QRegularExpression(QStringLiteral("<w:sz w:val=\"([^\"]*)\"")).globalMatch(body);
        // Guards against a vacuous loop when no size is written at all.
        QVERIFY(sizes.hasNext());
        while (sizes.hasNext())
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(sizes.next().captured(1)).hasMatch(), qPrintable(body));
        // The heading is a bold run set larger than the paragraphs.
        const QRegularExpression run(QStringLiteral("<w:r><w:rPr>(.*?)</w:rPr><w:t[^>]*>([^<]*)</w:t>"));
        int headingSize = 0;
        int textSize = 0;
        bool headingBold = false;
        for (QRegularExpressionMatchIterator it = run.globalMatch(body); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // A run with no size yields an empty capture, which toInt turns into 0; the textSize >
            // 0 check below then fails.
            const int size = QRegularExpression(QStringLiteral("w:sz w:val=\"(\\d+)\"")).match(match.captured(1)).captured(1).toInt();
            // When several runs match, the last one's values win.
            if (match.captured(2) == QLatin1String("Harvest Report")) {
                headingSize = size;
                headingBold = match.captured(1).contains(QLatin1String("<w:b/>"));
            } else if (match.captured(2).startsWith(QLatin1String("Apples"))) {
                textSize = size;
            }
        }
        QVERIFY(headingBold);
        QVERIFY2(headingSize > textSize && textSize > 0, qPrintable(QStringLiteral("%1 %2").arg(headingSize).arg(textSize)));
        // The picture sits between the first and the second paragraph.
        QVERIFY(body.indexOf(QLatin1String("oranges")) < body.indexOf(QLatin1String("<w:drawing>")));
        QVERIFY(body.indexOf(QLatin1String("<w:drawing>")) < body.indexOf(QLatin1String("Bananas")));

        // LibreOffice opens it and finds the whole text in order, and the picture.
        QCOMPARE(officeWords(output), laidOutReportWords());
        QByteArray images;
        // pdfimages -list prints two header lines; with a trailing newline the split gives 3 parts
        // for no image and 4 for one, hence the check for more than 3.
        TestFiles::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QFileInfo(output).absolutePath() + QStringLiteral("/lo-docx/report.pdf")}, &images);
        QVERIFY2(images.split('\n').size() > 3, images.constData());
    }

    void eachFormatHasItsTypeAndText()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("formats"));
        // The words without the page numbers that a re-laid layout adds, used for html and txt,
        // which are read directly; laidOut is for formats that go through LibreOffice.
        const QString expected = DocumentPdfs::reportBodyWords().join(QLatin1Char(' '));
        const QString laidOut = laidOutReportWords();
        for (const char* suffix : {"odt", "html", "txt", "doc", "rtf"}) {
            const QString output = folder + QStringLiteral("/report.") + QLatin1String(suffix);
            QCOMPARE(convert(m_report, output, 1, 2).result, S_OK);
            const QByteArray bytes = TestFiles::readFile(output);
            const QString format = QLatin1String(suffix);
            if (format == QLatin1String("odt")) {
                // The ODF package needs "mimetype" as its first entry, holding the text document
                // type.
                QCOMPARE(DocumentPdfs::zipEntries(output).value(0), QStringLiteral("mimetype"));
                QCOMPARE(DocumentPdfs::zipEntry(output, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
                QCOMPARE(DocumentPdfs::zipEntries(output).filter(QStringLiteral("Pictures/image1.")).size(), 1);
                QCOMPARE(officeWords(output), laidOut);
            } else if (format == QLatin1String("html")) {
                QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
                QVERIFY(bytes.contains("<img src=\"data:image/"));
                QVERIFY(bytes.contains("<h1>"));
                QString text = QString::fromUtf8(bytes);
                // Removes the head element first, with the dot matching newlines so it can span
                // lines, then every remaining tag.
                text.remove(QRegularExpression(QStringLiteral("<head>.*</head>|<[^>]*>"),
                                               QRegularExpression::DotMatchesEverythingOption));
                QCOMPARE(joinedWords(text), expected);
            } else if (format == QLatin1String("txt")) {
                QCOMPARE(joinedWords(QString::fromUtf8(bytes)), expected);
                // A plain text file starts with the heading, one blank line, then the first
                // paragraph.
                QVERIFY(bytes.startsWith("Harvest Report\n\nApples and oranges filled"));
            } else if (format == QLatin1String("doc")) {
                QVERIFY(bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))); // OLE compound file
                QCOMPARE(officeWords(output), laidOut);
            } else {
                QVERIFY(bytes.startsWith("{\\rtf"));
                QCOMPARE(officeWords(output), laidOut);
            }
        }
        // Only the outputs and LibreOffice's read-back folders are left: no work files.
        for (const QString& entry : TestFiles::entries(folder))
            QVERIFY2(entry.startsWith(QLatin1String("report.")) || entry.startsWith(QLatin1String("lo-")), qPrintable(entry));
    }

    void progressCountsFromTheRangeStart()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("range"));
        // Four pages, each carrying its own number, so the range's text can be told apart.
        QVERIFY(TestPdfs::writeTextPdf(folder + QStringLiteral("/numbers.pdf"), TestPdfs::numberedPages(4)));
        EventLog events;
        QCOMPARE(convert(folder + QStringLiteral("/numbers.pdf"), folder + QStringLiteral("/part.txt"), 2, 3, 0, &events).result, S_OK);
        // Converting pages 2 to 3 reports "1/2" and "2/2": counts are relative to the range, not
        // the source's page numbers.
        QCOMPARE(events.progress, (QStringList{QStringLiteral("1/2"), QStringLiteral("2/2")}));
        const QString text = QString::fromUtf8(TestFiles::readFile(folder + QStringLiteral("/part.txt")));
        QVERIFY(text.contains(QLatin1String("Page 2")) && text.contains(QLatin1String("Page 3")));
        QVERIFY(!text.contains(QLatin1String("Page 1")) && !text.contains(QLatin1String("Page 4")));
    }

    void stopAnswerEndsWithoutOutput()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("stop"));
        for (const char* suffix : {"docx", "odt", "rtf"}) {
            EventLog events;
            // Answers -1 at the first progress event, so only page 1 is asked about before the
            // stop.
            events.answer = [](LONG current) { return current == 1 ? -1 : 0; };
            const QString output = folder + QStringLiteral("/report.") + QLatin1String(suffix);
            QCOMPARE(convert(m_report, output, 1, 2, 0, &events).result, E_ABORT);
            QCOMPARE(events.progress, QStringList{QStringLiteral("1/2")});
            // Finished still fires on a stop, carrying 0 pages done.
            QCOMPARE(events.finishedPages, QList<int>{0});
        }
        // Each stopped format leaves nothing in the output folder and no .docx under the sandbox's
        // cache folder.
        QCOMPARE(TestFiles::entries(folder), QStringList());
        QCOMPARE(TestFiles::entries(TestFiles::sandbox() + QStringLiteral("/cache")).filter(QStringLiteral(".docx")), QStringList());
    }

    void bothModesConvertAScansInvisibleText()
    {
        // A scan's recognised text drawn invisibly, and nothing visible: both roads write it.
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("plain"));
        const QString source = folder + QStringLiteral("/scan.pdf");
        QVERIFY(DocumentPdfs::writeInvisibleTextPdf(source, QStringLiteral("Recognised words of a scanned letter")));
        for (int mode : {0, 2}) {
            const QString output = folder + QStringLiteral("/scan%1.docx").arg(mode);
            QCOMPARE(convert(source, output, 1, 1, mode).result, S_OK);
            // Strips every tag from the body XML, so only the written words are compared.
            QCOMPARE(joinedWords(QString::fromUtf8(DocumentPdfs::zipEntry(output, QStringLiteral("word/document.xml")))
                                     .remove(QRegularExpression(QStringLiteral("<[^>]*>")))),
                     QStringLiteral("Recognised words of a scanned letter"));
        }
        // The plain road also serves documents the layout road handles.
        QCOMPARE(convert(m_report, folder + QStringLiteral("/report.odt"), 1, 2, 2).result, S_OK);
        QCOMPARE(officeWords(folder + QStringLiteral("/report.odt")), laidOutReportWords());
    }

    void refusedInputsAreFailuresWithReasons()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("refused"));
        const QString locked = folder + QStringLiteral("/locked.pdf");
        // The copy needs "open" to be read; "owner" is the owner password.
        QVERIFY(TestPdfs::encryptPdf(m_report, locked, QStringLiteral("open"), QStringLiteral("owner")));
        Outcome outcome = convert(locked, folder + QStringLiteral("/a.docx"), 1, 2);
        // Without a password the open fails, and the description names the reason.
        QCOMPARE(outcome.result, PDF2WORD_E_OPEN);
        QVERIFY(outcome.description.contains(QLatin1String("password")));
        // With the user password the same file converts.
        QCOMPARE(convert(locked, folder + QStringLiteral("/b.txt"), 1, 2, 0, nullptr, QStringLiteral("open")).result, S_OK);

        // Page 3 does not exist in the two-page report.
        QCOMPARE(convert(m_report, folder + QStringLiteral("/c.docx"), 2, 3).result, PDF2WORD_E_RANGE);
        // An output suffix that the component does not write is refused before any work.
        QCOMPARE(convert(m_report, folder + QStringLiteral("/d.xlsx"), 1, 1).result, PDF2WORD_E_FORMAT);
        // A missing source gets the same code as a locked one.
        QCOMPARE(convert(folder + QStringLiteral("/missing.pdf"), folder + QStringLiteral("/e.docx"), 1, 1).result, PDF2WORD_E_OPEN);
        // Refused calls leave no output; the only new file is the one successful conversion.
        QCOMPARE(TestFiles::entries(folder), (QStringList{QStringLiteral("b.txt"), QStringLiteral("locked.pdf")}));
    }

    // A file cut to half its size (Qt writes the page tree at the end): the engine converts the
    // pages the PDF library shows.
    void damagedFilesGiveTheLibrarysPages()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("cut"));
        QString html;
        // Twelve pages, one paragraph each, so half the file still holds several pages' content.
        for (int page = 1; page <= 12; ++page)
            html += QStringLiteral("<p style=\"page-break-after:always\">Chapter %1 tells of orchards and rivers.</p>").arg(page);
        QVERIFY(DocumentPdfs::writeHtmlPdf(folder + QStringLiteral("/whole.pdf"), html));
        const QByteArray whole = TestFiles::readFile(folder + QStringLiteral("/whole.pdf"));
        const QString cut = folder + QStringLiteral("/cut.pdf");
        // Keeps only the first half of the bytes.
        QVERIFY(TestFiles::writeFile(cut, whole.left(whole.size() / 2)));

        DebenuPDFLibraryDLLQt1212 library(PdfLibraryFixtures::libraryPath());
        // The test expects 1 as the library's success value for loading the cut file.
        QCOMPARE(library.LoadFromFile(cut, QString()), 1);
        // The page count the library recovers from the damaged file sets the range converted.
        const int pages = library.PageCount();
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
        EventLog events;
        QCOMPARE(convert(cut, folder + QStringLiteral("/cut.txt"), 1, pages, 0, &events).result, S_OK);
        // The last progress entry must report all pages; for 5 pages, entry 4 must be "5/5".
        // value() gives an empty string when there are fewer entries, so a short run fails instead
        // of crashing.
        QCOMPARE(events.progress.value(pages - 1), QStringLiteral("%1/%1").arg(pages));
    }

    // A picture that needs 2.5 GB is left out at once, the log says why and the result that it
    // was left out; a stop during a long page is answered within a second.
    void limitsEndLongPages()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("limits"));
        const QString huge = folder + QStringLiteral("/huge.pdf");
        QVERIFY(TestFiles::writeFile(huge, PdfLibraryFixtures::hugeJbig2Pdf()));
        QStringList log;
        // An empty engine path keeps the default engine; the lambda collects each log line.
        Pdf2WordCall::registerComponent(QString(), [&log](const QString& line) { log << line; });
        QElapsedTimer clock;
        clock.start();
        const Outcome overMemory = convert(huge, folder + QStringLiteral("/huge.docx"), 1, 1);
        // Restored before the checks below, which return early on failure.
        Pdf2WordCall::registerComponent();
        QCOMPARE(overMemory.result, PDF2WORD_S_LEFT_OUT);
        QCOMPARE(overMemory.description, QStringLiteral("1 picture left out (page 1); the log says why"));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // The left-out picture leaves no media entry in the output.
        QCOMPARE(DocumentPdfs::zipEntries(folder + QStringLiteral("/huge.docx")).filter(QStringLiteral("media/")), QStringList());
        // Exactly one log line, naming the page and figure and mentioning memory.
        QVERIFY2(log.size() == 1 && log.front().startsWith(QLatin1String("Page 1: figure 1 left out"))
                     && log.front().contains(QLatin1String("memory")),
                 qPrintable(log.join(QLatin1Char('\n'))));

        const QString busy = folder + QStringLiteral("/busy.pdf");
        QVERIFY(TestFiles::writeFile(busy, PdfLibraryFixtures::busyPdf(4000000)));
        EventLog events;
        // Every progress answer asks to stop.
        events.answer = [](LONG) { return -1; };
        clock.restart();
        QCOMPARE(convert(busy, folder + QStringLiteral("/busy.txt"), 1, 1, 0, &events).result, E_ABORT);
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        // The single entry reports 0 of 1 pages: it was asked during the page, before any page
        // finished.
        QCOMPARE(events.progress, QStringList{QStringLiteral("0/1")});
        // The stopped run leaves no busy.txt, while huge.docx remains because a left-out picture
        // still counts as a result with output.
        QCOMPARE(TestFiles::entries(folder),
                 (QStringList{QStringLiteral("busy.pdf"), QStringLiteral("huge.docx"), QStringLiteral("huge.pdf")}));
    }

    // A figure's resolution does not follow the clock: a page whose chart of 40,000 strokes takes
    // seconds, converted while the caller answers each progress event slowly (a paused run, a
    // busy machine), gives the same file byte for byte as converted at once, its chart at print
    // resolution.
    void slowAnswersChangeNoPicture()
    {
        const QString folder = TestFiles::sandboxFolder(QStringLiteral("clock"));
        const QString source = folder + QStringLiteral("/chart.pdf");
        QVERIFY(TestFiles::writeFile(source, HardPages::denseChartPdf(40000)));
        QCOMPARE(convert(source, folder + QStringLiteral("/quick.docx"), 1, 1).result, S_OK);
        EventLog slow;
        // Each progress answer takes 700 ms, so the slow run lasts much longer than the quick one.
        slow.answer = [](LONG) {
            QThread::msleep(700);
            return 0;
        };
        QCOMPARE(convert(source, folder + QStringLiteral("/slow.docx"), 1, 1, 0, &slow).result, S_OK);
        // Asked during the page, not only after it.
        QVERIFY2(slow.progress.contains(QStringLiteral("0/1")), qPrintable(slow.progress.join(QLatin1Char(' '))));
        const QByteArray quick = TestFiles::readFile(folder + QStringLiteral("/quick.docx"));
        QVERIFY(!quick.isEmpty());
        // Byte-for-byte equality shows the timing changed nothing in the output.
        QVERIFY(quick == TestFiles::readFile(folder + QStringLiteral("/slow.docx")));
        const QStringList media = DocumentPdfs::zipEntries(folder + QStringLiteral("/quick.docx")).filter(QStringLiteral("media/"));
        // Exactly one media entry, so front() is the chart. At 300 dpi, 470 points is 470 / 72 ×
        // 300 ≈ 1958 pixels, which clears the 1900 bound.
        QCOMPARE(media.size(), 1);
        const QImage chart = QImage::fromData(DocumentPdfs::zipEntry(folder + QStringLiteral("/quick.docx"), media.front()));
        // About 470 points wide, at 300 dpi.
        QVERIFY2(chart.width() > 1900, qPrintable(QString::number(chart.width())));
    }

    void missingEngineMeansNoComponent()
    {
        // An engine path inside a folder that does not exist.
        Pdf2WordCall::registerComponent(TestFiles::sandbox() + QStringLiteral("/nowhere/engine.so"));
        const Outcome outcome = convert(m_report, TestFiles::sandboxFolder(QStringLiteral("none")) + QStringLiteral("/x.docx"), 1, 1);
        // Restores the default engine before any check can return early.
        Pdf2WordCall::registerComponent();
        // The call fails with the not-found code, and its description says the engine is missing.
        QCOMPARE(outcome.result, CO_E_DLLNOTFOUND);
        QVERIFY(outcome.description.contains(QLatin1String("missing")));
    }
};

// QTEST_MAIN runs the private slots in declaration order. The .moc include supplies the
// meta-object code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(Pdf2WordComponentTest)
#include "test_pdf2wordcomponent.moc"
