#include "simulator/host/HostFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulator/machine/FileReplacement.h"
#include "simulator/machine/PrintableText.h"

namespace Simulator {

namespace {

// The lock folder (storage-system and controller locks), the temporary folder of the
// hypervisor edition's default report, the mount point of the embedded edition's removable
// device and the folder of named semaphores.
constexpr std::string_view SERVED_FOLDERS[] = {"/var/lock", "/var/tmp", "/tmp/mnt1", "/dev/shm"};
constexpr const char HOST_FOLDER_SUFFIX[] = ".host";
constexpr mode_t FOLDER_MODE = 0755;

bool under(std::string_view path, std::string_view folder)
{
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

const char* servedFolderOf(const std::string& path)
{
    for (const std::string_view folder : SERVED_FOLDERS) {
        if (under(path, folder))
            return folder.data();
    }
    return nullptr;
}

// Why the folder at `path`, open as `fd` (or not opened), may not serve; empty when it may.
std::string refusalOf(int fd, int error)
{
    if (fd < 0)
        return error == ENOTDIR || error == ELOOP ? "is a link or not a folder, and is not used" : std::strerror(error);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::strerror(errno);
    if (status.st_uid != ::geteuid())
        return "belongs to another user, and is not used";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "may be written by other users, and is not used";
    return "";
}

// The folder `name` of the open folder `parent` (whose path is `path`), made when missing;
// refused with a message (and EACCES) unless it is a folder of the effective user that no one
// else may write, reached without following a link.
int openOwnFolder(int parent, const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    int fd = -1;
    if (::mkdirat(parent, name.c_str(), FOLDER_MODE) == 0 || errno == EEXIST)
        fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const std::string refusal = refusalOf(fd, errno);
    if (refusal.empty())
        return fd;
    if (fd >= 0)
        ::close(fd);
    std::fprintf(stderr, "Error: %s\n", printable("host folder " + path + ": " + refusal).c_str());
    errno = EACCES;
    return -1;
}

// The host folder of the file the name leads to.
std::optional<std::filesystem::path> hostFolderOf(const std::string& machineFile)
{
    char* resolved = ::realpath(machineFile.c_str(), nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    std::filesystem::path folder = std::string(resolved) + HOST_FOLDER_SUFFIX;
    std::free(resolved);
    return folder;
}

} // namespace

HostFolders::HostFolders(std::string machineFile) : m_machineFile(std::move(machineFile)) {}

bool HostFolders::serves(const std::string& path) { return servedFolderOf(path) != nullptr; }

std::optional<std::string> HostFolders::realPath(const std::string& path) const
{
    const char* served = servedFolderOf(path);
    const std::optional<std::filesystem::path> root = hostFolderOf(m_machineFile);
    if (served == nullptr || !root) {
        if (served == nullptr)
            errno = EINVAL;
        return std::nullopt;
    }
    Descriptor folder(::open(root->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return std::nullopt;
    std::filesystem::path at = *root;
    folder = openOwnFolder(folder.get(), at.string());
    for (const std::filesystem::path& part : std::filesystem::path(served).relative_path()) {
        if (folder.get() < 0)
            return std::nullopt;
        at /= part;
        folder = openOwnFolder(folder.get(), at.string());
    }
    if (folder.get() < 0)
        return std::nullopt;
    return root->string() + path;
}

} // namespace Simulator
