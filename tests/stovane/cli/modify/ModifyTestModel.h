#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/modify/ModifyCommand.h"
#include "cli/modify/ModifyRun.h"
#include "cli/options/StorageUTILS.h"
#include "cli/session/StorageCLI.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/StorageModNames.h"
#include "support/PrivateLockFolder.h"
#include "tests/stovane/cli/TargetTestTree.h"

// A small device model for the modify tests, with stand-in write operations that record
// what they were sent.
//
// The model (labels in brackets):
// - controller slot 1 [c1], serial P1: array A [A] with data drives 1I:1:1 [a1] and 1I:1:2
//   [a2] and logical drives 1 [ld1] and 2 [ld2]; an unassigned drive 1I:1:3 [u1]; enclosure
//   box 1 [e1] with its SEP [s1];
// - storage system [ss] (chassis serial CSN1) holding controller [r1], serial R1.
//
// A test offers any write operation on any device of the model under any name (offer), with
// the capability tree it chooses (choices, openRange, capabilityTree), and marks operations
// unavailable with or without a reason (markUnavailable). It then runs a whole command line
// through the shell (run) or one modify handler on chosen targets (call), and reads what
// was printed and what every stand-in was performed with (performs). CError, the shell's
// services and the performs are reset for every test.
namespace ModifyTest {

using namespace TargetTest;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Capability = Interface::MAVEMod::Capability;

// One argument a stand-in was performed with: its action code (8 sets a value, 1 adds to a
// set, 4 removes from it), attribute name and value text.
struct SentArgument {
    std::uint32_t action;
    std::string name;
    std::string value;
    bool operator==(const SentArgument&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentArgument& argument)
{
    return out << argument.action << ' ' << argument.name << '=' << argument.value;
}

// One perform: the label of the device it ran on, the operation's name and its arguments in
// the order they were set.
struct Perform {
    std::string device;
    std::string operation;
    std::vector<SentArgument> arguments;
    bool operator==(const Perform&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Perform& perform)
{
    out << perform.operation << '@' << perform.device;
    for (const SentArgument& argument : perform.arguments) {
        out << " [" << argument << ']';
    }
    return out;
}

using PerformLog = std::vector<Perform>;

// A perform with set-value (action 8) arguments only.
inline Perform performed(const std::string& device, const std::string& operation,
                         const std::vector<std::pair<std::string, std::string>>& values = {})
{
    Perform perform{device, operation, {}};
    for (const auto& [name, value] : values) {
        perform.arguments.push_back({Core::DeviceOperation::ACTION_SET, name, value});
    }
    return perform;
}

// A write operation of any name: it publishes the test's capability tree (a root without
// children when none is given), records every perform in the log and answers the test's
// status.
class StandInOperation : public Core::DeviceOperation {
public:
    StandInOperation(std::string name, PerformLog& log) : DeviceOperation(7), m_name(std::move(name)), m_log(log) {}

    Core::OperationReturn Visit(Core::Device* device) override
    {
        Perform perform{labelOf(device), m_name, {}};
        for (ArgumentPosition argument = BeginArgument(); argument != EndArgument(); ++argument) {
            perform.arguments.push_back({argument->first, argument->second.first.c_str(),
                                         argument->second.second.toString().c_str()});
        }
        m_log.push_back(perform);
        return Core::OperationReturn(status);
    }
    CapabilityPtr GetCapability(const Common::shared_ptr<Core::Device>& device) override
    {
        return capability ? capability : DeviceOperation::GetCapability(device);
    }

    Common::string status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
    CapabilityPtr capability;

protected:
    Common::string pNameImpl() const override { return Common::string(m_name.c_str()); }
    int pTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
    PerformLog& m_log;
};

// One allowed value of a listed argument, with its marks.
struct Choice {
    std::string value;
    bool current = false;
    bool isDefault = false;
};

inline CapabilityPtr capabilityNode(const std::vector<std::pair<std::string, std::string>>& attributes,
                                    const std::vector<CapabilityPtr>& children = {})
{
    CapabilityPtr node(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        node->PublishAttribute(Core::Attribute(name.c_str(), Core::AttributeValue(Common::string(value.c_str()))));
    }
    for (const CapabilityPtr& child : children) {
        node->PublishCapability(child);
    }
    return node;
}

// The argument node of a closed list: one child per choice, holding the value under the
// attribute's name and the current and default marks it has. A choice's own children (the
// arguments that depend on it) may be added to `choiceChildren` by index.
inline CapabilityPtr choices(const std::string& attribute, const std::vector<Choice>& values,
                             const std::vector<std::vector<CapabilityPtr>>& choiceChildren = {})
{
    std::vector<CapabilityPtr> children;
    for (std::size_t index = 0; index < values.size(); ++index) {
        std::vector<std::pair<std::string, std::string>> marks{{attribute, values[index].value}};
        if (values[index].current) {
            marks.push_back({Capability::ATTR_NAME_CURRENT_VALUE, Capability::ATTR_VALUE_CURRENT_VALUE_TRUE});
        }
        if (values[index].isDefault) {
            marks.push_back({Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE});
        }
        children.push_back(
            capabilityNode(marks, index < choiceChildren.size() ? choiceChildren[index] : std::vector<CapabilityPtr>{}));
    }
    return capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, attribute}}, children);
}

