#pragma once

namespace Interface::CommandMod {
// Time every command sent and log it; set once by the command module's start-up.
extern bool m_enableProfiling;
} // namespace Interface::CommandMod

bool isCommandProfilingEnabled();
