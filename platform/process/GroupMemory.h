#pragma once

#include <sys/types.h>

// The memory a process group holds: the resident bytes of all its processes together, read from
// /proc (no control group needed). A program's helpers count with it: LibreOffice's launcher
// leaves the work to an office process of its own.
namespace GroupMemory {

// 0 when the group has no process (left) or /proc cannot be read.
long long residentBytes(pid_t group);

} // namespace GroupMemory
