#include "tests/ui/mainwindow/TestApplication.h"

#include "app/core/Settings.h"
#include "ui/kit/Style.h"
#include "ui/mainwindow/AnalyticsSwitch.h"
#include "ui/mainwindow/SettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using TestApp::store;
using TestApp::stored;

class SettingsViewTest : public QObject
{
    Q_OBJECT

public:
    explicit SettingsViewTest(TestApp::RecordingOpener*) {}

private:
    LocalHttpServer m_server;
    std::unique_ptr<QWidget> m_host;
    SettingsView* m_view = nullptr;

    template <class T>
    T* field(const char* name, int index = 0)
    {
        QList<T*> found;
        for (T* widget : m_view->findChildren<T*>()) {
            if (widget->objectName() == QLatin1String(name) || !*name)
                found << widget;
        }
        return index < found.size() ? found.at(index) : nullptr;
    }
    // The combos in form order: quality, OCR, save, language.
    QComboBox* combo(int index) { return m_view->findChildren<QComboBox*>().at(index); }
    QComboBox* qualityCombo() { return combo(0); }
    QComboBox* ocrCombo() { return combo(1); }
    QComboBox* saveCombo() { return combo(2); }
    QComboBox* languageCombo() { return combo(3); }
    QLineEdit* publisherEdit() { return field<QLineEdit>("inputEdit"); }
    QCheckBox* updateCheck() { return field<QCheckBox>("settingsCheckbox", 0); }
    QCheckBox* analyticsCheck() { return field<QCheckBox>("settingsCheckbox", 1); }
    QPushButton* button(const char* name) { return field<QPushButton>(name); }

    // Shows the panel afresh, as the main window does on every visit.
    void reopen()
    {
        m_view->hide();
        m_view->show();
    }

    // The texts a dialog shows on its labels and buttons.
    static QStringList textsOf(QWidget* dialog)
    {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    }

