#include "transport/SendProfiling.h"

#include "common/DebugLog.h"
#include "transport/CommandProfiling.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t ELAPSED_TEXT_SIZE = 64;

using ElapsedText = std::array<char, ELAPSED_TEXT_SIZE>;

ElapsedText elapsedText(const Common::Timer& timer)
{
    ElapsedText text{};
    std::snprintf(text.data(), text.size(), "%f", timer.elapsedSeconds());
    return text;
}

} // namespace

void SendProfiling::logControllerCommand(std::uint8_t opcode) const
{
    if (!isCommandProfilingEnabled())
        return;
    Common::DebugLog().printf("Opcode %d took %s seconds", opcode, elapsedText(m_timer).data());
}

void SendProfiling::logScsiCommand() const
{
    if (!isCommandProfilingEnabled())
        return;
    Common::DebugLog().printf("SCSI Command took %s seconds", elapsedText(m_timer).data());
}
