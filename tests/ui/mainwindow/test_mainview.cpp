/*
 * Drives the main window through Qt Test: its size and start page, drops routed to the two
 * conversion tabs, the locking of shell controls while a tab runs, the messages shown when nothing
 * opens a folder or page, the sliding settings panel, a folder choice kept across settings saves,
 * and the update offer. Each slot builds its own MainView, and init resets the shared local server
 * and the recording opener so that records from one slot do not reach the next. Metrics and update
 * checks go to that server, and tests read them back from its recorded request targets. Modal
 * dialogs are answered by timers that poll for the active modal widget.
 */
#include "tests/ui/mainwindow/TestApplication.h"

#include "tests/ui/mainwindow/DialogScript.h"

#include "app/core/ProgramVersion.h"
#include "app/core/UserContext.h"
#include "frompdf/model/FromPDFModel.h"
#include "frompdf/views/FromPDFView.h"
#include "services/metrics/UsageStatistics.h"
#include "services/update/UpdateChecker.h"
#include "topdf/model/ToPDFModel.h"
#include "topdf/views/ToPDFView.h"
#include "ui/kit/TabWidget.h"
#include "ui/kit/WindowBar.h"
#include "ui/mainwindow/MainView.h"
#include "ui/mainwindow/MessageUpdate.h"
#include "ui/mainwindow/SettingsView.h"
#include "ui/widgets/StartView.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

using TestApp::stored;

// TestApp::run constructs this with the recording opener and hands it to QTest::qExec, which runs
// initTestCase once and then init before each slot.
class MainViewTest : public QObject
{
    Q_OBJECT

public:
    // The opener is owned by TestApp::run and outlives qExec; this object keeps only the pointer.
    explicit MainViewTest(TestApp::RecordingOpener* opener)
        : m_opener(opener) {}

private:
    TestApp::RecordingOpener* m_opener;
    // One listening server for the whole test case; initTestCase points the metric sender and
    // update checker at it, so its records pile up within a slot until init clears them.
    LocalHttpServer m_server;

    // Finds a descendant by object name; with no match it logs the name, so the log says which
    // lookup came back null.
    static QWidget* child(QWidget* window, const char* name)
    {
        QWidget* widget = window->findChild<QWidget*>(QLatin1String(name));
        if (!widget)
            qWarning("no child %s", name);
        return widget;
    }

    // The conversion page on show (the window must be shown).
    static QWidget* currentPage(MainView& view)
    {
        // The cast gives both pointers one type for the initializer list; with the start page on
        // show neither page is visible and the result is null.
        for (QWidget* page : {static_cast<QWidget*>(view.findChild<FromPDFView*>()),
                              static_cast<QWidget*>(view.findChild<ToPDFView*>())}) {
            if (page && page->isVisible())
                return page;
        }
        return nullptr;
    }

    // Builds a main window with the update server answering as told, and returns what the
    // update dialogs it opened said (each is cancelled at once).
    QStringList offeredUpdates(LocalHttpServer::Answer answer, const QByteArray& body)
    {
        // Clearing first means targets().first() is this window's update request, which
        // updateIsOfferedOncePerVersion checks.
        m_server.clearRecords();
        m_server.setAnswer(answer, body);
        // Shared so that the lambda, copied into the timer's connection, and this function read
        // and write the same list.
        auto texts = std::make_shared<QStringList>();
        // The timer stops after the first modal dialog, and it is destroyed when this function
        // returns. Whatever that dialog is, its cancel button is clicked, but only a
        // MessageUpdate's labels are kept.
        auto answering = TestApp::answerNextDialog([texts](QWidget* dialog) {
            if (qobject_cast<MessageUpdate*>(dialog)) {
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    *texts << label->text();
            }
            dialog->findChild<QPushButton*>(QStringLiteral("buttonMessageCancel"))->click();
        });
        // Never shown: constructing the window is enough for it to send its update request to the
        // server.
        MainView view;
        // QTRY_VERIFY fails with a bare return; the void lambda keeps that return out of a
        // function that returns a QStringList.
        [&] { QTRY_VERIFY(!m_server.targets().isEmpty()); }();
        // The answer arrives, is judged and reaches the window through a queued call.
        QTest::qWait(400);
        // With no dialog during the wait the list stays empty, which the update test reads as
        // "nothing offered".
        return *texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        MetricSender::init(QStringLiteral("2"), QStringLiteral("2.2.6"));
        MetricSender::setEndpoint(m_server.url(QStringLiteral("/metrics")));
        UpdateChecker::setEndpoint(m_server.url(QStringLiteral("/check.php")));
        // With automatic updates off, windows built in the other slots send no update check; the
        // update test switches this on and back off.
        TestApp::store(QStringLiteral("auto_update_enabled"), false);
    }

