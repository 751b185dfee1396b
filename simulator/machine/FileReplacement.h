#pragma once

#include <string>

#include <sys/stat.h>

namespace Simulator {

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(int fd);

    int get() const { return m_fd; }

private:
    int m_fd;
};

// Replaces the file `name` of the open folder `folder` with `bytes`, through no planted name: a
// temporary file of an unpredictable name ("<name>.tmp.<16 hexadecimal digits>") is created
// beside it exclusively, never through a link, held under an advisory lock while it lives, given
// the mode and owner of `like`, written, flushed and renamed over the file. False with `problem`
// (and errno) when any step fails; the temporary file is then removed.
bool replaceFile(int folder, const std::string& name, const std::string& bytes, const struct stat& like,
                 std::string& problem);

// Removes the temporary files of `name` in the open folder that writers killed before they
// could rename or remove them: regular files of the temporary names whose lock no live writer
// holds. A writer's own copy, held, is never removed.
void removeStaleTemporaries(int folder, const std::string& name);

// Writes `bytes` to the file at `relative` beneath the folder `base`, making the folders on the
// way (mode 0755): no link on the way is followed (the write is refused), a link at the file's
// name is replaced, never followed, and the file is replaced as replaceFile does, keeping its
// mode, or made with mode 0644.
bool writeFileBeneath(const std::string& base, const std::string& relative, const std::string& bytes,
                      std::string& problem);

} // namespace Simulator
