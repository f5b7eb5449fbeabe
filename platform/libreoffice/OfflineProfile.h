#pragma once

#include <QString>

// The settings of a throw-away LibreOffice profile in which a document converts without fetching
// what it links to instead of holding it: a picture named by an address or a path keeps its place,
// empty. Two kinds of settings do it, because each misses what the other covers: the "stealth mode" (only documents from trusted locations, of
// which there are none, may load linked content) stops the word processor's links, local files
// included, but not the spreadsheet's pictures; without its content providers for web addresses
// (HTTP, HTTPS, WebDAV, FTP, CMIS) LibreOffice reaches no server at all. What a spreadsheet links
// to on the disk is kept out by the run's read confinement (LibreOfficeRunner::readableFolders).
namespace OfflineProfile {

// Writes the settings into the profile folder that "-env:UserInstallation" names, before
// LibreOffice first starts with it; false when they cannot be written.
bool write(const QString& profileFolder);

} // namespace OfflineProfile
