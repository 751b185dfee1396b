#include "transport/CommandProfiling.h"

namespace Interface::CommandMod {
bool m_enableProfiling = false;
} // namespace Interface::CommandMod

bool isCommandProfilingEnabled()
{
    return Interface::CommandMod::m_enableProfiling;
}