    // Runs before every slot.
    void init()
    {
        // Metric requests are answered; the update tests say what the check gets.
        m_server.setAnswer(LocalHttpServer::Ok);
        // Drops the previous slot's requests so that metric checks see only this slot's items.
        m_server.clearRecords();
        m_opener->calls.clear();
        // A slot that made the opener fail would otherwise leave it failing.
        m_opener->fails = false;
    }

    void initialState()
    {
        MainView view;
        view.show();
        // The 20 px margin on each side: 20 + 703 + 20 = 743 and 20 + 500 + 20 = 540.
        QCOMPARE(view.size(), QSize(743, 540));
        QCOMPARE(child(&view, "mainView")->geometry(), QRect(20, 20, 703, 500));
        TabWidget* tabs = view.findChild<TabWidget*>();
        QCOMPARE(tabs->currentIndex(), 0);
        for (const char* hidden : {"buttonLastFolder", "settingsViewContent", "boxFade", "windowMaximize"})
            QVERIFY2(!child(&view, hidden)->isVisible(), hidden);
        QVERIFY(child(&view, "windowMinimize")->isVisible() && child(&view, "windowClose")->isVisible());

        // Double-clicking the bar does not maximise.
        QTest::mouseDClick(view.findChild<WindowBar*>(), Qt::LeftButton);
        QVERIFY(!(view.windowState() & Qt::WindowMaximized));

        // The start page's buttons lead to the tabs.
        qobject_cast<QPushButton*>(child(&view, "buttonInitToPDF"))->click();
        // Index 0 is the start page, 1 the from-PDF tab and 2 the to-PDF tab.
        QCOMPARE(tabs->currentIndex(), 2);
        qobject_cast<QPushButton*>(child(&view, "buttonInitFromPDF"))->click();
        QCOMPARE(tabs->currentIndex(), 1);
    }

    void dropsGoToTheirTabs()
    {
        MainView view;
        view.show();
        StartView* start = view.findChild<StartView*>();
        TabWidget* tabs = view.findChild<TabWidget*>();

        // A mixed drop does nothing.
        TestApp::dropFiles(start, {QStringLiteral("/d/a.pdf"), QStringLiteral("/d/b.docx")});
        QCOMPARE(tabs->currentIndex(), 0);

        setAddSource(0);
        auto* fromPdf = view.findChild<FromPDFView*>();
        // Each emission's first argument is the list handed to the model; first().first() reads it
        // from the only emission.
        QSignalSpy handedToFromPdf(fromPdf->model(), &FromPDFModel::addFiles);
        // The extension check ignores case: "a.PDF" counts as a PDF, and both paths are handed
        // over in drop order.
        TestApp::dropFiles(start, {QStringLiteral("/d/a.PDF"), QStringLiteral("/d/b.pdf")});
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(currentPage(view), fromPdf);
        QCOMPARE(handedToFromPdf.count(), 1);
        QCOMPARE(handedToFromPdf.first().first().toStringList(), QStringList({"/d/a.PDF", "/d/b.pdf"}));
        // The tab sends the first add of the process with the source the window stored.
        QTRY_VERIFY(TestApp::metricItems(m_server).contains(QStringLiteral("&m1=add:2:1")));

        setAddSource(0);
        // The to-PDF drop uses files that exist in the sandbox; its model gets one row each, in
        // drop order, checked at 374 by joining the two paths.
        const QString photo = TestFiles::sandbox() + QStringLiteral("/d/photo.JPG");
        const QString book = TestFiles::sandbox() + QStringLiteral("/d/book.epub");
        QVERIFY(TestFiles::writeFile(photo, "x") && TestFiles::writeFile(book, "x"));
        TestApp::dropFiles(start, {photo, book});
        QCOMPARE(tabs->currentIndex(), 2);
        auto* toPdf = qobject_cast<ToPDFView*>(currentPage(view));
        QVERIFY(toPdf);
        QCOMPARE(toPdf->model()->rowCount(), 2);
        QCOMPARE(toPdf->model()->task(0).file.filePath() + toPdf->model()->task(1).file.filePath(), photo + book);
        // Still one emission: the image and ebook drop never reached the from-PDF model.
        QCOMPARE(handedToFromPdf.count(), 1);
        QCOMPARE(UsageStatistics::instance().value(QLatin1String(UsageStatistics::addSourceKey())), QStringLiteral("1"));
    }

