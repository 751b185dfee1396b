/*
 * Redirects a test's file access into a scratch folder and answers environment, user, program and
 * mount calls from values the test sets. Path calls pass through `mapped` and then run the real
 * host's operation on the result. Program and mount calls start or mount nothing: they append to a
 * record and return the chosen result. A test prepares files and knobs on the object after
 * constructing it, runs the code under test, then reads the records.
 */
#include "support/ScratchHostIo.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/Host.h"

namespace TestSupport {

// Installing comes last because `m_previous` is declared after the folder and root, so both exist
// once calls can arrive.
ScratchHostIo::ScratchHostIo() : m_folder("hostio"), m_root(m_folder.path()), m_previous(Platform::setHost(this)) {}

ScratchHostIo::~ScratchHostIo()
{
    // Members are destroyed after this body, so the scratch folder outlives the redirection.
    // Nested instances must end in reverse order, or an older host is put back too early.
    Platform::setHost(m_previous);
}

std::filesystem::path ScratchHostIo::scratchPath(const std::string& hostPath) const
{
    // The leading slash has to go, since joining an absolute path would replace the root:
    // "/dev/mem" becomes "dev/mem" under `m_root`.
    return m_root / std::filesystem::path(hostPath).relative_path();
}

std::string ScratchHostIo::mapped(const char* path) const
{
    // Relative paths stay as they are and so resolve against the real working directory; null
    // becomes an empty path.
    if (path == nullptr || path[0] != '/')
        return path == nullptr ? std::string() : std::string(path);
    return scratchPath(path).string();
}

void ScratchHostIo::createDirectory(const std::string& hostPath) const
{
    std::filesystem::create_directories(scratchPath(hostPath));
}

void ScratchHostIo::createFile(const std::string& hostPath, const std::string& contents) const
{
    const std::filesystem::path file = scratchPath(hostPath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

void ScratchHostIo::writePhysicalMemory(std::uint64_t address, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path image = scratchPath("/dev/mem");
    std::filesystem::create_directories(image.parent_path());
    // Opening for both reading and writing does not create a file, so an empty image is made
    // first. That mode also keeps bytes written earlier.
    if (!std::filesystem::exists(image))
        std::ofstream(image, std::ios::binary).flush();
    std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(address));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int ScratchHostIo::open(const char* path, int flags, mode_t mode)
{
    return RealHostIo::open(mapped(path).c_str(), flags, mode);
}

std::FILE* ScratchHostIo::fopen(const char* path, const char* mode)
{
    return RealHostIo::fopen(mapped(path).c_str(), mode);
}

int ScratchHostIo::stat(const char* path, struct stat* result)
{
    return RealHostIo::stat(mapped(path).c_str(), result);
}

int ScratchHostIo::lstat(const char* path, struct stat* result)
{
    return RealHostIo::lstat(mapped(path).c_str(), result);
}

int ScratchHostIo::access(const char* path, int mode)
{
    return RealHostIo::access(mapped(path).c_str(), mode);
}

ssize_t ScratchHostIo::readlink(const char* path, char* buffer, std::size_t size)
{
    return RealHostIo::readlink(mapped(path).c_str(), buffer, size);
}

int ScratchHostIo::mknod(const char* path, mode_t mode, dev_t device)
{
    return RealHostIo::mknod(mapped(path).c_str(), mode, device);
}

int ScratchHostIo::unlink(const char* path) { return RealHostIo::unlink(mapped(path).c_str()); }

int ScratchHostIo::rename(const char* from, const char* to)
{
    return RealHostIo::rename(mapped(from).c_str(), mapped(to).c_str());
}

int ScratchHostIo::mkdir(const char* path, mode_t mode)
{
    return RealHostIo::mkdir(mapped(path).c_str(), mode);
}

int ScratchHostIo::listDirectory(const char* path, std::vector<std::string>& names)
{
    return RealHostIo::listDirectory(mapped(path).c_str(), names);
}

const char* ScratchHostIo::getenv(const char* name)
{
    const auto found = environment.find(name);
    // The pointer refers into the map and holds only until that entry is changed or erased.
    return found == environment.end() ? nullptr : found->second.c_str();
}

uid_t ScratchHostIo::geteuid() { return effectiveUser; }

int ScratchHostIo::runProgram(const std::vector<std::string>& arguments, bool discardOutput)
{
    // Recorded before the check, so an empty command also leaves an entry.
    programRuns.push_back({arguments, discardOutput});
    if (arguments.empty()) {
        errno = EINVAL;
        return -1;
    }
    const auto found = programExitStatus.find(arguments[0]);
    return found == programExitStatus.end() ? 0 : found->second;
}

int ScratchHostIo::readProgramOutput(const std::vector<std::string>& arguments, std::string& output)
{
    // Going through `runProgram` records the call. The output is filled in even when the status is
    // non-zero, and replaces what the string held.
    const int status = runProgram(arguments, false);
    const auto found = arguments.empty() ? programOutput.end() : programOutput.find(arguments[0]);
    output = found == programOutput.end() ? std::string() : found->second;
    return status;
}

int ScratchHostIo::mount(const char* source, const char* target, const char* fileSystemType,
                         unsigned long flags, const void*)
{
    mounts.push_back({source, target, fileSystemType, flags});
    // `errno` is set whatever the result, and `umount` shares both knobs.
    errno = mountErrno;
    return mountResult;
}

int ScratchHostIo::umount(const char* target)
{
    unmounts.emplace_back(target);
    errno = mountErrno;
    return mountResult;
}

} // namespace TestSupport
