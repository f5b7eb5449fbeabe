#include "app/core/FileSystem.h"
#include "app/core/ToolPaths.h"
#include "pdflib/service/DebenuService.h"
#include "platform/process/ReadConfinement.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestFiles.h"
#include "tests/topdf/support/PdfChecks.h"
#include "tests/topdf/workers/LinkedDocuments.h"
#include "tests/topdf/workers/RunWorker.h"

#include <QBuffer>
#include <QImage>
#include <QThread>
#include <QtTest>

namespace {

const char* const kDocument =
    "<html><body><h1>Harbour Report</h1><p>Seven zebras and eleven owls crossed the river.</p>"
    "<table border=\"1\"><tr><td>Lantern</td><td>42</td></tr><tr><td>Keeper</td><td>17</td></tr></table>"
    "</body></html>";

QString folder(const QString& name)
{
    const QString path = TestFiles::sandbox() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

QByteArray png(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The widths of the pictures a PDF holds, as pdfimages lists them.
QList<int> pictureWidths(const QString& pdf)
{
    QByteArray list;
    TestFiles::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &list);
    QList<int> widths;
    for (const QByteArray& line : list.split('\n').mid(2)) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields.at(2) == "image")
            widths.append(fields.at(3).toInt());
    }
    return widths;
}

// The top of the first word "word" on the PDF's first page, in points; -1 when it is missing.
double wordTop(const QString& pdf, const QString& word)
{
    QByteArray boxes;
    TestFiles::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
                   &boxes);
    const QRegularExpression pattern(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(word));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(boxes));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

} // namespace

class ToPdfOfficeWorkersTest : public QObject
{
    Q_OBJECT

    QSharedPointer<DebenuService> m_service;

    QString convert(const QString& path, const FileSettingsData& settings, const QString& outputFolder)
    {
        ToPDFTask task;
        task.file = QFileInfo(path);
        task.fileSettings = settings;
        return runWorker(task, {m_service, {}}, outputFolder);
    }

    // Converts on a thread of its own while this thread's event loop answers the test's HTTP
    // server, as a real server would answer at once; the result path, empty on failure.
    QString convertWhileServing(const QString& path, const FileSettingsData& settings, const QString& outputFolder)
    {
        QString result;
        QThread* thread = QThread::create([&] { result = convert(path, settings, outputFolder); });
        thread->start();
        QElapsedTimer clock;
        clock.start();
        while (!thread->isFinished() && clock.elapsed() < 600000)
            QTest::qWait(20);
        thread->wait();
        delete thread;
        return result;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Zembrook PDF Converter"));
        m_service = QSharedPointer<DebenuService>::create();
    }

    // DOCX, ODT and XLSX written by LibreOffice, converted back through the office worker with a
    // title, a publisher and a password.
    void officeDocumentsBecomePdf()
    {
        const QString in = folder(QStringLiteral("office/in"));
        const QString out = folder(QStringLiteral("office/out"));
        TestFiles::writeFile(in + "/report.html", kDocument);
        TestFiles::writeFile(in + "/sheet.csv", "Item,Count\nLantern,42\nKeeper,17\n");
        PdfChecks::makeWithLibreOffice({in + "/report.html"}, QStringLiteral("docx:MS Word 2007 XML"), in);
        PdfChecks::makeWithLibreOffice({in + "/report.html"}, QStringLiteral("odt:writer8"), in);
        PdfChecks::makeWithLibreOffice({in + "/sheet.csv"}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), in);

        const FileSettingsData settings{QStringLiteral("report"), QStringLiteral("Harbour"), QStringLiteral("Quill House"),
                                        QStringLiteral("secret")};
        const QString docx = convert(in + "/report.docx", settings, out);
        QCOMPARE(docx, QDir::toNativeSeparators(out + "/report.pdf"));
        QCOMPARE(PdfChecks::pageCount(docx), -1); // locked without the password
        const QMap<QString, QString> info = PdfChecks::info(docx, QStringLiteral("secret"));
        QCOMPARE(info.value("Title"), QStringLiteral("Harbour"));
        QCOMPARE(info.value("Author"), QStringLiteral("Quill House"));
        QCOMPARE(info.value("Creator"), QStringLiteral("Zembrook PDF Converter"));

