/*
 * Builds and shows the OK messages for a folder or web page that no program could open. The show
 * functions run the message modally and delete it on return, while the message functions return it
 * unshown for the caller to own.
 */
#include "ui/widgets/OpenFailureMessage.h"

#include "ui/widgets/MessageView.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedPointer>

MessageView* OpenFailureMessage::folderMessage(const QString& folder, QWidget* parent)
{
    return MessageView::createOkMessage(tr("Can not open folder"),
                                        tr("No program could open the folder %1. Your files are there.").arg(folder), parent);
}

MessageView* OpenFailureMessage::pageMessage(const QString& address, QWidget* parent)
{
    return MessageView::createOkMessage(tr("Can not open page"),
                                        tr("No program could open the page %1. Open it in a web browser.").arg(address), parent);
}

void OpenFailureMessage::showForFolder(const QString& file, QWidget* parent)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return;
    // A folder is named as it is and a file by the folder that holds it, both in native
    // separators.
    const QString folder = QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    QScopedPointer<MessageView> message(folderMessage(folder, parent));
    message->exec();
}

void OpenFailureMessage::showForPage(const QString& address, QWidget* parent)
{
    QScopedPointer<MessageView> message(pageMessage(address, parent));
    message->exec();
}
