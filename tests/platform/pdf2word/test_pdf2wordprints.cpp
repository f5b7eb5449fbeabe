// What users open must open: a sample of the engine's DOCX files, printed by LibreOffice in one run,
// each printed in full. The sample holds pages that tripped LibreOffice's layout (pictures at their
// place reaching into the margins beside fixed-width tables), documents of the structure corpus
// and, where the shared corpus is at hand, real files of other producers.

#include "bench/pdf2word/ScorerScripts.h"
#include "tests/platform/pdf2word/DocumentPdfs.h"
#include "tests/platform/pdf2word/HardPages.h"
#include "tests/platform/pdf2word/Pdf2WordCall.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtTest>

namespace {

// Documents of the structure corpus that LibreOffice prints (one run of it makes them all): a
// report with pictures, an infobox beside the text, a chart, a slide's diagram, a drawing.
const char* const kStructureDocuments[] = {"writer-pictures", "writer-infobox", "calc-bar-chart", "impress-flow-diagram",
                                           "draw-network"};
// Real files of the shared corpus: a web page with pictures, a scan, Word's tables over two pages,
// pictures floating beside text and nested tables.
const char* const kSharedFiles[] = {"likeness/B1.pdf", "likeness/S1.pdf", "likeness/W8.pdf",
                                    "pdf2docx-samples/demo-image-floating.pdf", "pdf2docx-samples/demo-table-nested.pdf"};

} // namespace

class Pdf2WordPrintsTest : public QObject
{
    Q_OBJECT

private:
    QString m_folder;
    QStringList m_converted; // the DOCX files to print
    QStringList m_failures;  // what did not convert

    void convert(const QString& pdf, const QString& name, int mode)
    {
        const QString output = m_folder + QStringLiteral("/docx/") + name + QStringLiteral(".docx");
        const HRESULT result = Pdf2WordCall::convert(pdf, output, 1, DocumentPdfs::pageCount(pdf), mode).result;
        if (SUCCEEDED(result))
            m_converted << output;
        else
            m_failures << QStringLiteral("%1: 0x%2").arg(name).arg(quint32(result), 8, 16, QLatin1Char('0'));
    }

private slots:
    void initTestCase()
    {
        Pdf2WordCall::registerComponent();
        m_folder = TestFiles::sandboxFolder(QStringLiteral("prints"));
        QDir().mkpath(m_folder + QStringLiteral("/docx"));
    }

    void sampleOfOutputsPrints()
    {
        // Pages of gradient panels reaching the page's edges, on both roads.
        const QString panels = m_folder + QStringLiteral("/shaded-panels.pdf");
        QVERIFY(TestFiles::writeFile(panels, HardPages::shadedPanelsPdf()));
        convert(panels, QStringLiteral("shaded-panels-layout"), 0);
        convert(panels, QStringLiteral("shaded-panels-plain"), 2);

        const QString corpus = m_folder + QStringLiteral("/structure");
        QStringList names;
        for (const char* name : kStructureDocuments)
            names << QLatin1String(name);
        QByteArray made;
        TestFiles::run(QStringLiteral("python3"), QStringList{QStringLiteral(QP_STRUCTURE_CORPUS_SCRIPT), corpus} + names, &made,
                       nullptr, 600000);
        for (const QString& name : names) {
            const QString pdf = corpus + QLatin1Char('/') + name + QStringLiteral(".pdf");
            QVERIFY2(QFileInfo(pdf).size() > 0, made.constData());
            convert(pdf, name, 0);
        }

        const QString shared = ScorerScripts::sharedFolder() + QStringLiteral("/corpus/");
        int real = 0;
        for (const char* file : kSharedFiles) {
            const QString pdf = shared + QLatin1String(file);
            if (QFileInfo::exists(pdf)) {
                convert(pdf, QFileInfo(pdf).completeBaseName(), 0);
                ++real;
            }
        }
        if (real == 0)
            qInfo("no shared corpus at %s: its real files are not printed", qPrintable(shared));
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QStringLiteral(", "))));

        // One run of LibreOffice prints them all; a crash ends the run and leaves the rest unprinted.
        const QString printed = m_folder + QStringLiteral("/printed");
        const QString profile = QUrl::fromLocalFile(m_folder + QStringLiteral("/.profile")).toString();
        QByteArray out;
        QByteArray err;
        const int exit = TestFiles::run(QStringLiteral("/usr/lib/libreoffice/program/soffice"),
                                        QStringList{QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profile,
                                                    QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                                    printed}
                                            + m_converted,
                                        &out, &err, 600000);
        QStringList unprinted;
        for (const QString& docx : m_converted) {
            if (DocumentPdfs::pageCount(printed + QLatin1Char('/') + QFileInfo(docx).completeBaseName() + QStringLiteral(".pdf")) < 1)
                unprinted << QFileInfo(docx).fileName();
        }
        QVERIFY2(exit == 0 && unprinted.isEmpty(),
                 qPrintable(QStringLiteral("LibreOffice ended with %1; not printed: %2\n%3%4")
                                .arg(exit)
                                .arg(unprinted.join(QStringLiteral(", ")), QString::fromUtf8(out), QString::fromUtf8(err))));
        qInfo("%d documents printed, %d of them real files", int(m_converted.size()), real);
    }
};

QTEST_MAIN(Pdf2WordPrintsTest)
#include "test_pdf2wordprints.moc"
