#include "cli/lineeditor/ProgramOutput.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace LineEditor::ProgramOutput {

namespace {

// Large enough for the output of most commands in a few writes.
constexpr std::size_t BLOCK_SIZE = 64 * 1024;

char block[BLOCK_SIZE];

} // namespace

void useBlocks() { std::setvbuf(stdout, block, _IOFBF, sizeof block); }

void flush()
{
    std::cout.flush();
    std::fflush(stdout);
}

// The C library's own flush may not run in a signal handler; the bytes it holds for stdout
// lie between the write pointers of its FILE record, which the handler writes out directly.
// The process ends right after, so the buffer is not touched again.
void flushFromSignalHandler()
{
    const char* next = stdout->_IO_write_base;
    const char* const end = stdout->_IO_write_ptr;
    while (next != nullptr && next < end) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        next += written;
    }
}

} // namespace LineEditor::ProgramOutput
