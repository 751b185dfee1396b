#include "libtrsimgr/HARDWARE/TimedOutCommands.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/CommandLine.h"

namespace Hardware::TimedOutCommands {

namespace {

constexpr std::size_t legacyOpcodeAt = 6;

struct Command {
    std::uint8_t operation = 0;
    std::uint8_t legacyOpcode = 0;
};

std::optional<Command> commandOf(const ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    const std::uint32_t length = request.cdbLength & 0xFFu;
    if (request.cdb == nullptr || length == 0)
        return std::nullopt;
    Command command;
    command.operation = request.cdb[0];
    const bool legacy = command.operation == Commands::Opcode::legacyFromController ||
                        command.operation == Commands::Opcode::legacyToController;
    if (legacy && length > legacyOpcodeAt)
        command.legacyOpcode = request.cdb[legacyOpcodeAt];
    return command;
}

using Key = std::tuple<std::string, std::uint8_t, std::uint8_t>;

// Each command that timed out, with the command line of the program in which it did. Never destroyed:
// a request worker left running at exit may still note its time-out.
struct Memory {
    std::mutex mutex;
    std::map<Key, std::uint64_t> timedOut;
};

Memory& memory()
{
    static Memory* const instance = new Memory;
    return *instance;
}

} // namespace

bool timedOutBefore(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    const std::optional<Command> command = commandOf(request);
    if (!command)
        return false;
    Memory& remembered = memory();
    const std::lock_guard<std::mutex> hold(remembered.mutex);
    const auto found = remembered.timedOut.find(Key{unit, command->operation, command->legacyOpcode});
    return found != remembered.timedOut.end() && found->second == Platform::commandLine();
}

void noteTimedOut(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request)
{
    const std::optional<Command> command = commandOf(request);
    if (!command)
        return;
    Memory& remembered = memory();
    const std::lock_guard<std::mutex> hold(remembered.mutex);
    remembered.timedOut[Key{unit, command->operation, command->legacyOpcode}] = Platform::commandLine();
}

std::uint32_t sendUnlessTimedOut(const std::string& unit, const ReveVad::REVEVAD_SCSI_REQUEST& request,
                                 const std::function<std::uint32_t()>& send)
{
    if (timedOutBefore(unit, request))
        return ReveVad::Result::timedOut;
    const std::uint32_t result = send();
    if (result == ReveVad::Result::timedOut)
        noteTimedOut(unit, request);
    return result;
}

std::uint32_t failedCallResult(int error)
{
    return error == ETIMEDOUT ? ReveVad::Result::timedOut : ReveVad::Result::commandFailed;
}

std::string nodeUnit(const std::string& node)
{
    return "node " + node;
}

} // namespace Hardware::TimedOutCommands
