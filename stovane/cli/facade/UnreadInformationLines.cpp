#include "cli/facade/UnreadInformationLines.h"

#include <algorithm>
#include <iterator>

#include "cli/facade/DeviceQueries.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "operations/framework/UnreadInformation.h"

namespace Facade {

namespace {

using Operations::ReadFault;
using Operations::UnreadRead;
using Operations::UnreadReads;

struct ReadName {
    std::uint8_t opcode;
    const char* what;
};

constexpr ReadName READ_NAMES[] = {
    {IdentifyControllerTrait::OPCODE, "controller identification"},
    {SenseSubsystemInformationTrait::OPCODE, "subsystem information"},
    {SenseRedundantParameterTrait::OPCODE, "redundancy settings"},
    {SenseControllerCacheConfigStatusTrait::OPCODE, "cache status"},
    {SenseControllerParametersTrait::OPCODE, "controller parameters"},
    {SenseSurfaceStatusTrait::OPCODE, "surface analysis settings"},
    {SenseMNPStatusTrait::OPCODE, "monitor and performance delay"},
};
constexpr char UNNAMED_READ[] = "information";

const char* whatOf(std::uint8_t opcode)
{
    const auto* found = std::find_if(std::begin(READ_NAMES), std::end(READ_NAMES),
                                     [opcode](const ReadName& name) { return name.opcode == opcode; });
    return found != std::end(READ_NAMES) ? found->what : UNNAMED_READ;
}

const char* reasonOf(ReadFault fault)
{
    switch (fault) {
    case ReadFault::TIMED_OUT:
        return "the command timed out";
    case ReadFault::CUT_SHORT:
        return "the reply was cut short";
    case ReadFault::NOT_VALID:
        return "the reply was not valid";
    case ReadFault::NOT_SENT:
        return "not sent after an earlier read failed";
    case ReadFault::COMMAND_FAILED:
        break;
    }
    return "the command failed";
}

std::string lineOf(const UnreadRead& read)
{
    const std::string opcode(Common::printfText("0x%02X", unsigned{read.opcode}).view());
    return std::string("Could not read the ") + whatOf(read.opcode) + " (controller command " + opcode + ": " +
           reasonOf(read.fault) + ")";
}

// Adds the device's reads whose command the list does not name yet.
void addReads(const Core::Device& device, UnreadReads& reads)
{
    for (const UnreadRead& read : Operations::unreadInformationOf(device)) {
        const bool listed = std::any_of(reads.begin(), reads.end(),
                                        [&read](const UnreadRead& other) { return other.opcode == read.opcode; });
        if (!listed)
            reads.push_back(read);
    }
}

// The reads of the device and of the storage system it belongs to, each command once.
UnreadReads unreadReadsOf(const Common::shared_ptr<Core::Device>& device)
{
    UnreadReads reads;
    if (!device)
        return reads;
    const Common::shared_ptr<Core::Device> owner = DeviceQueries::storageSystemOrSelf(device);
    if (owner.get() != device.get())
        addReads(*owner, reads);
    addReads(*device, reads);
    return reads;
}

} // namespace

std::vector<std::string> unreadInformationLines(const Common::shared_ptr<Core::Device>& device)
{
    const UnreadReads reads = unreadReadsOf(device);
    std::vector<std::string> lines;
    std::transform(reads.begin(), reads.end(), std::back_inserter(lines), lineOf);
    return lines;
}

bool isInformationUnread(const Common::shared_ptr<Core::Device>& device, std::uint8_t opcode)
{
    const UnreadReads reads = unreadReadsOf(device);
    return std::any_of(reads.begin(), reads.end(), [opcode](const UnreadRead& read) { return read.opcode == opcode; });
}

} // namespace Facade
