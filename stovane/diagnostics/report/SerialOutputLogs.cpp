/*
 * Checks slot texts and loads a whole log through the host seam, telling a file that does not
 * exist apart from one that cannot be opened or read.
 */
#include "diagnostics/report/SerialOutputLogs.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/Host.h"

namespace QVYUDCOMMON::SerialOutputLogs {

bool isDecimalSlot(const std::string& slot)
{
    if (slot.empty()) {
        return false;
    }
    for (char c : slot) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

ReadResult readWholeFile(const std::string& path, std::string& contents)
{
    Platform::HostIo& io = Platform::host();
    const int fd = io.open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        // ENOENT alone counts as absent; contents keeps its earlier text on either result.
        return errno == ENOENT ? ReadResult::absent : ReadResult::failed;
    }
    contents.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t count = io.read(fd, buffer, sizeof buffer);
        if (count < 0) {
            // A signal interrupted the read before it delivered data, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            io.close(fd);
            // The pieces read so far stay in contents, so only ReadResult::read vouches for a
            // complete text.
            return ReadResult::failed;
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    io.close(fd);
    return ReadResult::read;
}

} // namespace QVYUDCOMMON::SerialOutputLogs
