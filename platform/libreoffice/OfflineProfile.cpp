/*
 * Writes a registrymodifications.xcu file into the profile's user folder. The settings turn on the
 * blocking of untrusted referer links and remove each listed web content provider, so LibreOffice
 * reaches no server.
 */
#include "platform/libreoffice/OfflineProfile.h"

#include <QDir>
#include <QFile>

namespace OfflineProfile {

namespace {

// LibreOffice's own names for its content providers of web addresses, with the schemes they serve.
const char* const webProviders[] = {
    "Provider3",   // http
    "Provider12",  // https
    "Provider4",   // vnd.sun.star.webdav
    "Provider4a",  // webdav
    "Provider12a", // vnd.sun.star.webdavs
    "Provider12b", // webdavs
    "Provider6",   // ftp
    "Provider43",  // vnd.libreoffice.cmis
};

QByteArray settings()
{
    // The "fuse" operation sets the value on top of LibreOffice's defaults.
    QByteArray items =
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
        "<prop oor:name=\"BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true</value></prop></item>\n";
    // Each provider becomes its own item with a "remove" operation on its node.
    for (const char* provider : webProviders)
        items += QByteArray("<item oor:path=\"/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/"
                            "Office/ProviderData\"><node oor:name=\"")
                 + provider + "\" oor:op=\"remove\"/></item>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           + items + "</oor:items>\n";
}

} // namespace

bool write(const QString& profileFolder)
{
    const QString user = profileFolder + QStringLiteral("/user");
    QFile file(user + QStringLiteral("/registrymodifications.xcu"));
    const QByteArray content = settings();
    // The user folder does not exist in a fresh profile, so it is made first. A short write counts
    // as failure, just like a failed open.
    return QDir().mkpath(user) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace OfflineProfile