    // While either tab runs, both tab buttons, "Settings" and "Open folder" are locked.
    void runLocksTheShellControls()
    {
        MainView view;
        view.show();
        UserContext* context = Application::instance()->userContext();
        // Both sides start with no last file, so "Open folder" is hidden until a run sets one.
        context->setLastConvertedFile(UserContext::FromPdf, QString());
        context->setLastConvertedFile(UserContext::ToPdf, QString());
        TabWidget* tabs = view.findChild<TabWidget*>();
        // Each page is fetched while its tab is on show, because currentPage sees only the visible
        // one.
        tabs->setCurrentIndex(2);
        QWidget* toPdf = currentPage(view);
        tabs->setCurrentIndex(1);
        QWidget* fromPdf = currentPage(view);
        QVERIFY(fromPdf && toPdf && fromPdf != toPdf);
        const QList<QWidget*> guarded = {child(&view, "buttonTabFromPDF"), child(&view, "buttonTabToPDF"),
                                         child(&view, "buttonLastFolder"), child(&view, "buttonSettings")};
        QWidget* lastFolder = child(&view, "buttonLastFolder");

        for (QWidget* page : {fromPdf, toPdf}) {
            // Invoking a signal by name emits it, just as the page does when a run starts or ends.
            QMetaObject::invokeMethod(page, "started");
            for (QWidget* control : guarded)
                QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
            QMetaObject::invokeMethod(page, "finished");
            for (QWidget* control : guarded)
                QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        }
        // Neither side has produced anything yet: no "Open folder".
        QVERIFY(!lastFolder->isVisible());

        // A run that assigned a path, even an empty one, shows the button.
        QMetaObject::invokeMethod(fromPdf, "started");
        // The path is set between "started" and "finished", as a run does, so the window sees it
        // when the run ends.
        context->setLastConvertedFile(UserContext::FromPdf, QStringLiteral(""));
        QMetaObject::invokeMethod(fromPdf, "finished");
        QVERIFY(lastFolder->isVisible());
        // Switching tabs shows it only for a side with a non-empty path.
        tabs->setCurrentIndex(2);
        // The to-PDF side's path is null, so the button hides.
        QVERIFY(!lastFolder->isVisible());
        tabs->setCurrentIndex(1);
        // Back on the from-PDF side the path is the empty string: the button stays hidden although
        // it showed right after that run.
        QVERIFY(!lastFolder->isVisible());

        // "Open folder" shows the current side's last file in the file manager.
        const QString fromFile = TestFiles::sandbox() + QStringLiteral("/out/from.docx");
        const QString toFile = TestFiles::sandbox() + QStringLiteral("/out/to.pdf");
        QVERIFY(TestFiles::writeFile(fromFile, "x") && TestFiles::writeFile(toFile, "x"));
        context->setLastConvertedFile(UserContext::FromPdf, fromFile);
        context->setLastConvertedFile(UserContext::ToPdf, toFile);
        tabs->setCurrentIndex(2);
        QVERIFY(lastFolder->isVisible());
        qobject_cast<QPushButton*>(lastFolder)->click();
        tabs->setCurrentIndex(1);
        qobject_cast<QPushButton*>(lastFolder)->click();
        // One call per click, in click order: the to-PDF file first, then the from-PDF file.
        QCOMPARE(m_opener->calls, QStringList({"show " + toFile, "show " + fromFile}));
    }

