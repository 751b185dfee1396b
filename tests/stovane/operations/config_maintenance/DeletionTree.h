/*
 * Builds the device tree that the deletion tests act on and records what a deletion does to it. A
 * Tree ties together a stub that keeps the commands sent, a controller that hands out fake
 * settings operations, and a log those operations write to. The fakes note how many configuration
 * commands the stub had recorded when they ran, so a test can check settings against deletions in
 * time. A test offers operations, adds arrays and then their logical drives, performs a deletion,
 * and reads the outcome back from the log and the command lists.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/PrintfText.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// The device trees of the deleting operations: a controller that offers settings operations
// of the test's choice, its arrays and logical drives, and the recording router behind it.
namespace DeletionTest {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Settings = Interface::ConfigMod::StorageSystem;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::publish;

constexpr std::uint8_t READ_CONFIGURATION = 0x50;
constexpr std::uint8_t WRITE_CONFIGURATION = 0x51;
constexpr std::uint8_t SSD_CACHE = 0xC0;

// The six settings operations restoring the defaults runs, in its order.
const std::vector<std::string> SETTINGS = {
    Settings::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE,
    Settings::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE,
    Settings::OPERATION_WRITE_MANAGE_SSP_STATE,
    Settings::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS,
    Settings::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
    Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE,
};

// The commands that read or change the configuration: configuration records and SSD cache.
inline bool isConfigurationCommand(const ReadsTest::TolkSent& command)
{
    return command.opcode == READ_CONFIGURATION || command.opcode == WRITE_CONFIGURATION || command.opcode == SSD_CACHE;
}

// The count covers everything the stub has recorded up to the call, so it grows during a run and
// can serve as a time stamp for a settings operation.
inline std::size_t configurationCommandCount(const ReadsTest::ControllerStub& stub)
{
    return static_cast<std::size_t>(std::count_if(stub.tolk.begin(), stub.tolk.end(), isConfigurationCommand));
}

// What the settings operations saw: each perform with the arguments it had, and the number
// of configuration and SSD-cache commands sent before it ran.
struct SettingsLog {
    struct Perform {
        std::string operation;
        // Argument values are kept as text, whatever type the attribute value had.
        std::map<std::string, std::string> arguments;
        // A value of 0 means that the operation ran before any configuration or SSD-cache command
        // was sent, or that the log had no stub to count from.
        std::size_t commandsBefore;
    };
    std::vector<Perform> performs;
    // An operation whose name is in this set returns a failure when performed; its perform is
    // logged all the same.
    std::set<std::string> failing;
    // Not owned. Tree points it at its own stub; while it is null, commandsBefore is recorded as
    // 0.
    const ReadsTest::ControllerStub* stub = nullptr;

    // Names come in the order of running and repeats are kept, so comparing the result with
    // SETTINGS checks order and number as well as presence.
    std::vector<std::string> performed() const
    {
        std::vector<std::string> names;
        for (const Perform& p : performs)
            names.push_back(p.operation);
        return names;
    }
};

// A settings operation of either kind of controller. Its capability gives the argument
// "ATTR_NAME_TEST_SETTING" with the default "ATTR_VALUE_TEST_DEFAULT".
class SettingsOperation : public Schema::VisitorArrayController,
                          public Schema::VisitorStorageSystem,
                          public Core::DeviceOperation {
public:
    static constexpr const char* SETTING = "ATTR_NAME_TEST_SETTING";
    static constexpr const char* DEFAULT = "ATTR_VALUE_TEST_DEFAULT";

    SettingsOperation(std::string name, SettingsLog& log) : DeviceOperation(7), m_name(std::move(name)), m_log(log) {}

    Core::OperationReturn visit(Schema::ArrayController&) override { return run(); }
    Core::OperationReturn visit(Schema::StorageSystem&) override { return run(); }

    // Builds a new capability on each call and ignores the device, so the offered default is the
    // same wherever the operation is asked.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>&) override
    {
        Common::shared_ptr<Core::Capability> root(new Core::Capability);
        const Common::shared_ptr<Core::Capability> setting =
            CacheOperations::stringClass(SETTING, Interface::MAVEMod::Capability::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
        CacheOperations::addInstance(setting, DEFAULT, true, false);
        root->PublishCapability(setting);
        return root;
    }

protected:
    Common::string pNameImpl() const override { return Common::string(m_name.c_str()); }
    int pTypeImpl() const override { return TYPE_WRITE; }

private:
    // Both visit overloads end here, so an operation behaves alike on an array controller and on a
    // storage system. It takes the command count first, then copies its arguments as text, and
    // logs the perform before deciding on success or failure.
    Core::OperationReturn run()
    {
        SettingsLog::Perform perform{m_name, {}, m_log.stub != nullptr ? configurationCommandCount(*m_log.stub) : 0};
        for (auto argument = BeginArgument(); argument != EndArgument(); ++argument)
            perform.arguments[argument->second.first.c_str()] = argument->second.second.toString().c_str();
        // Logging comes before the failure check so that a failing operation still shows up in
        // performed().
        m_log.performs.push_back(perform);
        if (m_log.failing.count(m_name) == 0)
            return Core::OperationReturn();
        // Besides the failure status the result carries sense key "5", so a test can see whether
        // the details of a failed setting reach the caller.
        Core::OperationReturn failed(Common::string(ResultNames::ATTR_VALUE_STATUS_FAILURE));
        failed.PublishAttribute(Core::Attribute(Common::string(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), Core::AttributeValue("5")));
        return failed;
    }

    std::string m_name;
    // Held by reference, so the log must outlive every operation that was offered with it.
    SettingsLog& m_log;
};

// Offers the settings operations of the test's choice, as a device whose operations were
// loaded would.
template <class Controller>
class Offering : public Controller {
public:
    using Controller::Controller;

    // Creates one operation object per name. Offering a name again replaces the earlier object,
    // and names offered before stay available.
    void offer(const std::vector<std::string>& names, SettingsLog& log)
    {
        for (const std::string& name : names)
            m_offered[name] = Common::shared_ptr<Core::DeviceOperation>(new SettingsOperation(name, log));
    }
    // Answers from the offered names alone, without asking the base class, so that it agrees with
    // GetOperation.
    bool HasOperation(const Common::string& name) override { return m_offered.count(name.c_str()) != 0; }
    // Returns the same shared object on every call for a name, so arguments left on it by one
    // caller are still there for the next. A name that was not offered gives a null pointer.
    Common::shared_ptr<Core::DeviceOperation> GetOperation(const Common::string& name) override
    {
        const auto found = m_offered.find(name.c_str());
        return found != m_offered.end() ? found->second : Common::shared_ptr<Core::DeviceOperation>();
    }

private:
    std::map<std::string, Common::shared_ptr<Core::DeviceOperation>> m_offered;
};

using OfferingController = Offering<Schema::ArrayController>;

// A root, one array controller that offers settings operations, and the arrays and logical
// drives of a test; the recording router answers every command with good status.
struct Tree {
    // The stub, the log and the root exist by the time this body runs, because their member
    // initialisers come first; the controller is then attached below the root and marked as local.
    Tree()
    {
        controller = SchemaTest::Attach(*root, Common::shared_ptr<OfferingController>(
                                                   new OfferingController(CONTROLLER_HANDLE, 0, 32, 128, "slot 1")));
        publish(*controller, Interface::StorageMod::ArrayController::ATTR_NAME_LOCATION,
                Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_LOCAL);
        // The log points into this very object, so a copied Tree would go on counting the commands
        // of the original's stub.
        log.stub = &stub;
    }

    // Creates an array that holds data drives and leaves its other physical drive maps empty. The
    // cache flag changes the published array type and nothing else.
    Common::shared_ptr<Schema::Array> addArray(std::uint16_t number, const std::vector<std::uint32_t>& dataDrives,
                                               bool cache = false)
    {
        // At one bit per drive, 32 bytes give room for drives 0 to 255, and the 8 bytes below for
        // logical drives 0 to 63.
        constexpr std::uint32_t PHYSICAL_MAP_BYTES = 32;
        constexpr std::uint32_t LOGICAL_MAP_BYTES = 8;
        const auto physical = [](const std::vector<std::uint32_t>& drives) {
            return PhysicalDriveMap(ReadsTest::DriveBits(PHYSICAL_MAP_BYTES, drives));
        };
        // The logical drive map starts out empty; addLogicalDrive fills it in as drives are added.
        auto array = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                         number, LogicalDriveMap(ReadsTest::DriveBits(LOGICAL_MAP_BYTES, {})),
                                                         physical(dataDrives), physical({}), physical({}), physical({}),
                                                         physical({}), {}, 0, false)));
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE,
                cache ? ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE : ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
        return array;
    }

    // Adds the drive in two places that have to agree: as a child device of the array and as a bit
    // in the array's logical drive map. Number 3, for example, is built with 0x5003 and sets bit
    // 3.
    Common::shared_ptr<Schema::LogicalDrive> addLogicalDrive(Schema::Array& array, std::uint16_t number, std::uint64_t offset = 0)
    {
        auto drive = SchemaTest::Attach(array, Common::shared_ptr<Schema::LogicalDrive>(new Schema::LogicalDrive(
                                                   number, "0", "0", "0", "0", 0x5000 + number, false, "")));
        // Without this the child device would exist while the array's own map still showed the
        // number as free.
        array.addLogicalDrive(number);
        // The cast makes the argument match %llu on platforms where a 64-bit integer is a
        // different type.
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, Common::printfText("%llu", static_cast<unsigned long long>(offset)));
        publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK);
        return drive;
    }

    // The two members of a caching pair name each other.
    static void pair(Core::Device& cached, Core::Device& cache)
    {
        publish(cached, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
        // The peer is named by its published drive number, so both drives must have theirs before
        // they are paired.
        publish(cached, DriveNames::ATTR_NAME_CACHE_LUN, cache.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
        publish(cache, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
        publish(cache, DriveNames::ATTR_NAME_PRIMARY_LUN, cached.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
    }

    // The configuration and SSD-cache commands sent, in order: (opcode, logical drive).
    std::vector<std::pair<std::uint8_t, std::uint32_t>> configurationCommands() const
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> sent;
        for (const ReadsTest::TolkSent& command : stub.tolk) {
            // An SSD-cache command has its logical drive taken from the address, the others from
            // the unit. Only the low 16 bits are kept, so an address of 0x00010003 is listed as
            // drive 3.
            if (isConfigurationCommand(command))
                sent.emplace_back(command.opcode, (command.opcode == SSD_CACHE ? command.address : command.unit) & 0xFFFF);
        }
        return sent;
    }
    // The logical drives whose configuration was written, in order.
    std::vector<std::uint32_t> deleted() const
    {
        // Configuration reads and SSD-cache commands are dropped; a drive that was written twice
        // appears twice.
        std::vector<std::uint32_t> units;
        for (const auto& [opcode, unit] : configurationCommands())
            if (opcode == WRITE_CONFIGURATION)
                units.push_back(unit);
        return units;
    }
    // The failure is set for the write opcode on this one logical drive, so a test can let the
    // deletion of one drive fail among several.
    void failWrite(std::uint16_t logicalDrive) { stub.fail(CONTROLLER_HANDLE, WRITE_CONFIGURATION, logicalDrive); }

    // Members are destroyed in reverse order, so this struct lets go of its devices, and the
    // operations they hold, before the log and the stub those refer to.
    ReadsTest::ControllerStub stub;
    SettingsLog log;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<OfferingController> controller;
};

}  // namespace DeletionTest
