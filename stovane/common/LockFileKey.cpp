#include "common/LockFileKey.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/ipc.h>

namespace Common::Synchronization {

namespace {

constexpr int PROJECT_IDENTIFIER = 0;
constexpr key_t NO_KEY = -1;

std::optional<std::string> readLockFilesDirectory()
{
    const char* directory = std::getenv(LOCK_FILES_DIR_VARIABLE);
    if (directory == nullptr) {
        return std::nullopt;
    }
    return std::string(directory);
}

const std::optional<std::string>& lockFilesDirectory()
{
    static const std::optional<std::string> directory = readLockFilesDirectory();
    return directory;
}

} // namespace

key_t lockFileKey(const char* name)
{
    const std::optional<std::string>& directory = lockFilesDirectory();
    if (!directory) {
        return NO_KEY;
    }
    return fileKey((*directory + name).c_str());
}

key_t fileKey(const char* path)
{
    return ftok(path, PROJECT_IDENTIFIER);
}

} // namespace Common::Synchronization
