/*
 * Answers MODE SENSE (6) and MODE SELECT (6) for a tape drive's disaster-recovery mode and derives
 * two inquiry values from the same stored mode. answerTapeMode finds the drive and picks the
 * handler by operation code. A sense builds its reply straight from the description. A select
 * first has its parameter list checked in full, and only then is the wanted mode written through
 * the store.
 */
#include "simulator/devices/controllers/TapeModeReplies.h"

#include <algorithm>
#include <string>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"

namespace Simulator {

namespace {

using Mode = TapeConditions::DisasterRecoveryMode;

constexpr std::uint8_t MODE_SENSE_6 = 0x1A;
constexpr std::uint8_t MODE_SELECT_6 = 0x15;

constexpr std::uint8_t SEQUENTIAL_ACCESS = 0x01;
constexpr std::uint8_t CD_DVD = 0x05;

// The page: code, length 2, the mode flag in bit 0 of its first byte, a reserved byte.
constexpr std::uint8_t MODE_PAGE = 0x3E;
constexpr std::uint8_t ALL_PAGES = 0x3F;
constexpr std::uint8_t PAGE_CODE_BITS = 0x3F;
constexpr std::uint8_t PAGE_LENGTH = 2;
constexpr std::uint8_t MODE_FLAG = 0x01;
constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t BLOCK_DESCRIPTOR_BYTES = 8;
constexpr std::size_t PAGE_BYTES = 2 + PAGE_LENGTH;

// MODE SENSE page control: current, changeable, default, saved values.
constexpr unsigned CHANGEABLE_VALUES = 1;
constexpr unsigned DEFAULT_VALUES = 2;

constexpr std::uint8_t ILLEGAL_REQUEST = 0x05;
constexpr std::uint8_t PARAMETER_LIST_LENGTH_ERROR = 0x1A;
constexpr std::uint8_t INVALID_FIELD_IN_PARAMETER_LIST = 0x26;

constexpr const char MAKER_MARK[] = "DR-";

CommandOutcome invalidParameter() { return checkCondition(ILLEGAL_REQUEST, INVALID_FIELD_IN_PARAMETER_LIST, 0); }

// Gives null when the path leads to no controller or the index is past its last tape drive. The
// pointer aims into the machine's own list.
const TapeDriveDescription* tapeAt(const Machine& machine, const ControllerPath& path, unsigned tape)
{
    const ControllerDescription* controller = controllerAt(machine, path);
    return controller != nullptr && tape < controller->tapes.size() ? &controller->tapes[tape] : nullptr;
}

// For current and saved values alike the flag is the stored mode. Changeable values are a mask of
// the bits a select may alter, so the flag is set there whatever the mode is.
std::uint8_t pageFlag(Mode mode, unsigned control)
{
    if (control == CHANGEABLE_VALUES)
        return MODE_FLAG;
    if (control == DEFAULT_VALUES)
        return 0;
    return mode == Mode::enabled ? MODE_FLAG : 0;
}

CommandOutcome modeSense(const TapeDriveDescription& tape, const ScsiCommand& command)
{
    // Byte 2 holds both fields: 0x7E asks for page 0x3E with control 1, the changeable values.
    const std::uint8_t page = command.cdb[2] & PAGE_CODE_BITS;
    const unsigned control = command.cdb[2] >> 6;
    const Mode mode = tape.conditions.disasterRecoveryMode;
    // A drive without the mode has no such page and refuses even a request for all pages. A
    // nonzero subpage in byte 3 is refused too.
    if (mode == Mode::none || (page != MODE_PAGE && page != ALL_PAGES) || command.cdb[3] != 0)
        return invalidField();
    std::string reply(HEADER_BYTES + PAGE_BYTES, '\0');
    // The mode data length does not count its own byte: 4 header and 4 page bytes make 8, so 7 is
    // written. The other header bytes stay zero, which also announces no block descriptor.
    reply[0] = static_cast<char>(reply.size() - 1);
    reply[HEADER_BYTES] = static_cast<char>(MODE_PAGE);
    reply[HEADER_BYTES + 1] = static_cast<char>(PAGE_LENGTH);
    reply[HEADER_BYTES + 2] = static_cast<char>(pageFlag(mode, control));
    CommandOutcome outcome;
    // The allocation length in byte 4 may be shorter than the reply, so the smaller of it and the
    // buffer length bounds the transfer.
    outcome.transferred = Bytes::deliver(reply, command.data, std::min<std::uint32_t>(command.length, command.cdb[4]));
    return outcome;
}

// The mode a MODE SELECT parameter list asks for, or the refusal of a list the drive cannot take.
std::optional<CommandOutcome> selectedMode(const ScsiCommand& command, Mode current, Mode& wanted)
{
    // The checks run from the outside in, so that no byte of the list is read before the length is
    // known to cover it. The output wanted is written only when the list is accepted.
    const std::size_t length = command.cdb[4];
    if (!command.toDevice || command.data == nullptr || command.length < length)
        return checkCondition(ILLEGAL_REQUEST, PARAMETER_LIST_LENGTH_ERROR, 0);
    if (length < HEADER_BYTES)
        return checkCondition(ILLEGAL_REQUEST, PARAMETER_LIST_LENGTH_ERROR, 0);
    const std::uint8_t* list = command.data;
    const std::size_t descriptors = list[3];
    if (descriptors != 0 && descriptors != BLOCK_DESCRIPTOR_BYTES)
        return invalidParameter();
    const std::size_t page = HEADER_BYTES + descriptors;
    // The descriptor moves the page: without one it starts at 4 and the list needs 8 bytes, with
    // one it starts at 12 and needs 16.
    if (page + PAGE_BYTES > length)
        return checkCondition(ILLEGAL_REQUEST, PARAMETER_LIST_LENGTH_ERROR, 0);
    // The mask drops the top two bits of the page code byte before comparing. Bytes after the page
    // are refused here as a bad parameter, while a list that is too short was a length error
    // above.
    if (current == Mode::none || (list[page] & PAGE_CODE_BITS) != MODE_PAGE || list[page + 1] != PAGE_LENGTH ||
        (list[page + 2] & ~MODE_FLAG) != 0 || page + PAGE_BYTES != length)
        return invalidParameter();
    wanted = (list[page + 2] & MODE_FLAG) != 0 ? Mode::enabled : Mode::disabled;
    return std::nullopt;
}

CommandOutcome modeSelect(MachineStore& store, const ControllerPath& path, unsigned tape, const ScsiCommand& command)
{
    // An empty parameter list is no error in SCSI: nothing is transferred and nothing changes, so
    // this comes before any check of the list.
    if (command.cdb[4] == 0)
        return CommandOutcome{};
    // The drive must exist, which answerTapeMode has checked before it calls this.
    const TapeDriveDescription* described = tapeAt(store.machine(), path, tape);
    Mode wanted = Mode::none;
    if (const std::optional<CommandOutcome> refused = selectedMode(command, described->conditions.disasterRecoveryMode, wanted))
        return *refused;
    // The drive is looked up again in the machine handed to the change, because the pointer above
    // is read-only and belongs to the machine as it was read for the checks.
    const auto change = [&](Machine& changed) {
        ControllerDescription* controller = controllerAt(changed, path);
        if (controller == nullptr || tape >= controller->tapes.size())
            return Write::unchanged;
        Mode& mode = controller->tapes[tape].conditions.disasterRecoveryMode;
        if (mode == Mode::none || mode == wanted)
            return Write::unchanged;
        mode = wanted;
        return Write::changed;
    };
    return writeThrough(store, change, dataTaken(command.cdb[4]));
}

} // namespace

std::uint8_t tapePeripheralType(const TapeDriveDescription& tape)
{
    return tape.conditions.disasterRecoveryMode == Mode::enabled ? CD_DVD : SEQUENTIAL_ACCESS;
}

// The mark depends on the drive having the mode, not on its being on: a disabled mode still shows
// it.
std::string tapeModeMark(const TapeDriveDescription& tape)
{
    return tape.conditions.disasterRecoveryMode == Mode::none ? std::string() : std::string(MAKER_MARK);
}

std::optional<CommandOutcome> answerTapeMode(MachineStore& store, const ControllerPath& path, unsigned tape,
                                             const ScsiCommand& command)
{
    const TapeDriveDescription* described = tapeAt(store.machine(), path, tape);
    // The handlers read the command block up to byte 4, so a block shorter than six bytes is left
    // unanswered.
    if (described == nullptr || command.cdbLength < 6)
        return std::nullopt;
    if (command.cdb[0] == MODE_SENSE_6)
        return modeSense(*described, command);
    if (command.cdb[0] == MODE_SELECT_6)
        return modeSelect(store, path, tape, command);
    return std::nullopt;
}

} // namespace Simulator