    // On a desktop where no program opens folders or web pages, "Open folder" and "Help" say so.
    void saysWhenNothingOpensTheFolderOrThePage()
    {
        MainView view;
        view.show();
        auto* tabs = view.findChild<TabWidget*>();
        tabs->setCurrentIndex(1);
        const QString file = TestFiles::sandbox() + QStringLiteral("/shown/result.docx");
        QVERIFY(TestFiles::writeFile(file, "x"));
        Application::instance()->userContext()->setLastConvertedFile(UserContext::FromPdf, file);
        // Emitting "finished" makes the window show "Open folder" for the file just stored.
        QMetaObject::invokeMethod(currentPage(view), "finished");
        // From here both openUrl and showInFolder return false.
        m_opener->fails = true;

        // Two OK answers, taken in the order the two message dialogs open.
        DialogScript script;
        script.add(click(QStringLiteral("buttonOk")));
        script.add(click(QStringLiteral("buttonOk")));
        qobject_cast<QPushButton*>(child(&view, "buttonLastFolder"))->click();
        qobject_cast<QPushButton*>(child(&view, "buttonHelp"))->click();
        QTRY_COMPARE(script.pending(), 0);
        // Exactly two dialogs: an unexpected third would have been rejected and counted here.
        QCOMPARE(script.seen.size(), 2);
        QVERIFY2(script.seen.first().contains(QStringLiteral("Can not open folder | No program could open the folder %1. Your files "
                                                             "are there.")
                                                  .arg(QFileInfo(file).absolutePath())),
                 qPrintable(script.seen.first()));
        QVERIFY2(script.seen.last().contains(QLatin1String("Can not open page | No program could open the page "
                                                           "https://www.zembrook.com/Manuals/PDF-Converter/. Open it in a web "
                                                           "browser.")),
                 qPrintable(script.seen.last()));
        // Both opener calls were still made; the messages follow their failures.
        QCOMPARE(m_opener->calls.size(), 2);
    }

