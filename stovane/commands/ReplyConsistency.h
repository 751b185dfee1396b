#pragma once

#include <cstddef>
#include <cstdint>

#include "commands/TolkTraits.h"
#include "transport/CommandStatus.h"
#include "transport/TOLKDevice.h"

// Whether a controller reply holds together as the record it stands for, judged from the
// record itself: texts made of printable characters, values inside their defined ranges,
// counts that fit their tables, structure lengths no reply could carry, offsets outside the
// structure, reserved bytes that are set. A reply that fails is not taken for the record: its
// bytes were changed on the way or the controller answered something else.
namespace ReplyConsistency {

// The check of one record, over the reply in host order.
using Check = bool (*)(const std::uint8_t* reply, std::size_t size);

bool identifyController(const std::uint8_t* reply, std::size_t size);
bool subsystemParameters(const std::uint8_t* reply, std::size_t size);
bool redundantControllerParameters(const std::uint8_t* reply, std::size_t size);
bool cacheConfigStatus(const std::uint8_t* reply, std::size_t size);
bool controllerParameters(const std::uint8_t* reply, std::size_t size);
bool surfaceStatus(const std::uint8_t* reply, std::size_t size);
bool mnpStatus(const std::uint8_t* reply, std::size_t size);

// Every character before the first NUL of the text field is printable ASCII.
bool isPrintableText(const char* text, std::size_t width);

// A logical drive's configuration record (its configuration, or its original configuration) on
// its controller. A record with assigned drives holds exactly that many in its data-drive map,
// and neither its data nor its spare map names a drive the controller cannot have or lies
// outside the reply; the lengths it gives of itself fit. A record without assigned drives (an
// unconfigured number) holds together. The controller's drive limit places the maps, so this
// check is not one of the traits' checks.
bool logicalDriveConfiguration(TOLKDevice& controller, const std::uint8_t* reply, std::size_t size);

// The check of a record that has none of its own: every reply holds.
inline bool anyReply(const std::uint8_t*, std::size_t) { return true; }

// The check of the replies of a command trait; anyReply for a trait whose record has none.
template <class Trait>
inline constexpr Check CHECK_OF = anyReply;
template <>
inline constexpr Check CHECK_OF<IdentifyControllerTrait> = identifyController;
template <>
inline constexpr Check CHECK_OF<SenseSubsystemInformationTrait> = subsystemParameters;
template <>
inline constexpr Check CHECK_OF<SenseRedundantParameterTrait> = redundantControllerParameters;
template <>
inline constexpr Check CHECK_OF<SenseControllerCacheConfigStatusTrait> = cacheConfigStatus;
template <>
inline constexpr Check CHECK_OF<SenseControllerParametersTrait> = controllerParameters;
template <>
inline constexpr Check CHECK_OF<SenseSurfaceStatusTrait> = surfaceStatus;
template <>
inline constexpr Check CHECK_OF<SenseMNPStatusTrait> = mnpStatus;

// What the reply of a command that went through amounts to.
enum class Verdict : std::uint8_t { WHOLE, CUT_SHORT, NOT_VALID };

// A reply the controller ended early is cut short; a reply of a record with a check must pass
// it. The command is a controller command, which knows its trait and owns its reply.
template <class Command>
Verdict verdictOf(Command& command)
{
    if (command.getCommandStatus() == CommandStatus::DATA_UNDERRUN)
        return Verdict::CUT_SHORT;
    return CHECK_OF<typename Command::Trait>(command.data(), command.size()) ? Verdict::WHOLE : Verdict::NOT_VALID;
}

} // namespace ReplyConsistency
