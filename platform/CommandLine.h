#pragma once

#include <cstdint>

// What the user gives the program at once (a one-shot list, a line of the shell) is one command
// line, and what a layer below keeps for one command line (a unit that left a command
// unanswered) holds until the next begins. The program counts its lines and offers the count
// by the entry `revevadCommandLine`; the libraries it loads read the program's count through
// it, so that both speak of the same line. Without the entry (a program that runs no commands,
// a test) this binary's own count serves.
namespace Platform {

// Begins the next command line of this binary.
void beginCommandLine();
// The command lines this binary has begun: what the program's entry answers.
std::uint64_t commandLinesBegunHere();
// The command line in force: the program's, else this binary's.
std::uint64_t commandLine();

} // namespace Platform
