// A benchmark run's file of tuning values: the values it names reach the stages that read them,
// a file with a fault changes nothing (a run would otherwise measure values it did not try), and
// every value of the stages' tuning headers has its name in the file.

#include "platform/pdf2word/engine/TuningFile.h"
#include "platform/pdf2word/engine/document/DocumentTuning.h"
#include "platform/pdf2word/engine/layout/LayoutTuning.h"
#include "platform/pdf2word/engine/layout/TextSteps.h"
#include "platform/pdf2word/engine/read/ReadTuning.h"
#include "platform/pdf2word/engine/write/WriteTuning.h"
#include "tests/platform/pdf2word/engine/PageModels.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace p2w;
using PageModels::line;
using PageModels::shape;
using PageModels::texts;

namespace {

// Whether the layout stage takes an 8-point square before a label for a check box.
bool findsCheckBox()
{
    Shape square = shape(100, 92, 108, 100, Shape::Path, true);
    square.rectangle = true;
    QVector<Shape> shapes = {square};
    QVector<TextLine> lines = {line(QStringLiteral("Single"), 111, 99)};
    markCheckBoxes(shapes, lines);
    return shapes.isEmpty();
}

// The values a stage's tuning header declares, as a tuning file names them: "stage.group.name" for
// a member of a group (a struct closed by "} group;"), "stage.name" for one of the stage's own.
QStringList declaredValues(const QString& stage, const QString& header)
{
    QFile file(QStringLiteral(QP_ENGINE_SOURCE "/") + header);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression member(QStringLiteral("^\\s*[\\w:]+\\s+(\\w+)\\s*=[^=].*;"));
    static const QRegularExpression groupEnd(QStringLiteral("^\\s*}\\s*(\\w+)\\s*;"));
    QStringList values;
    QStringList pending;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("//")))
            continue;
        const QRegularExpressionMatch value = member.match(line);
        if (value.hasMatch())
            pending << value.captured(1);
        const QRegularExpressionMatch group = groupEnd.match(line);
        if (group.hasMatch() || line.startsWith(QLatin1String("};"))) {
            const QString prefix = stage + QLatin1Char('.') + (group.hasMatch() ? group.captured(1) + QLatin1Char('.') : QString());
            for (const QString& name : pending)
                values << prefix + name;
            pending.clear();
        }
    }
    return values;
}

} // namespace

class TestPdf2WordTuning : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString file(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("tuning.txt"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return QString();
        return path;
    }

private slots:
    void cleanup()
    {
        resetTuning();
    }

    // Every stage reads the values the file names, in each kind of number; the others keep
    // their defaults, and a reset brings the named ones back.
    void valuesReachTheStages()
    {
        QVERIFY(findsCheckBox());
        QString error;
        QVERIFY2(applyTuningFile(file("# a smaller check box\n"
                                      "layout.checkBoxes.largestBox = 6\n\n"
                                      "read.ocr.ink=100  # darker ink\n"
                                      "document.pictures.mostPixels = 4e6\n"
                                      "write.marginTextTwips = 500\n"),
                                 &error),
                 qPrintable(error));
        QVERIFY(!findsCheckBox());
        QCOMPARE(readTuning().ocr.ink, 100);
        QCOMPARE(documentTuning().pictures.mostPixels, 4e6);
        QCOMPARE(writeTuning().marginTextTwips, 500);
        QCOMPARE(layoutTuning().checkBoxes.smallestBox, LayoutTuning().checkBoxes.smallestBox);
        resetTuning();
        QVERIFY(findsCheckBox());
        QCOMPARE(readTuning().ocr.ink, ReadTuning().ocr.ink);
    }

    // An unknown name, a value that is no number of its kind, a line without "=" or a file that
    // is not there fail with the line at fault, and even the good lines before it change nothing.
    void faultyFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown name") << QByteArray("layout.checkBoxes.largest = 6") << QStringLiteral("line 2");
        QTest::newRow("stage missing") << QByteArray("checkBoxes.largestBox = 6") << QStringLiteral("line 2");
        QTest::newRow("no number") << QByteArray("layout.checkBoxes.largestBox = big") << QStringLiteral("line 2");
        QTest::newRow("fraction for a count") << QByteArray("read.ocr.ink = 1.5") << QStringLiteral("line 2");
        QTest::newRow("no equals sign") << QByteArray("write.floatGap 4") << QStringLiteral("line 2");
    }

    void faultyFileChangesNothing()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!applyTuningFile(file("layout.checkBoxes.largestBox = 6\n" + fault + "\n"), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(findsCheckBox());
        QCOMPARE(layoutTuning().checkBoxes.largestBox, LayoutTuning().checkBoxes.largestBox);
    }

    // A value added to a stage's tuning but not to the file's list could not be set from a file:
    // the names the file accepts are exactly the values the headers declare.
    void everyValueHasItsName()
    {
        QStringList declared;
        declared << declaredValues(QStringLiteral("read"), QStringLiteral("read/ReadTuning.h"))
                 << declaredValues(QStringLiteral("layout"), QStringLiteral("layout/LayoutTuning.h"))
                 << declaredValues(QStringLiteral("document"), QStringLiteral("document/DocumentTuning.h"))
                 << declaredValues(QStringLiteral("write"), QStringLiteral("write/WriteTuning.h"));
        QVERIFY(declared.contains(QStringLiteral("layout.checkBoxes.largestBox")));
        QVERIFY(declared.contains(QStringLiteral("write.floatGap")));
        const QStringList accepted = tuningNames();
        QCOMPARE(QSet<QString>(accepted.begin(), accepted.end()).size(), accepted.size());
        QStringList missing;
        for (const QString& name : declared) {
            if (!accepted.contains(name))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the tuning file's list: ") + missing.join(QLatin1String(", "))));
        QStringList unknown;
        for (const QString& name : accepted) {
            if (!declared.contains(name))
                unknown << name;
        }
        QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("no value of a tuning header: ") + unknown.join(QLatin1String(", "))));
    }

    void missingFileFails()
    {
        QString error;
        QVERIFY(!applyTuningFile(m_dir.filePath(QStringLiteral("none.txt")), &error));
        QVERIFY(error.contains(QStringLiteral("none.txt")));
    }
};

QTEST_GUILESS_MAIN(TestPdf2WordTuning)
#include "test_pdf2wordtuning.moc"