    void settingsPanelSlidesInAndOut()
    {
        MainView view;
        view.show();
        QWidget* panel = child(&view, "settingsViewContent");
        QWidget* fade = child(&view, "boxFade");
        QPushButton* settings = qobject_cast<QPushButton*>(child(&view, "buttonSettings"));

        settings->click();
        QVERIFY(panel->isVisible() && fade->isVisible());
        // The overlay covers the whole 703×500 inner frame.
        QCOMPARE(fade->geometry(), QRect(0, 0, 703, 500));
        // It starts beyond the inner frame's right edge and waits for the fade.
        QCOMPARE(panel->geometry(), QRect(742, 0, 547, 500));
        QTest::qWait(50);
        QCOMPARE(panel->geometry().x(), 742);
        // 156 = 703 − 547, so the panel's right edge ends at the inner frame's right edge.
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry(), QRect(156, 0, 547, 500), 2000);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fade->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.6);
        // Stacked above the overlay, which is above everything else.
        const QObjectList siblings = child(&view, "mainView")->children();
        QVERIFY(siblings.indexOf(panel) > siblings.indexOf(fade));
        QVERIFY(panel->hasFocus() || panel->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 2000);
        QCOMPARE(panel->geometry(), QRect(743, 0, 547, 500));
        QTRY_VERIFY_WITH_TIMEOUT(!fade->isVisible(), 1000);

        // "set" says whether this is the first opening in the process.
        settings->click();
        QTRY_COMPARE_WITH_TIMEOUT(panel->geometry().x(), 156, 2000);
        // The second opening's item arrives asynchronously, so the count is waited for before the
        // order is compared.
        QTRY_COMPARE(TestApp::metricItems(m_server).filter(QStringLiteral("=set:")).size(), 2);
        QCOMPARE(TestApp::metricItems(m_server).filter(QStringLiteral("=set:")), QStringList({"&m1=set:1", "&m1=set:0"}));
    }

    // A folder chosen in the tab lasts for the session: the settings panel shows, and saves, the
    // stored save mode, and saving other settings leaves the tab's choice; a new stored save
    // mode replaces it.
    void tabFolderChoiceOutlivesOtherSettings()
    {
        TestApp::store(QStringLiteral("SaveMode/Mode"), 1);
        const QString picked = TestFiles::sandbox() + QStringLiteral("/picked");
        QVERIFY(QDir().mkpath(picked));
        MainView view;
        view.show();
        auto* tab = view.findChild<FromPDFView*>();
        auto* tabCombo = tab->findChild<QComboBox*>();
        // The folder dialog is answered by typing the whole path into its name field and accepting
        // it.
        auto picking = TestApp::answerNextDialog([picked](QWidget* dialog) {
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(picked);
            static_cast<QDialog*>(dialog)->accept();
        });
        tabCombo->setCurrentIndex(2);
        // The slot is called directly with the index just set on the combo.
        tab->onChangeOutFolder(2);
        QCOMPARE(tabCombo->currentText(), picked);

        auto* panel = view.findChild<SettingsView*>();
        // The third combo in form order is the save mode.
        QComboBox* panelSave = panel->findChildren<QComboBox*>().at(2);
        auto save = [&] { qobject_cast<QPushButton*>(child(panel, "buttonSaveSettings"))->click(); };
        panel->show();
        // The panel shows the stored mode 1, not the folder picked in the tab.
        QCOMPARE(panelSave->currentIndex(), 1);
        panel->findChild<QLineEdit*>(QStringLiteral("inputEdit"))->setText(QStringLiteral("Other publisher"));
        save();
        QCOMPARE(stored(QStringLiteral("SaveMode/Mode")).toInt(), 1);
        // Saving a change to another field keeps both the stored mode and the tab's picked folder.
        QCOMPARE(tabCombo->currentText(), picked);

        panel->hide();
        panel->show();
        panelSave->setCurrentIndex(0);
        save();
        // Storing a new save mode through the panel replaces the tab's choice.
        QCOMPARE(tabCombo->currentIndex(), 0);
    }

    void updateIsOfferedOncePerVersion()
    {
        TestApp::store(QStringLiteral("auto_update_enabled"), true);
        // "0.0" is older than any answer the server gives, so the first newer version is offered.
        TestApp::store(QStringLiteral("last_show_version"), QStringLiteral("0.0"));

        const QStringList first = offeredUpdates(LocalHttpServer::Ok, "2.2.7");
        // The offered version is shown in bold among the dialog's labels.
        QVERIFY2(first.join(QLatin1Char('|')).contains(QStringLiteral("<b>2.2.7</b>")), qPrintable(first.join('|')));
        QCOMPARE(stored(QStringLiteral("last_show_version")).toString(), QStringLiteral("2.2.7"));
        // QUILLPRESS_VERSION is a string-literal macro joined into the expected prefix at compile
        // time.
        QVERIFY(m_server.targets().first().startsWith(QStringLiteral("/check.php?ver=" QUILLPRESS_VERSION "&pid=2&mh=")));

        // The same version again: it equals last_show_version, so no dialog opens.
        QCOMPARE(offeredUpdates(LocalHttpServer::Ok, "2.2.7"), QStringList());
        QVERIFY(!offeredUpdates(LocalHttpServer::Ok, "2.3.0").isEmpty());
        QCOMPARE(stored(QStringLiteral("last_show_version")).toString(), QStringLiteral("2.3.0"));

        // Failed, empty, old and hostile answers offer nothing and leave the setting alone.
        QCOMPARE(offeredUpdates(LocalHttpServer::NotFound, "9.9.9"), QStringList());
        QCOMPARE(offeredUpdates(LocalHttpServer::Ok, ""), QStringList());
        QCOMPARE(offeredUpdates(LocalHttpServer::Ok, "2.2.5"), QStringList());
        // An answer carrying markup after the version offers nothing.
        QCOMPARE(offeredUpdates(LocalHttpServer::Ok, "9.9.9<img src=x>"), QStringList());
        QCOMPARE(stored(QStringLiteral("last_show_version")).toString(), QStringLiteral("2.3.0"));

        // Switched off, nothing is asked.
        TestApp::store(QStringLiteral("auto_update_enabled"), false);
        m_server.clearRecords();
        {
            // The window is destroyed at the end of the block, after 300 ms in which it could have
            // sent a request.
            MainView view;
            QTest::qWait(300);
        }
        QVERIFY(m_server.targets().filter(QStringLiteral("/check.php")).isEmpty());
    }

    void updateDialogLinksAndDownload()
    {
        // Built on its own, without a main window.
        MessageUpdate dialog(QStringLiteral("3.0"), QStringLiteral("https://x.test/log"), QStringLiteral("https://x.test/dl"));
        // OK has the focus before the dialog is shown.
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QPushButton*>(QStringLiteral("buttonOk")));
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("buttonURL"))->click();
        // The link button closes the dialog after opening the first URL; OK closes it after
        // opening the second.
        QVERIFY(!dialog.isVisible());
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_opener->calls, QStringList({"open https://x.test/log", "open https://x.test/dl"}));
        // Clicking OK also sends the "upd" metric item.
        QTRY_VERIFY(TestApp::metricItems(m_server).contains(QStringLiteral("&m1=upd:1")));
    }
};

int main(int argc, char* argv[])
{
    // TestApp::run writes the fake tessdata files, sets the environment, installs the recording
    // opener and builds the application before running the slots.
    return TestApp::run<MainViewTest>(argc, argv);
}

#include "test_mainview.moc"
