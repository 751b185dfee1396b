#pragma once

// Standard output of the program, written in blocks: every path that writes to it (the
// printer, the error reporter, the line editor, the debug log) shares the one C library
// buffer of stdout, so their order is kept, and the buffer goes out when it is full, before
// the program waits for input, and when the process ends.
namespace LineEditor::ProgramOutput {

// Gives stdout its block buffer; called before anything is written to it.
void useBlocks();
// Writes out what the buffer holds.
void flush();
// The same for a signal handler that ends the process: only async-signal-safe calls.
void flushFromSignalHandler();

} // namespace LineEditor::ProgramOutput
