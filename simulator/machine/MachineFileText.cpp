/*
 * Opens a machine file, checks its kind and size on the open descriptor, and only then reads it in
 * chunks. Checking the descriptor and not the path means that the file judged is the file read.
 * Each refusal leaves its reason in `problem`, which has to come in empty, since any text in it
 * stops the reading.
 */
#include "simulator/machine/MachineFileText.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Simulator {

namespace {

constexpr std::size_t readChunk = 64 * 1024;

std::string tooLarge() { return "larger than " + std::to_string(largestMachineFileBytes / (1024 * 1024)) + " MiB"; }

std::string kindProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a machine file";
    return "is not a regular file";
}

// Reads at most one byte past the bound, so a file that grew past it since fstat is told.
bool readBounded(int fd, std::string& text, std::string& problem)
{
    text.clear();
    char chunk[readChunk];
    // A text of exactly the bound goes round once more: a count of 0 then means success, while
    // further bytes push it over the bound and end the loop.
    while (text.size() <= largestMachineFileBytes) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A signal came before any data, so nothing is lost by trying again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (count == 0)
            return true;
        text.append(chunk, static_cast<std::size_t>(count));
    }
    problem = tooLarge();
    return false;
}

} // namespace

bool readMachineFileText(const std::string& path, std::string& text, std::string& problem)
{
    // Not blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    // The reason is built before close, which may change errno.
    if (!ok)
        problem = std::string("cannot be read: ") + std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        problem = kindProblem(status.st_mode);
    else if (static_cast<std::uint64_t>(status.st_size) > largestMachineFileBytes)
        problem = tooLarge();
    ok = ok && problem.empty() && readBounded(fd, text, problem);
    ::close(fd);
    return ok;
}

} // namespace Simulator
