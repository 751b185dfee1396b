#include "simulator/faults/FaultInjection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "simulator/machine/FileReplacement.h"
#include "simulator/machine/PrintableText.h"
#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

namespace {

struct RecordFolder {
    std::mutex mutex;
    std::string path = ".";
};

// Never destroyed: a request worker left running at exit may still hang on a fault.
RecordFolder& recordFolder()
{
    static RecordFolder* const folder = new RecordFolder;
    return *folder;
}

// Appends one line to a record beside the machine file; a link at the record's name is not
// followed. A record that cannot be written is said on the error output.
void appendToRecord(const std::string& record, const std::string& line)
{
    const int error = errno;
    RecordFolder& folder = recordFolder();
    const std::lock_guard<std::mutex> hold(folder.mutex);
    const Descriptor base(::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Descriptor file(base.get() < 0 ? -1
                                         : ::openat(base.get(), record.c_str(),
                                                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0 || ::write(file.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        const std::string problem = "record not written: " + folder.path + "/" + record + ": " + std::strerror(errno);
        std::fflush(stdout);
        std::fprintf(stderr, "Error: %s\n", printable(problem).c_str());
    }
    errno = error;
}

// The line of the command record for one command: the unit it went to and the command as a
// fault names it.
std::string commandLine(const std::string& unit, const CommandIdentity& command)
{
    char opcode[32];
    if (command.controllerCommand)
        std::snprintf(opcode, sizeof opcode, " controllerCommand 0x%02X\n", *command.controllerCommand);
    else
        std::snprintf(opcode, sizeof opcode, " scsiCommand 0x%02X\n", command.scsiCommand.value_or(0));
    return printable(unit) + opcode;
}

} // namespace

void setFaultRecordFolder(const std::string& folder)
{
    RecordFolder& record = recordFolder();
    const std::lock_guard<std::mutex> hold(record.mutex);
    record.path = folder;
}

void noteInCommandRecord(const Machine& machine, const std::string& unit, const CommandIdentity& command)
{
    if (!machine.commandRecord.empty())
        appendToRecord(machine.commandRecord, commandLine(unit, command));
}

std::optional<FaultDescription> faultFor(const Machine& machine, unsigned controller, const CommandIdentity& command)
{
    noteInCommandRecord(machine, std::to_string(controller), command);
    for (const FaultDescription& fault : machine.faults) {
        if (fault.kind == "vanish" || !fault.device.empty() || fault.controller != controller ||
            (fault.tape && fault.tape != command.tape))
            continue;
        const bool legacy = fault.controllerCommand && fault.controllerCommand == command.controllerCommand;
        const bool scsi = fault.scsiCommand && fault.scsiCommand == command.scsiCommand;
        if (legacy || scsi)
            return fault;
    }
    return std::nullopt;
}

bool applyFault(const FaultDescription& fault, CommandOutcome& outcome, std::uint8_t* data)
{
    if (fault.kind == "timeout") {
        if (fault.clock == "machine")
            hangOnMachineClock(fault.seconds);
        else
            deferSleep(fault.seconds);
        if (!fault.record.empty())
            appendToRecord(fault.record, std::to_string(fault.seconds) + "\n");
        return true;
    }
    if (fault.kind == "status") {
        outcome.commandStatus = static_cast<std::uint16_t>(fault.commandStatus);
        outcome.scsiStatus = static_cast<std::uint8_t>(fault.scsiStatus);
        outcome.sense = fromHex(fault.sense).value_or(std::string());
        std::fill(data, data + outcome.transferred, 0);
        outcome.transferred = 0;
    } else if (fault.kind == "short") {
        if (fault.length < outcome.transferred) {
            std::fill(data + fault.length, data + outcome.transferred, 0);
            outcome.transferred = fault.length;
        }
        outcome.commandStatus = 2;
    } else if (fault.kind == "garbled") {
        for (std::uint32_t i = 0; i < outcome.transferred; ++i)
            data[i] = static_cast<std::uint8_t>(data[i] ^ (0xA5 + i * 7));
    }
    return false;
}

} // namespace Simulator
