#include "mpconfig/StaleTemporaries.h"

#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mpconfig/RunMark.h"

namespace Kelvat {

namespace {

// A mark names a handful of things; anything longer is not one of ours.
constexpr std::size_t largestMark = 64 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::vector<std::string> markNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* const directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return names;
    while (const dirent* entry = ::readdir(directory))
        if (std::string_view(entry->d_name).starts_with(runMarkPrefix))
            names.emplace_back(entry->d_name);
    ::closedir(directory);
    return names;
}

bool readWhole(int fd, std::string& text)
{
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > largestMark)
            return false;
    }
    return got == 0;
}

void removeIfSame(const std::string& folder, const RunMarkEntry& entry)
{
    const std::string path = folder + "/" + entry.name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || status.st_dev != entry.device || status.st_ino != entry.inode)
        return;
    if (!entry.folder) {
        if (S_ISREG(status.st_mode))
            ::unlink(path.c_str());
        return;
    }
    if (!S_ISDIR(status.st_mode))
        return;
    // An output being written inside the folder has its own mark there.
    sweep_stale_temporaries(path);
    for (const std::string& member : entry.members) {
        const std::string at = path + "/" + member;
        struct stat memberStatus {};
        if (::lstat(at.c_str(), &memberStatus) == 0 && S_ISREG(memberStatus.st_mode))
            ::unlink(at.c_str());
    }
    ::rmdir(path.c_str());
}

void sweepMark(const std::string& folder, const std::string& path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return;
    const Descriptor mark(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (mark.get() < 0 || ::flock(mark.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Locked: its run is gone. Another run may have taken it first and removed it meanwhile.
    struct stat opened {};
    struct stat now {};
    if (::fstat(mark.get(), &opened) != 0 || !same_file(opened, named) || ::lstat(path.c_str(), &now) != 0 ||
        !same_file(now, named))
        return;
    std::string text;
    if (!readWhole(mark.get(), text))
        return;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (const auto entry = parse_run_mark_line(std::string_view(text).substr(start, end - start)))
            removeIfSame(folder, *entry);
        start = end + 1;
    }
    ::unlink(path.c_str());
}

} // namespace

void sweep_stale_temporaries(const std::string& folder)
{
    for (const std::string& name : markNames(folder))
        sweepMark(folder, folder + "/" + name);
}

} // namespace Kelvat
