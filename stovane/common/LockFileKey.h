#pragma once

#include <sys/types.h>

namespace Common::Synchronization {

// The environment variable naming the lock-file directory, read once per process.
inline constexpr const char LOCK_FILES_DIR_VARIABLE[] = "ZAMXE_LOCK_FILES_DIR";

// The System V IPC key of the lock file `name` in the lock-file directory: the directory
// text and the name joined with nothing between them. (key_t)-1 when the variable is not
// set or the file cannot be used.
key_t lockFileKey(const char* name);

// The System V IPC key of the file at `path` (project identifier 0); (key_t)-1 when the
// file cannot be used.
key_t fileKey(const char* path);

} // namespace Common::Synchronization
