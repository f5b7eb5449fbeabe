#pragma once

#include <QCoreApplication>
#include <QString>

class MessageView;
class QWidget;

// Tells the user that no program could open what the window offered to open: a folder (OPEN
// FOLDER, "Open folder") or a web page (Help, the site). Without it such a click does nothing
// visible on a desktop without a file manager or a browser for it.
class OpenFailureMessage
{
    Q_DECLARE_TR_FUNCTIONS(OpenFailureMessage)

public:
    // The messages, for the caller to run: no program could open folder, or the page at address.
    static MessageView* folderMessage(const QString& folder, QWidget* parent = nullptr);
    static MessageView* pageMessage(const QString& address, QWidget* parent = nullptr);

    // Runs the message for the folder of file (or the folder itself); nothing when there is no
    // such file (nothing was written, or it has gone since).
    static void showForFolder(const QString& file, QWidget* parent);
    static void showForPage(const QString& address, QWidget* parent);
};
