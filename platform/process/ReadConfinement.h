#pragma once

#include <QStringList>

#include <string>
#include <vector>

// Confines what a program and every process it starts may read to some folders and files (with
// everything below them), through the kernel's Landlock (Linux 5.13 and later): prepared in the
// parent, applied in the child between fork and exec. Reading elsewhere fails as a denied file
// would; where the kernel does not offer Landlock, nothing is confined.
class ReadConfinement
{
public:
    ReadConfinement() = default;
    // The paths the program may read; those that do not exist are left out. No paths: no
    // confinement.
    explicit ReadConfinement(const QStringList& readable);

    bool isEmpty() const { return m_paths.empty(); }

    // True when the kernel offers Landlock.
    static bool available();

    // What any program reads to run at all: its libraries and their data, the system's settings,
    // devices and process information, and the caches and spools installed programs keep.
    static QStringList systemFolders();
    // The user's own fonts and fontconfig's settings and cache (in the home folder or where the
    // XDG variables point), which a program that draws text reads.
    static QStringList userFontFolders();

    // In the child, before exec (async-signal-safe calls only). True when the confinement holds,
    // or when there is none to apply or the kernel does not offer it.
    bool applyInChild() const;

private:
    std::vector<std::string> m_paths;
};