// The argument node of an open range from minimum to maximum (with the cache ratio's
// increment when one is given). It holds one child, the choice that an accepted value of
// the range selects.
inline CapabilityPtr openRange(const std::string& attribute, const std::string& minimum, const std::string& maximum,
                               const std::string& increment = "")
{
    std::vector<std::pair<std::string, std::string>> attributes{
        {Capability::ATTR_NAME_ATTRIBUTE_NAME, attribute},
        {Capability::ATTR_NAME_INSTANCE_RANGE, Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN},
        {Capability::ATTR_NAME_MINIMUM_VALUE, minimum},
        {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}};
    if (!increment.empty()) {
        attributes.push_back({Interface::StorageMod::ArrayController::ATTR_NAME_CACHE_RATIO_INCREMENT, increment});
    }
    return capabilityNode(attributes, {capabilityNode({{attribute, maximum}})});
}

// The root an operation publishes: one child per argument.
inline CapabilityPtr capabilityTree(const std::vector<CapabilityPtr>& arguments) { return capabilityNode({}, arguments); }

struct Model {
    explicit Model(const DevicePtr& root)
    {
        c1 = addLocalController(root, "c1", "1", "P1");
        a1 = addDrive(c1, "a1", 0, "1I", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        a2 = addDrive(c1, "a2", 1, "1I", "1", "2", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
        u1 = addDrive(c1, "u1", 2, "1I", "1", "3", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        e1 = addEnclosure(c1, "e1", 1, "ENC100", {{StorageMod::StorageEnclosure::ATTR_NAME_PORT, "1I"}});
        s1 = addSEP(e1, "s1", 250, "VANTIS JBOD 12G ");
        arrayA = addArray(c1, "A", 0, "A");
        ld1 = addLogicalDrive(arrayA, "ld1", 0, "600508B1001C0001");
        ld2 = addLogicalDrive(arrayA, "ld2", 1, "600508B1001C0002");
        associate(arrayA, StorageMod::Array::ASSOCIATION_DATA_DRIVE, {a1, a2});
        for (const DevicePtr& drive : {a1, a2}) {
            associate(drive, Drive::ASSOCIATION_DATA_DRIVE, {arrayA});
        }
        associate(c1, Controller::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE, {u1});
        ss = addStorageSystem(root, "ss", "CSN1", {{StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, "Lab C"}});
        r1 = addController(ss, "r1",
                           {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"},
                            {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE}});
    }

    ControllerNode c1, r1;
    StorageSystemNode ss;
    DevicePtr arrayA, ld1, ld2, a1, a2, u1, e1, s1;
};

namespace Detail {

template <class Base>
Scripted<Base>* asScripted(const DevicePtr& device)
{
    return dynamic_cast<Scripted<Base>*>(device.get());
}

// Runs the action on the device as the scripted schema device it is; false for a device of
// another kind.
template <class... Bases, class Action>
bool onScripted(const DevicePtr& device, Action action)
{
    return ((asScripted<Bases>(device) != nullptr ? (action(*asScripted<Bases>(device)), true) : false) || ...);
}

template <class Action>
void onModelDevice(const DevicePtr& device, Action action)
{
    const bool done = onScripted<Schema::ArrayController, Schema::Array, Schema::LogicalDrive, Schema::PhysicalDrive,
                                 Schema::SEP, Schema::StorageEnclosure, Schema::StorageSystem, Schema::ModRoot>(device,
                                                                                                                 action);
    EXPECT_TRUE(done) << "not a device of the model: " << labelOf(device);
}

} // namespace Detail

class ModifyFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        installModifyCommand();
        model = std::make_unique<Model>(root);
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }

    void TearDown() override
    {
        session.reset();
        TreeFixture::TearDown();
    }

    // Registers a stand-in of the name on the device, publishing the capability tree.
    StandInOperation& offer(const DevicePtr& device, const std::string& operationName, CapabilityPtr capability = {})
    {
        auto* operation = new StandInOperation(operationName, performs);
        operation->capability = capability;
        const Common::shared_ptr<Core::DeviceOperation> handle(operation);
        Detail::onModelDevice(device, [&handle](auto& scripted) { scripted.addOperation(handle); });
        return *operation;
    }

    // Lists the operation as unavailable on the device, with the reason key or without one.
    void markUnavailable(const DevicePtr& device, const char* operationName, const char* reason = nullptr)
    {
        Detail::onModelDevice(device,
                              [operationName, reason](auto& scripted) { scripted.addUnavailable(operationName, reason); });
    }

    // Runs a whole command line through the shell; what it printed.
    std::string run(const std::string& command)
    {
        CError::m_nErrorCode = 0;
        performs.clear();
        session->execute(command);
        return takeOutput();
    }

    // Runs one handler on the targets with the parameters as the frame leaves them (the
    // command text is what the syntax report shows); what it printed.
    std::string call(Modify::ModifyHandler handler, const std::vector<DevicePtr>& targets,
                     const CLI_HELPERS::ParameterList& parameters, bool forced = false,
                     const std::string& commandText = "modify")
    {
        StorageUTILS& utils = *session->m_utils;
        utils.m_targetDevices.clear();
        for (const DevicePtr& target : targets) {
            utils.m_targetDevices.push_back({target, false});
        }
        utils.m_parameters = parameters;
        utils.m_commandText = commandText;
        CError::m_nErrorCode = 0;
        performs.clear();
        Modify::ModifyRun state{*session, utils, forced};
        handler(state);
        return takeOutput();
    }

    StorageUTILS& utils() { return *session->m_utils; }

    std::unique_ptr<Model> model;
    std::unique_ptr<StorageCLI> session;
    PerformLog performs;

private:
    TestSupport::PrivateLockFolder m_locks;
};

} // namespace ModifyTest
