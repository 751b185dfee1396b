#pragma once

#include <memory>
#include <ostream>

#include "cli/target/ShellServices.h"

// The show object of one show command, as the shell applies it, built with the mode flags of
// the command's form.
std::unique_ptr<ShellServices::ShowOperation> makeShowOperation(const ShellServices::ShowOptions& options,
                                                                std::ostream* stream);
