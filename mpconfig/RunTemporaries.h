#pragma once

#include <string>

#include <signal.h>

namespace Kelvat {

// What a run makes that must not outlive it: the copy of standard input, the capture folder
// and the temporary file of every output being written. Whoever made one removes it when done;
// whatever is left is removed at exit and when SIGTERM ends the run. While the run lives it
// keeps, in every folder where it made something, a locked mark naming what it made there
// (RunMark.h), so that a later run can tell what a killed run left behind.
//
// They all lie in the administrator's folders, never in a simulated machine's tree, so they
// are made and removed with the C library itself, which a signal handler may also call.
namespace RunTemporaries {

// The names of the files a run puts in a folder it made, ending with a null pointer; they are
// removed with the folder.
using Members = const char* const*;

// Records what the run has just created at `path`: a file, or a folder with its members.
// False when it cannot be recorded (it is then not removed for the run).
bool add(const std::string& path, Members members = nullptr);
// Removes what `path` names and forgets it: 0, or -1 with errno when the removal failed.
int remove(const std::string& path);
// Forgets `path` without removing it: a temporary file that has taken the place of its target.
void forget(const std::string& path);
// Removes everything still recorded, and the marks. Calls only what a signal handler may call.
void remove_all();
// From now on SIGINT is ignored, so that Ctrl-C never cuts a transfer to the board half way;
// SIGTERM removes what is left and ends the process by that signal; the process's normal end
// removes it too; and SIGXFSZ is ignored so that a write past the file size limit fails as an
// error that the writer reports.
void end_on_signals();

// The folder a path lies in: "." for a bare name.
std::string folder_of(const std::string& path);

// Eight random bytes as sixteen hexadecimal digits, for names nobody can guess.
std::string unpredictable_suffix();

// Holds SIGTERM back while it lives, so that a thing is made and recorded (or put in place and
// forgotten) as one step.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

} // namespace RunTemporaries

} // namespace Kelvat