    QStringList metricItems(const QString& name) const
    {
        return TestApp::metricItems(m_server).filter(QStringLiteral("=") + name + QLatin1Char(':'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        MetricSender::init(QStringLiteral("2"), QStringLiteral("2.2.6"));
        MetricSender::setEndpoint(m_server.url(QStringLiteral("/metrics")));
        // The program's look, whose panel rules must not reach the dialogs the panel opens.
        loadStyleSheet();
        m_host.reset(new QWidget);
        m_host->resize(547, 500);
        m_view = new SettingsView(m_host.get());
        m_view->setGeometry(0, 0, 547, 500);
        m_host->show();
        m_view->hide();
        // The combos are found by their order in the form.
        QCOMPARE(m_view->findChildren<QComboBox*>().size(), 4);
    }

    void init()
    {
        TestApp::clearSettings();
        m_server.clearRecords();
        MetricSender::setEnabled(true);
    }

    void listsInstalledLanguagesByTheirOwnNames()
    {
        QCOMPARE(languageCombo()->count(), 2);
        QCOMPARE(languageCombo()->itemText(0), QStringLiteral("Deutsch"));
        QCOMPARE(languageCombo()->itemData(1).toString(), QStringLiteral("en"));
        QCOMPARE(ocrCombo()->count(), 3);
    }

    void everyKeyRoundTrips()
    {
        const QString folder = TestFiles::sandbox() + QStringLiteral("/chosen");
        store(QStringLiteral("SaveMode/Mode"), 2);
        store(QStringLiteral("SaveMode/Path"), folder);
        store(QStringLiteral("Language"), QStringLiteral("en"));
        store(QStringLiteral("defaultPublisher"), QStringLiteral("Acme"));
        store(QStringLiteral("quality_images"), 2);
        store(QStringLiteral("ocr_language"), QStringLiteral("FR"));
        store(QStringLiteral("auto_update_enabled"), false);
        reopen();
        QCOMPARE(saveCombo()->currentIndex(), 2);
        QCOMPARE(saveCombo()->currentText(), folder);
        QCOMPARE(languageCombo()->currentData().toString(), QStringLiteral("en"));
        QCOMPARE(publisherEdit()->text(), QStringLiteral("Acme"));
        QCOMPARE(qualityCombo()->currentText(), QStringLiteral("High"));
        QCOMPARE(ocrCombo()->currentText(), QStringLiteral("FR"));
        QVERIFY(!updateCheck()->isChecked());
        QVERIFY(analyticsCheck()->isChecked());

        saveCombo()->setCurrentIndex(1);
        publisherEdit()->setText(QStringLiteral("Other"));
        qualityCombo()->setCurrentIndex(0);
        ocrCombo()->setCurrentIndex(0);
        updateCheck()->setChecked(true);
        QSignalSpy hide(m_view, &SettingsView::onHideWindow);
        QSignalSpy changed(Settings::instance(), &Settings::changed);
        button("buttonSaveSettings")->click();
        QCOMPARE(hide.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stored(QStringLiteral("SaveMode/Mode")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("SaveMode/Path"), QStringLiteral("unset")).toString(), QString());
        QCOMPARE(stored(QStringLiteral("Language")).toString(), QStringLiteral("en"));
        QCOMPARE(stored(QStringLiteral("defaultPublisher")).toString(), QStringLiteral("Other"));
        QCOMPARE(stored(QStringLiteral("quality_images")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("ocr_language")).toString(), QStringLiteral("DE"));
        QCOMPARE(stored(QStringLiteral("auto_update_enabled")).toBool(), true);
        // Unchanged language: no "chlan".
        QTest::qWait(200);
        QCOMPARE(metricItems(QStringLiteral("chlan")), QStringList());
    }

    void defaultsAndOutOfRangeValues()
    {
        // Nothing stored: defaults; quality 7 reads as Medium; an OCR language that is not
        // installed selects nothing and is saved as EN; a mode out of range saves mode 0.
        reopen();
        QCOMPARE(saveCombo()->currentIndex(), 0);
        QCOMPARE(publisherEdit()->text(), QStringLiteral("Zembrook PDF Converter"));
        QCOMPARE(qualityCombo()->currentText(), QStringLiteral("Medium"));
        QCOMPARE(ocrCombo()->currentText(), QStringLiteral("EN"));
        QVERIFY(updateCheck()->isChecked());

        store(QStringLiteral("quality_images"), 7);
        store(QStringLiteral("ocr_language"), QStringLiteral("JA"));
        store(QStringLiteral("SaveMode/Mode"), 5);
        reopen();
        QCOMPARE(qualityCombo()->currentText(), QStringLiteral("Medium"));
        QCOMPARE(ocrCombo()->currentIndex(), -1);
        QCOMPARE(saveCombo()->currentIndex(), -1);
        button("buttonSaveSettings")->click();
        QCOMPARE(stored(QStringLiteral("quality_images")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("ocr_language")).toString(), QStringLiteral("EN"));
        QCOMPARE(stored(QStringLiteral("SaveMode/Mode")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("SaveMode/Path"), QStringLiteral("unset")).toString(), QString());
    }

    void leavingWithoutSavingWritesNothing()
    {
        store(QStringLiteral("defaultPublisher"), QStringLiteral("Kept"));
        const QByteArray before = TestFiles::readFile(TestApp::settingsPath());
        QSignalSpy hide(m_view, &SettingsView::onHideWindow);
        for (const char* name : {"buttonCancel", "buttonNavigateBack", "buttonCloseSettings", ""}) {
            reopen();
            publisherEdit()->setText(QStringLiteral("Edited"));
            qualityCombo()->setCurrentIndex(2);
            analyticsCheck()->setChecked(false);
            if (*name)
                button(name)->click();
            else
                QTest::keyClick(m_view, Qt::Key_Escape);
        }
        QCOMPARE(hide.count(), 4);
        QCOMPARE(TestFiles::readFile(TestApp::settingsPath()), before);
        QVERIFY(MetricSender::isEnabled());
        // The next visit shows the stored values again, not the abandoned edits.
        reopen();
        QCOMPARE(publisherEdit()->text(), QStringLiteral("Kept"));
    }

    void languageChangeIsAppliedAndReported()
    {
        store(QStringLiteral("Language"), QStringLiteral("en"));
        reopen();
        languageCombo()->setCurrentIndex(languageCombo()->findData(QStringLiteral("de")));
        button("buttonSaveSettings")->click();
        QCOMPARE(stored(QStringLiteral("Language")).toString(), QStringLiteral("de"));
        // The German translation is installed at once and the panel re-translates itself,
        // keeping the quality choice across the refill of its list.
        QTRY_COMPARE(button("buttonSaveSettings")->text(), QStringLiteral("EINSTELLUNGEN SPEICHERN"));
        QCOMPARE(qualityCombo()->currentText(), QStringLiteral("Mittel"));
        QTRY_COMPARE(metricItems(QStringLiteral("chlan")), QStringList{"&m1=chlan:de:en"});

        // Qt's own dialogs speak German too: the folder chooser's labels and buttons.
        QStringList dialogTexts;
        auto german = TestApp::answerNextDialog([&dialogTexts](QWidget* dialog) {
            dialogTexts = textsOf(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        saveCombo()->setCurrentIndex(2);
        m_view->onChangeSaveMode(2);
        QVERIFY2(dialogTexts.contains(QStringLiteral("Suchen in:")) && dialogTexts.contains(QStringLiteral("Abbrechen")),
                 qPrintable(dialogTexts.join(QLatin1Char(','))));

        reopen();
        languageCombo()->setCurrentIndex(languageCombo()->findData(QStringLiteral("en")));
        button("buttonSaveSettings")->click();
        QTRY_COMPARE(button("buttonSaveSettings")->text(), QStringLiteral("SAVE SETTINGS"));
        QTRY_COMPARE(metricItems(QStringLiteral("chlan")).size(), 2);
        QCOMPARE(metricItems(QStringLiteral("chlan")).last(), QStringLiteral("&m1=chlan:en:de"));
    }

    // A stored or system language without a translation shows English, so saving other
    // settings does not switch the interface to the first translation in the list (German).
    void languageWithoutTranslationFallsBackToEnglish()
    {
        store(QStringLiteral("Language"), QStringLiteral("fr"));
        reopen();
        QCOMPARE(languageCombo()->currentData().toString(), QStringLiteral("en"));
        publisherEdit()->setText(QStringLiteral("Changed"));
        button("buttonSaveSettings")->click();
        QCOMPARE(stored(QStringLiteral("Language")).toString(), QStringLiteral("en"));
        QTRY_COMPARE(button("buttonSaveSettings")->text(), QStringLiteral("SAVE SETTINGS"));

        // No stored language and a system language without translation (the tests run in C).
        TestApp::clearSettings();
        reopen();
        QCOMPARE(languageCombo()->currentData().toString(), QStringLiteral("en"));
    }

    void choosingAFolder()
    {
        const QString folder = TestFiles::sandbox() + QStringLiteral("/picked");
        QVERIFY(QDir().mkpath(folder));
        reopen();
        QCOMPARE(saveCombo()->currentIndex(), 0);

        // Cancelling the folder dialog keeps the previous entry.
        auto cancelling = TestApp::answerNextDialog([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        saveCombo()->setCurrentIndex(2);
        m_view->onChangeSaveMode(2);
        QCOMPARE(saveCombo()->currentIndex(), 0);

        QString title;
        QStringList unreadable;
        auto picking = TestApp::answerNextDialog([folder, &title, &unreadable](QWidget* dialog) {
            title = dialog->windowTitle();
            // The panel's white labels stay in the panel: the dialog's own are dark on its light face.
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->isVisible() && !label->text().isEmpty()
                    && label->palette().color(label->foregroundRole()).lightness() > 160)
                    unreadable << label->text();
            }
            // Typed as a whole path, as a user may: it does not wait for the dialog's listing.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(folder);
            static_cast<QDialog*>(dialog)->accept();
        });
        saveCombo()->setCurrentIndex(2);
        m_view->onChangeSaveMode(2);
        QCOMPARE(title, QStringLiteral("Select destination folder"));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char(','))));
        QCOMPARE(saveCombo()->currentIndex(), 2);
        QCOMPARE(saveCombo()->currentText(), folder);

        // Choosing it again while current asks again; a cancel keeps the chosen entry.
        auto again = TestApp::answerNextDialog([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        m_view->onChangeSaveMode(2);
        QCOMPARE(saveCombo()->currentIndex(), 2);
        QVERIFY(!again->isActive());

        button("buttonSaveSettings")->click();
        QCOMPARE(stored(QStringLiteral("SaveMode/Mode")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("SaveMode/Path")).toString(), folder);
    }

    // Switching analytics off leaves sending on for three seconds so "dbled" can go out;
    // switching it on again within them wins.
    void analyticsSwitchOffIsDelayedAndCancellable()
    {
        reopen();
        QVERIFY(analyticsCheck()->isChecked());
        analyticsCheck()->setChecked(false);
        button("buttonSaveSettings")->click();
        QVERIFY(MetricSender::isEnabled());
        QTRY_COMPARE(metricItems(QStringLiteral("dbled")), QStringList{"&m1=dbled:1"});

        reopen();
        QVERIFY(analyticsCheck()->isChecked());
        button("buttonSaveSettings")->click();
        QTest::qWait(AnalyticsSwitch::switchOffDelayMs + 300);
        QVERIFY(MetricSender::isEnabled());

        reopen();
        analyticsCheck()->setChecked(false);
        button("buttonSaveSettings")->click();
        QVERIFY(MetricSender::isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!MetricSender::isEnabled(), AnalyticsSwitch::switchOffDelayMs + 1000);
        QCOMPARE(RegistryStore(QLatin1String(RegistryKeys::product())).value(QStringLiteral("SendData")).toInt(), 0);
    }

    // Quitting within the three seconds still switches sending off and stores it. Runs last:
    // it ends the application's event loop.
    void zz_pendingSwitchOffIsAppliedAtQuit()
    {
        reopen();
        analyticsCheck()->setChecked(false);
        button("buttonSaveSettings")->click();
        QVERIFY(MetricSender::isEnabled());
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
        QElapsedTimer clock;
        clock.start();
        qApp->exec();
        QVERIFY(clock.elapsed() < AnalyticsSwitch::switchOffDelayMs);
        QVERIFY(!MetricSender::isEnabled());
        QCOMPARE(RegistryStore(QLatin1String(RegistryKeys::product())).value(QStringLiteral("SendData")).toInt(), 0);
    }
};

int main(int argc, char* argv[])
{
    return TestApp::run<SettingsViewTest>(argc, argv);
}

#include "test_settingsview.moc"
