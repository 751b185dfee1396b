#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kelvat {

// The host files that a board has the tool open while a script runs. A request is confined:
// the name is taken only within its field and must not be empty, the mode must be one of the
// stream modes r, w or a (optionally with b and +), a handle is a small number naming an entry
// of this table, and a request with a handle the table does not hold touches no file. Files are
// opened through the host seam with the tool's own rights, wherever the administrator's script
// names them, but only regular files: a FIFO, a device or a folder is never opened (the board
// gets handle 0), so no request can hold the tool waiting. A write or close that fails is
// reported on standard error (the board is not told) and remembered for the run's outcome;
// every file still open is closed when the service ends.
class HostFileService {
public:
    // Most host files open at once for one transfer.
    static constexpr std::size_t capacity = 16;

    HostFileService() = default;
    ~HostFileService();
    HostFileService(const HostFileService&) = delete;
    HostFileService& operator=(const HostFileService&) = delete;

    // The file name of an open request: the bytes of its field up to the first zero.
    static std::string nameWithin(const char* field, std::size_t fieldSize);
    // True for r, w, a, each optionally followed by b and +, in either order.
    static bool isValidMode(std::string_view mode);

    // Opens the file; its non-zero handle, or 0 when refused or not opened.
    std::uint32_t open(const std::string& name, std::string_view mode);
    // True when the handle names an open file.
    bool holds(std::uint32_t handle) const;
    // True once a read of the file has met its end (false for an unknown handle).
    bool atEnd(std::uint32_t handle) const;
    // Reads up to `size` bytes; the bytes read (fewer at the end of the file), 0 for an
    // unknown handle or a failed read.
    std::size_t read(std::uint32_t handle, void* buffer, std::size_t size);
    // Writes the bytes; the bytes written, 0 for an unknown handle.
    std::size_t write(std::uint32_t handle, const void* data, std::size_t size);
    // Closes the file; false for an unknown handle.
    bool close(std::uint32_t handle);
    // Closes every file still open; false when a write or close of any file of the service failed.
    bool closeAll();

private:
    struct File {
        int fd = -1;
        bool atEnd = false;
        bool failed = false;
        std::string name;
    };
    File* fileOf(std::uint32_t handle);
    const File* fileOf(std::uint32_t handle) const;
    void failed(File& file, int error);
    void closeFile(File& file);

    std::array<File, capacity> m_files{};
    bool m_failed = false;
};

} // namespace Kelvat
