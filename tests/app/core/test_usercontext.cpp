/*
 * Tests UserContext without a GUI: the values a fresh context starts with, which sides of the last
 * converted file it keeps, how the save folder signal fires, that the settings setters store the
 * structs they are given, and the exact ordered list of supported input formats. Each test builds
 * its own context, so no state passes between them.
 */
#include "app/core/UserContext.h"

#include <QSignalSpy>
#include <QtTest>

class UserContextTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh context has an empty save folder, no last converted file and empty file settings.
    // The layout defaults are compared as one vector in field order, so a changed default shows up
    // against the whole list.
    void initialState()
    {
        UserContext context;
        QVERIFY(context.saveToFolder().isEmpty());
        QVERIFY(context.lastConvertedFile(0).isEmpty());
        const FileSettingsData files = context.fileSettings();
        QVERIFY(files.fileName.isEmpty() && files.title.isEmpty() && files.publisher.isEmpty() && files.password.isEmpty());
        const LayoutSettingsData layout = context.layoutSettings();
        QCOMPARE(QVector<int>({layout.imageSize, layout.pageSize, layout.margin, layout.position, layout.rotate,
                               layout.orientation}),
                 QVector<int>({1, 2, 1, 4, 0, 0}));
    }

    // Sides 0 and 1 each keep their own path. Reading sides 2 and -1 still gives an empty string
    // after writing them, so only 0 and 1 hold a file.
    void lastConvertedFileSides()
    {
        UserContext context;
        context.setLastConvertedFile(0, QStringLiteral("/out/a.docx"));
        context.setLastConvertedFile(1, QStringLiteral("/out/b.pdf"));
        context.setLastConvertedFile(2, QStringLiteral("/out/c.pdf"));
        context.setLastConvertedFile(-1, QStringLiteral("/out/d.pdf"));
        QCOMPARE(context.lastConvertedFile(0), QStringLiteral("/out/a.docx"));
        QCOMPARE(context.lastConvertedFile(1), QStringLiteral("/out/b.pdf"));
        QVERIFY(context.lastConvertedFile(2).isEmpty());
        QVERIFY(context.lastConvertedFile(-1).isEmpty());
    }

    // Setting the same folder twice emits saveToFolderChanged twice, so a listener cannot treat
    // the signal as proof of a change. The second emission carries the folder as its first
    // argument.
    void saveToFolderAlwaysSignals()
    {
        UserContext context;
        QSignalSpy spy(&context, &UserContext::saveToFolderChanged);
        context.setSaveToFolder(QStringLiteral("/home/u/Desktop"));
        context.setSaveToFolder(QStringLiteral("/home/u/Desktop"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("/home/u/Desktop"));
    }

    // pageSize is compared as an int because the stored field is an int that holds the enum value,
    // as initialState's int vector also shows.
    void settingsAreReplacedWhole()
    {
        UserContext context;
        LayoutSettingsData layout;
        layout.pageSize = LayoutSettingsData::A3;
        layout.rotate = 270;
        context.setLayoutSettings(layout);
        FileSettingsData files{QStringLiteral("out"), QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("pw")};
        context.setFileSettings(files);
        QCOMPARE(context.layoutSettings().pageSize, int(LayoutSettingsData::A3));
        QCOMPARE(context.layoutSettings().rotate, 270);
        QCOMPARE(context.fileSettings().password, QStringLiteral("pw"));
    }

    // The list is checked by its count, its ends and its full order joined with spaces, so adding,
    // removing or reordering a format fails the test. pdf, rtf and txt must stay absent.
    void supportedFormats()
    {
        const QStringList formats = UserContext().supportedFormats();
        QCOMPARE(formats.size(), 17);
        QCOMPARE(formats.first(), QStringLiteral("doc"));
        QCOMPARE(formats.last(), QStringLiteral("tiff"));
        QCOMPARE(formats.join(QLatin1Char(' ')), QStringLiteral("doc docx xls odt ods xlsx html htm jpeg jpg png bmp epub mobi fb2 tif tiff"));
        for (const char* absent : {"pdf", "rtf", "txt"})
            QVERIFY(!formats.contains(QLatin1String(absent)));
    }
};

// The guiless main creates only a core application, so these tests need no display.
QTEST_GUILESS_MAIN(UserContextTest)
#include "test_usercontext.moc"
