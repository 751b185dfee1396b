#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"

#include "cli/target/DeviceLibraryStartup.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

// The device model run over the built library on a simulated machine, as the program runs it,
// for the tests that drive operations directly in a child process.
namespace E2E {

template <class Source>
std::string textOf(const Source& device, const char* name)
{
    return std::string(device.GetValueFor(name).c_str());
}

// The tree as the program discovers it: the program's operation table applied, then, when
// given, what the test adds to it, then every child of the root re-enumerated.
inline Common::shared_ptr<Core::Device> discoverMachine(void (*addOperations)() = nullptr)
{
    applyOperationFilter(false);
    if (addOperations != nullptr)
        addOperations();
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    if (!root)
        return root;
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        ApplicationReenumeratePredicate predicate(false);
        (*child)->Reenumerate(predicate);
    }
    return root;
}

// The first device of the type at or below the device.
inline Common::shared_ptr<Core::Device> firstOfType(const Common::shared_ptr<Core::Device>& device, const char* type)
{
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type))
        return device;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if (const auto found = firstOfType(*child, type))
            return found;
    }
    return Common::shared_ptr<Core::Device>();
}

// One line per logical drive at or below the device: number, RAID, strip size, usable blocks.
inline void listLogicalDrives(std::ostream& out, const Common::shared_ptr<Core::Device>& device)
{
    namespace DriveNames = Interface::StorageMod::LogicalDrive;
    if (device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        out << "ld " << textOf(*device, DriveNames::ATTR_NAME_DRIVE_NUMBER) << ' ' << textOf(*device, DriveNames::ATTR_NAME_RAID)
            << ' ' << textOf(*device, DriveNames::ATTR_NAME_STRIPE_SIZE) << ' ' << textOf(*device, DriveNames::ATTR_NAME_USEABLE_BLOCKS)
            << '\n';
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child)
        listLogicalDrives(out, *child);
}

// What `write` tells of the machine's device tree, discovered as the program discovers it
// (with `addOperations` when given) in a child process of its own: the child writes its lines
// to `output`, and ends with a failure when it finds no tree.
template <class Write>
std::vector<std::string> linesFromChild(const std::string& machine, const std::string& output, Write write,
                                        void (*addOperations)() = nullptr)
{
    std::remove(output.c_str());
    EXPECT_TRUE(runInChild([&] {
        setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
        const Common::shared_ptr<Core::Device> root = discoverMachine(addOperations);
        std::ofstream out(output);
        if (root)
            write(out, root);
        out.close();
        std::_Exit(root ? 0 : 1);
    })) << "the run did not finish";
    return linesOf(output);
}

} // namespace E2E
