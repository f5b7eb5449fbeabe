// Gallery pictures of the main window, its settings panel and the update dialog.
#include "tools/gallery/Gallery.h"
#include "ui/mainwindow/MainView.h"
#include "ui/mainwindow/MessageUpdate.h"
#include "ui/mainwindow/SiteLinks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The main window with its settings panel slid in (the fade and the slide take 400 ms).
QWidget* mainWindowWithSettings()
{
    auto* view = new MainView;
    view->show();
    settle(100);
    view->findChild<QPushButton*>(QStringLiteral("buttonSettings"))->click();
    settle(700);
    return view;
}

// The settings panel with the OCR languages' list open: every installed language in one list.
QWidget* mainWindowWithOcrLanguages()
{
    QWidget* view = mainWindowWithSettings();
    const QString label = QCoreApplication::translate("SettingsView", "OCR Language");
    for (QFormLayout* form : view->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* name = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            const auto* shown = name ? qobject_cast<QLabel*>(name->widget()) : nullptr;
            auto* combo = field ? qobject_cast<QComboBox*>(field->widget()) : nullptr;
            if (shown && combo && shown->text() == label)
                combo->showPopup();
        }
    }
    settle(300);
    return view;
}

} // namespace

QList<GalleryItem> mainWindowItems()
{
    return {
        {QStringLiteral("mainwindow"), [] { return static_cast<QWidget*>(new MainView); }, QSize(), true},
        {QStringLiteral("mainwindow-settings"), &mainWindowWithSettings, QSize(), true},
        {QStringLiteral("mainwindow-settings-de"), [] { return inGerman(&mainWindowWithSettings); }, QSize(), true},
        {QStringLiteral("mainwindow-settings-ocrlanguages"), &mainWindowWithOcrLanguages, QSize(), true},
        {QStringLiteral("messageupdate"),
         [] {
             return static_cast<QWidget*>(new MessageUpdate(QStringLiteral("2.3.0"), SiteLinks::changeLog(), SiteLinks::download()));
         },
         QSize(), true},
    };
}
