#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DeviceModelRun.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

// An operation of the built library performed by name on a device that discovery found on a
// simulated machine, as a caller of the library does, in a child process of its own (the
// simulated host and the library are chosen once per process); the child writes the
// operation's status, or why it is not offered, for the test to read.
namespace E2E {

using Arguments = std::vector<std::pair<std::string, std::string>>;

// The operation to perform: its name, the type of the device it runs on and the index of that
// device among the devices of the type, and its arguments (a value "@N" names the unique id of
// physical drive N of the device's controller).
struct Request {
    const char* operation;
    const char* deviceType;
    Arguments arguments;
};

inline std::string resolved(const Common::shared_ptr<Core::Device>& root, const std::string& value)
{
    if (value.empty() || value[0] != '@')
        return value;
    Core::DeviceFinder finder(root);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Core::AttributeValue(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, Core::AttributeValue(value.substr(1).c_str())));
    const Common::shared_ptr<Core::Device> drive = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    return drive ? drive->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str() : "";
}

// Writes the line the test reads and ends the child (std::_Exit flushes nothing).
[[noreturn]] inline void answer(std::ofstream& out, const std::string& line)
{
    out << line << '\n';
    out.close();
    std::_Exit(0);
}

[[noreturn]] inline void performInChild(const std::string& machine, const std::string& output, const Request& request)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = discoverMachine();
    std::ofstream out(output);
    if (!root)
        std::_Exit(1);
    const Common::shared_ptr<Core::Device> device = firstOfType(root, request.deviceType);
    if (!device)
        answer(out, "no device");
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(request.operation);
    if (!operation) {
        const Common::shared_ptr<Core::AttributeSource> unavailable = device->GetUnavailableOperation(request.operation);
        answer(out, std::string("unavailable ") +
                        (unavailable ? unavailable->GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON).c_str() : ""));
    }
    for (const auto& [name, value] : request.arguments)
        operation->SetArgument({Core::DeviceOperation::ACTION_SET,
                                Core::Attribute(name.c_str(), Core::AttributeValue(resolved(root, value).c_str()))});
    const Core::OperationReturn result = device->PerformOperation(operation);
    answer(out, result.GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_STATUS).c_str());
}

} // namespace E2E
