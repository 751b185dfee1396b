#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/faults/FaultInjection.h"
#include "simulator/faults/CommandRecords.h"

namespace Simulator {

// A command's answer given from outside the machine: the bytes it returns and the statuses and
// sense data it reports, in place of what the emulated controller would answer.
struct InjectedReply {
    std::string data;
    std::uint16_t commandStatus = ControllerStatus::COMPLETED;
    std::uint8_t scsiStatus = ScsiStatusCode::GOOD_STATUS;
    std::string sense;
};

// The fault-injection mode that answers commands with given bytes (garbled replies of any
// shape, for reliability tests and the fuzzers). The emulated array controllers ask it about
// every command that reads (legacy or SCSI, to the controller or a device behind it) before
// they run it; a command it answers is not run, so it changes nothing. Several threads may ask
// at once.
class ReplyInjector {
public:
    virtual ~ReplyInjector() = default;
    virtual std::optional<InjectedReply> replyFor(unsigned controller, const ControllerRequest& request,
                                                  const CommandIdentity& command) = 0;
};

// Installs the injector for the whole process (null: none) and returns the one it replaces.
ReplyInjector* setReplyInjector(ReplyInjector* injector);

// The installed injector's answer to a command that reads, if it gives one: the data area is
// cleared and takes as many of the reply's bytes as it holds; more bytes than the area holds
// are cut. Commands that carry data to the device are never answered.
std::optional<CommandOutcome> injectedReply(unsigned controller, const ControllerRequest& request,
                                            const CommandIdentity& command);

} // namespace Simulator
