#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace Kelvat {

// A file that the program writes for the administrator (a capture, a log), written whole or
// not at all. Its text goes to a temporary file created exclusively beside it (never through a
// link), which takes the file's place only once every byte has been written, synced to disk
// and the file closed; a replaced file's mode and owner carry over. So a failed write, a
// failed close or a killed run leaves an existing file as it was. Only a name that is free or
// names a regular file is written: a FIFO, a device, a folder or a symbolic link is refused.
class OutputFile {
public:
    enum class Opened { yes, notRegular, notCreated };

    OutputFile() = default;
    // A file that was not committed is discarded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // True, after printing why, when `target` names something other than a regular file;
    // nothing is made.
    static bool refuses(const std::string& target);
    // Starts the file for `target`.
    Opened open(const std::string& target);
    // Where the text goes while the file is open; null otherwise.
    std::FILE* stream() const { return m_stream; }
    // Puts the file in place; false when it could not be written whole (the target is then
    // untouched and error() tells why).
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();
    // The error number of the first failure.
    int error() const { return m_error; }
    // "ERROR: Could not write <target>: <reason>\n" on standard error, for the last failure.
    void printFailure() const;

private:
    static ssize_t writeCookie(void* cookie, const char* data, std::size_t size);
    static int closeCookie(void* cookie);
    void fail(int error);
    // The mode and owner that the file takes.
    void settle();

    std::string m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    int m_fd = -1;
    int m_error = 0;
    bool m_refused = false;
    bool m_replaces = false;
    struct stat m_replaced {};
};

// Writes `target` with `write`, which returns 0 when it wrote everything (or prints its own
// message and returns non-zero). Returns 0 once the file is in place; 1 after a failure, having
// printed "Invalid output file name\n" when the file cannot be made, or the reason it could not
// be written.
int write_output_file(const char* target, const std::function<int(std::FILE*)>& write);

} // namespace Kelvat
