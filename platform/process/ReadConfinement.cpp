/*
 * Builds a Landlock ruleset that lets a process read only the paths given at construction. The
 * constructor turns each existing path into an absolute, cleaned, file-system-encoded string in
 * the parent. applyInChild then opens each path, adds a read rule beneath it, sets
 * no-new-privileges and restricts the calling process, so it belongs in the child after fork and
 * before exec. systemFolders and userFontFolders give path lists for the constructor.
 */
#include "platform/process/ReadConfinement.h"

#include <QDir>
#include <QFileInfo>

#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reading only: what a program writes is not confined.
constexpr __u64 readAccess = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;

int createRuleset()
{
    landlock_ruleset_attr attributes = {};
    attributes.handled_access_fs = readAccess;
    return int(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
}

// An empty variable counts as unset.
QString environmentFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

} // namespace

ReadConfinement::ReadConfinement(const QStringList& readable)
{
    for (const QString& path : readable) {
        // A path missing now is dropped here; cleanPath removes "." and ".." parts.
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_paths.push_back(QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toStdString());
    }
}

bool ReadConfinement::available()
{
    // With no attributes and the version flag, the call returns the Landlock ABI version, or -1
    // where the kernel lacks Landlock.
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

QStringList ReadConfinement::systemFolders()
{
    return {QStringLiteral("/usr"), QStringLiteral("/etc"), QStringLiteral("/bin"), QStringLiteral("/sbin"),
            QStringLiteral("/lib"), QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
            QStringLiteral("/opt"), QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
            QStringLiteral("/run"), QStringLiteral("/var/cache"), QStringLiteral("/var/lib"), QStringLiteral("/var/spool")};
}

QStringList ReadConfinement::userFontFolders()
{
    const QString home = QDir::homePath();
    const QString data = environmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    const QString config = environmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    const QString cache = environmentFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    return {data + QStringLiteral("/fonts"), config + QStringLiteral("/fontconfig"), cache + QStringLiteral("/fontconfig"),
            home + QStringLiteral("/.fonts"), home + QStringLiteral("/.fonts.conf"), home + QStringLiteral("/.fonts.conf.d"),
            home + QStringLiteral("/.fontconfig")};
}

bool ReadConfinement::applyInChild() const
{
    if (m_paths.empty())
        return true;
    const int ruleset = createRuleset();
    if (ruleset < 0)
        return errno == ENOSYS || errno == EOPNOTSUPP;
    bool ok = true;
    for (const std::string& path : m_paths) {
        const int file = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        // A path gone since construction gets no rule, so reading it stays denied.
        if (file < 0)
            continue;
        struct stat status;
        landlock_path_beneath_attr rule = {};
        rule.parent_fd = file;
        // A plain file gets only READ_FILE, because the kernel refuses directory rights on a rule
        // for a non-directory.
        rule.allowed_access = ::fstat(file, &status) == 0 && S_ISDIR(status.st_mode) ? readAccess : LANDLOCK_ACCESS_FS_READ_FILE;
        if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
            ok = false;
        ::close(file);
    }
    // Short-circuits: when any rule failed, neither prctl nor restrict_self runs, so nothing is
    // confined and false is returned; no-new-privileges must precede restrict_self for an
    // unprivileged process.
    ok = ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return ok;
}
