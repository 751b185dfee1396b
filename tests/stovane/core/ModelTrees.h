#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "TestDevices.h"
#include "TestOperations.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"

// Typed test trees and operations that journal the arguments they are performed with, for
// the finder, association, copy and root-holder tests.
namespace CoreTest {

using Node = Common::shared_ptr<TestComposite>;

inline void Publish(Core::Device& device, const char* name, const Common::string& value)
{
    device.PublishAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// A composite test device of the given type.
inline Node MakeTyped(const Common::string& key, const Common::string& type, bool shareParentMutex = true)
{
    Node node = Make<TestComposite>(key, shareParentMutex);
    if (!type.empty()) {
        Publish(*node, Interface::MAVEMod::Device::ATTR_NAME_TYPE, type);
    }
    return node;
}

// Publishes the child under the parent and answers the child.
template <class Child>
Child Attach(Core::Device& parent, const Child& child)
{
    parent.PublishDevice(child);
    return child;
}

// One perform of a journaling operation: the operation, the device and every argument as
// (action, name, value text), in argument order.
struct Call {
    std::string operation;
    std::string device;
    std::vector<std::pair<std::string, std::string>> arguments;
    std::vector<std::uint32_t> actions;
};

using CallJournal = std::vector<Call>;

// A write operation that journals each perform with its arguments and answers its status.
class JournalingOperation : public ScriptedOperation {
public:
    JournalingOperation(const Common::string& name, CallJournal& journal) : ScriptedOperation(name), m_journal(journal) {}

    Core::OperationReturn Visit(Core::Device* device) override
    {
        Call call{GetName().c_str(), KeyOf(device).c_str(), {}, {}};
        for (ArgumentPosition argument = BeginArgument(); argument != EndArgument(); ++argument) {
            call.arguments.emplace_back(argument->second.first.c_str(), argument->second.second.toString().c_str());
            call.actions.push_back(argument->first);
        }
        m_journal.push_back(call);
        return ScriptedOperation::Visit(device);
    }

private:
    CallJournal& m_journal;
};

inline Common::shared_ptr<Core::DeviceOperation> Journaling(const Common::string& name, CallJournal& journal)
{
    return Common::shared_ptr<Core::DeviceOperation>(new JournalingOperation(name, journal));
}

// The operation names of the journal, in perform order.
inline std::vector<std::string> Operations(const CallJournal& journal)
{
    std::vector<std::string> names;
    for (const Call& call : journal) {
        names.push_back(call.operation);
    }
    return names;
}

// A root whose refresh and re-enumeration the test scripts: a refresh is counted and runs
// its script, a re-enumeration is journaled (with the predicate's class) and runs the
// scripted discovery.
class ScriptedRoot : public TestRoot {
public:
    explicit ScriptedRoot(CallJournal& journal) : TestRoot("root"), m_journal(journal)
    {
        Publish(*this, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        Publish(*this, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, "root-id");
    }

    Core::OperationReturnList Refresh() override
    {
        ++refreshes;
        if (refresh) {
            refresh(*this);
        }
        return Core::OperationReturnList();
    }
    Core::OperationReturnList Reenumerate(ReenumeratePredicate& predicate) override
    {
        m_journal.push_back(Call{"Reenumerate", "root", {}, {}});
        predicates.push_back(typeid(predicate).name());
        if (discovery) {
            discovery(*this);
        }
        return Core::OperationReturnList();
    }

    int refreshes = 0;
    std::vector<std::string> predicates;
    std::function<void(ScriptedRoot&)> refresh;
    std::function<void(ScriptedRoot&)> discovery;

private:
    CallJournal& m_journal;
};

}  // namespace CoreTest
