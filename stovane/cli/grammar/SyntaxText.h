#pragma once

#include <ostream>

// Writes the general syntax text: how a command line is made of target, command and
// parameters, the target forms with example targets, the help topics to ask for, and the
// note on the strip-size wording.
void printCLISyntax(std::ostream& stream);
