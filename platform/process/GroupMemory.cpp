#include "platform/process/GroupMemory.h"

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace GroupMemory {

namespace {

// From "/proc/<pid>/stat": the process group (field 5) and the resident pages (field 24). The
// name in parentheses may hold blanks and parentheses, so the fields are counted after its last
// closing parenthesis.
bool readStat(const char* pid, long long* group, long long* residentPages)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char text[1024];
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return false;
    text[length] = 0;
    const char* name = std::strrchr(text, ')');
    // After the name: the state, the parent, the group (5), ... the resident pages (24).
    return name
           && std::sscanf(name + 1, " %*c %*d %lld %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %*u %*u %lld",
                          group, residentPages)
                  == 2;
}

} // namespace

long long residentBytes(pid_t group)
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    long long pages = 0;
    while (const dirent* entry = ::readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        long long itsGroup = 0;
        long long itsPages = 0;
        if (readStat(entry->d_name, &itsGroup, &itsPages) && itsGroup == group)
            pages += itsPages;
    }
    ::closedir(processes);
    return pages * ::sysconf(_SC_PAGESIZE);
}

} // namespace GroupMemory
