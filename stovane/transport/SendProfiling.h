#pragma once

#include "common/Timer.h"

#include <cstdint>

// Measures one send from its start and, when command profiling is on, writes its processor
// time to the debug log afterwards. The profiling switch is read after the send.
class SendProfiling {
public:
    // "Opcode %d took %s seconds".
    void logControllerCommand(std::uint8_t opcode) const;
    // "SCSI Command took %s seconds".
    void logScsiCommand() const;

private:
    Common::Timer m_timer;
};