        // The same name again gets a counter in front.
        const QString odt = convert(in + "/report.odt", {QStringLiteral("report"), {}, {}, {}}, out);
        QCOMPARE(odt, QDir::toNativeSeparators(out + "/(1)report.pdf"));
        QVERIFY(PdfChecks::text(odt).contains(QStringLiteral("Seven zebras and eleven owls crossed the river")));
        QVERIFY(PdfChecks::text(odt).contains(QStringLiteral("Lantern 42")));
        const QString xlsx = convert(in + "/sheet.xlsx", {QStringLiteral("sheet"), {}, {}, {}}, out);
        QVERIFY(PdfChecks::text(xlsx).contains(QStringLiteral("Keeper 17")));
        // The intermediate PDFs are gone.
        QCOMPARE(TestFiles::entries(FileSystem::cachePath()).filter(QStringLiteral(".pdf")), QStringList());
    }

    // A web page with a local picture through the program folder's HTML-to-PDF tool; an existing
    // PDF of the same name is kept.
    void webPageBecomesPdf()
    {
        const QString in = folder(QStringLiteral("web/in"));
        const QString out = folder(QStringLiteral("web/out"));
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        picture.save(in + "/picture.png");
        TestFiles::writeFile(in + "/page.html",
                             "<html><body><h2>Lighthouse Notes</h2><p>The keeper lit the lamp at dusk.</p>"
                             "<img src=\"picture.png\"></body></html>");
        TestFiles::writeFile(out + "/page.pdf", "the user's own file");

        const QString pdf = convert(in + "/page.html", {QStringLiteral("page"), QStringLiteral("Notes"), {}, {}}, out);
        QCOMPARE(pdf, QDir::toNativeSeparators(out + "/(1)page.pdf"));
        QCOMPARE(TestFiles::readFile(out + "/page.pdf"), QByteArray("the user's own file"));
        QVERIFY(PdfChecks::text(pdf).contains(QStringLiteral("The keeper lit the lamp at dusk.")));
        QCOMPARE(PdfChecks::info(pdf).value("Title"), QStringLiteral("Notes"));
        QByteArray images;
        TestFiles::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &images);
        QVERIFY2(images.count('\n') >= 3, images.constData()); // two heading lines, then the picture
        QCOMPARE(TestFiles::entries(FileSystem::cachePath()).filter(QStringLiteral(".pdf")), QStringList());
    }

    // A DOCX and an ODS whose pictures are linked to a server on this machine, and a DOCX linking
    // to a picture elsewhere on the disk: they convert without a request or a read of the file,
    // the pictures stay out and their place stays empty.
    void linkedPicturesAreNotFetched()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setAnswer(LocalHttpServer::Ok, png(QSize(400, 200), Qt::red));
        const QString in = folder(QStringLiteral("linked/in"));
        const QString out = folder(QStringLiteral("linked/out"));
        const QString outside = folder(QStringLiteral("linked/elsewhere")) + QStringLiteral("/lighthouse.png");
        TestFiles::writeFile(outside, png(QSize(300, 150), Qt::blue));
        QVERIFY(BookFiles::writeZip(in + "/web.docx", LinkedDocuments::docx(server.url(QStringLiteral("/lighthouse.png")))));
        QVERIFY(BookFiles::writeZip(in + "/disk.docx", LinkedDocuments::docx(QUrl::fromLocalFile(outside).toString())));
        QVERIFY(BookFiles::writeZip(in + "/tides.ods", LinkedDocuments::ods(server.url(QStringLiteral("/tides.png")))));

        for (const QString& name : {QStringLiteral("web"), QStringLiteral("disk")}) {
            const QString pdf = convertWhileServing(in + "/" + name + ".docx", {name, {}, {}, {}}, out);
            QVERIFY2(!pdf.isEmpty(), qPrintable(name));
            QCOMPARE(pictureWidths(pdf), QList<int>());
            // The 100 pt high picture still stands between the paragraphs.
            const double gap = wordTop(pdf, QStringLiteral("Below")) - wordTop(pdf, QStringLiteral("Above"));
            QVERIFY2(gap > 100, qPrintable(QString::number(gap)));
        }
        const QString sheet = convertWhileServing(in + "/tides.ods", {QStringLiteral("tides"), {}, {}, {}}, out);
        QVERIFY(!sheet.isEmpty());
        QVERIFY(PdfChecks::text(sheet).contains(QStringLiteral("High water")));
        QCOMPARE(pictureWidths(sheet), QList<int>());
        QCOMPARE(server.targets(), QStringList());
    }

    // One rule for every office format: nothing a document links to outside its folder is read.
    // A spreadsheet's pictures linked to a file elsewhere (by its path, by "..") keep their place,
    // empty; a picture in the spreadsheet's own folder prints.
    void linkedFilesOutsideTheFolderAreNotRead()
    {
        const QString in = folder(QStringLiteral("confined/in"));
        const QString out = folder(QStringLiteral("confined/out"));
        const QString outside = folder(QStringLiteral("confined/elsewhere")) + QStringLiteral("/chart.png");
        TestFiles::writeFile(outside, png(QSize(300, 150), Qt::blue));
        TestFiles::writeFile(in + "/beside.png", png(QSize(120, 60), Qt::green));
        QVERIFY(BookFiles::writeZip(in + "/path.ods", LinkedDocuments::ods(QUrl::fromLocalFile(outside).toString())));
        QVERIFY(BookFiles::writeZip(in + "/up.ods", LinkedDocuments::ods(QStringLiteral("../../elsewhere/chart.png"))));
        QVERIFY(BookFiles::writeZip(in + "/beside.ods", LinkedDocuments::ods(QStringLiteral("../beside.png"))));

        const QString beside = convert(in + "/beside.ods", {QStringLiteral("beside"), {}, {}, {}}, out);
        QCOMPARE(pictureWidths(beside), QList<int>({120}));
        if (!ReadConfinement::available())
            QSKIP("the kernel offers no Landlock");
        for (const QString& name : {QStringLiteral("path"), QStringLiteral("up")}) {
            const QString pdf = convert(in + "/" + name + ".ods", {name, {}, {}, {}}, out);
            QVERIFY2(!pdf.isEmpty(), qPrintable(name));
            QVERIFY(PdfChecks::text(pdf).contains(QStringLiteral("High water")));
            QCOMPARE(pictureWidths(pdf), QList<int>());
        }
    }

    // A hostile page beside a folder of its own: a script that reads a file outside with
    // XMLHttpRequest, frames and pictures that name files outside (by address, by "..", through
    // a link in its folder), and a style sheet, script, picture and frame on a server of this
    // machine. The page prints with its own folder's style sheet, picture and frame; nothing
    // outside the folder is read, nothing requested, no script run. A page that sends the reader
    // on to a file outside at once prints nothing.
    void webPageReadsOnlyItsFolder()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setAnswer(LocalHttpServer::Ok, "SERVER-MARKER");
        const QString root = folder(QStringLiteral("hostile-web"));
        const QString page = folder(QStringLiteral("hostile-web/saved")) + QStringLiteral("/log.html");
        const QString files = folder(QStringLiteral("hostile-web/saved/log_files"));
        const QString secret = root + QStringLiteral("/secret.txt");
        const QString secretPicture = root + QStringLiteral("/secret.png");
        TestFiles::writeFile(secret, "SECRET-MARKER");
        TestFiles::writeFile(secretPicture, png(QSize(300, 150), Qt::blue));
        TestFiles::writeFile(files + "/style.css", "h2::after { content: ' STYLED'; }");
        TestFiles::writeFile(files + "/picture.png", png(QSize(120, 80), Qt::darkGreen));
        TestFiles::writeFile(files + "/note.txt", "Folder note");
        QVERIFY(QFile::link(secret, files + "/link.txt"));
        const QString secretUrl = QUrl::fromLocalFile(secret).toString();
        TestFiles::writeFile(
            page,
            QStringLiteral(
                "<html><head><link rel=\"stylesheet\" href=\"log_files/style.css\">"
                "<link rel=\"stylesheet\" href=\"%3\"><script src=\"%4\"></script></head><body><h2>Harbour Log</h2>"
                "<p id=\"status\">Quiet night</p><script>var r = new XMLHttpRequest(); r.open('GET', '%1', false); r.send();"
                "document.getElementById('status').textContent = 'SCRIPT-MARKER ' + r.responseText;</script>"
                "<iframe src=\"%1\"></iframe><iframe src=\"../secret.txt\"></iframe><img src=\"%2\">"
                "<iframe src=\"log_files/link.txt\"></iframe><img src=\"%5\"><iframe src=\"%6\"></iframe>"
                "<img src=\"log_files/picture.png\"><iframe src=\"log_files/note.txt\"></iframe></body></html>")
                .arg(secretUrl, QUrl::fromLocalFile(secretPicture).toString(), server.url(QStringLiteral("/style.css")),
                     server.url(QStringLiteral("/script.js")), server.url(QStringLiteral("/picture.png")),
                     server.url(QStringLiteral("/frame.html")))
                .toUtf8());

        const QString pdf = convertWhileServing(page, {QStringLiteral("log"), {}, {}, {}}, folder(QStringLiteral("hostile-web/out")));
        QVERIFY(!pdf.isEmpty());
        const QString text = PdfChecks::text(pdf);
        QVERIFY2(text.contains(QStringLiteral("Harbour Log STYLED Quiet night")) && text.contains(QStringLiteral("Folder note")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("MARKER")), qPrintable(text));
        QVERIFY(pictureWidths(pdf).contains(120));
        QVERIFY(!pictureWidths(pdf).contains(300));

        const QString onward = root + QStringLiteral("/saved/onward.html");
        TestFiles::writeFile(onward, QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0;url=%1\"></head>"
                                                    "<body><p>Moved</p></body></html>")
                                         .arg(secretUrl)
                                         .toUtf8());
        QCOMPARE(convertWhileServing(onward, {QStringLiteral("onward"), {}, {}, {}}, folder(QStringLiteral("hostile-web/out"))),
                 QString());
        QCOMPARE(server.targets(), QStringList());
    }
};

QTEST_GUILESS_MAIN(ToPdfOfficeWorkersTest)
#include "test_topdfofficeworkers.moc"
