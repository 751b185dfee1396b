#pragma once

namespace Kelvat {

// The seven operations of the board family that detection found; filled once by detection
// and empty before it. Every caller tests a slot before calling it.
struct BoardOps {
    // 0 when the board may be used; non-zero after printing why it is refused.
    int (*check_firmware)() = nullptr;
    // Writes the board's settings as a script into the named file; 0 when written.
    int (*capture)(const char* file) = nullptr;
    // Writes the board's whole configuration as a replayable script; empty on the older board.
    int (*capture_all)(const char* file) = nullptr;
    // Prints the host information that the board records; 0 when printed.
    int (*host_info)() = nullptr;
    // Resets the board to factory defaults; 0 when reset.
    int (*reset)() = nullptr;
    // Sends the chosen script; 0 when sent, otherwise the failure code that becomes the exit code.
    int (*send)() = nullptr;
    // Releases the board's connection.
    void (*close)() = nullptr;
};

static_assert(sizeof(BoardOps) == 7 * sizeof(void (*)()), "BoardOps holds exactly seven operations");

} // namespace Kelvat
