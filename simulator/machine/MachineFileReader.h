#pragma once

#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The outcome of reading a machine file: the machine, or one message that names the file,
// the field (as a JSON path such as "$.controllers[0].drives[2].bay") and what is wrong.
struct MachineReadResult {
    bool ok = false;
    std::string message;
    Machine machine;
};

// Reads the machine description from JSON text; `fileName` only goes into the message.
// Unknown fields, fields given twice, missing fields, values of the wrong type, text with
// control characters and inconsistent hardware are all refused; the message shows the
// text's bytes outside printable ASCII escaped. Nothing is thrown.
MachineReadResult readMachine(const std::string& text, const std::string& fileName);

// Reads the machine without the contents of its lists (controllers, adapters, media, faults,
// ...), which are passed over unread: who runs the programs, the operating system and the
// other members, checked as readMachine checks them, for a process that may touch no device.
// Not ok, and without a message, when the text cannot be taken apart at its top level or what
// is read is refused: reading the whole machine then tells what is wrong.
MachineReadResult readMachineFacts(const std::string& text);

// Reads the file itself; an unreadable file is refused with its system error, and anything but
// a regular file of bounded size unread (readMachineFileText).
MachineReadResult readMachineFile(const std::string& path);

} // namespace Simulator
