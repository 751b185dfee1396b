#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TestDevices.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationRegistration.h"
#include "core/OperationRegistry.h"

// Device classes with operation registries, a root, and operations whose filter and work
// the test scripts, for the registration, loading and re-enumeration tests.
namespace CoreTest {

// The operation registry of the test device class named by Tag: one list for the class.
template <class Tag>
class TestRegistry : public Core::OperationRegistry {
public:
    static DeviceOperationList& Operations()
    {
        static DeviceOperationList operations;
        return operations;
    }
    Core::OperationIterator begin() override { return Operations().begin(); }
    Core::OperationIterator end() override { return Operations().end(); }
    void add(const Common::shared_ptr<Core::DeviceOperation>& operation) override { Operations().push_back(operation); }
};

// A keyed test device of class Tag that draws its operations from its class registry.
template <class Tag, class Base = Core::DeviceComposite>
class RegisteredDevice : public Keyed<Base>, public TestRegistry<Tag> {
public:
    using Keyed<Base>::Keyed;
    // The copy keeps the class, so it still draws from the class registry.
    Common::shared_ptr<Core::Device> Clone() const override
    {
        return Common::shared_ptr<Core::Device>(new RegisteredDevice(*this));
    }
    bool Deferred() const { return this->m_deferOperations; }
};

struct RootTag {};
struct ControllerTag {};
struct DriveTag {};

using Controller = RegisteredDevice<ControllerTag>;
using Drive = RegisteredDevice<DriveTag, Core::Device>;

// The root of a test tree: its own shared pointer is the one the test holds.
class TestRoot : public RegisteredDevice<RootTag> {
public:
    explicit TestRoot(const Common::string& key) : RegisteredDevice<RootTag>(key) {}
    Common::shared_ptr<Core::Device> GetSharedPtr() const override
    {
        return m_owner ? *m_owner : Common::shared_ptr<Core::Device>();
    }
    const Common::shared_ptr<Core::Device>* m_owner = nullptr;
};

// Holds a test root and hands it its own shared pointer.
struct RootHolder {
    RootHolder() : pointer(new TestRoot("root")) { Root().m_owner = &pointer; }
    RootHolder(const RootHolder&) = delete;
    RootHolder& operator=(const RootHolder&) = delete;
    ~RootHolder() { Root().m_owner = nullptr; }
    TestRoot& Root() { return static_cast<TestRoot&>(*pointer); }
    Common::shared_ptr<Core::Device> pointer;
};

// What a scripted operation saw when it ran.
struct Performance {
    std::string operation;
    std::string device;
    std::int32_t mode;  // 0: no context attached
    std::string sourceId;

    bool operator==(const Performance&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Performance& p)
    {
        return out << p.operation << "@" << p.device << "/" << p.mode << "/" << p.sourceId;
    }
};

using Journal = std::vector<Performance>;

// A filter that answers what its operation's script says, and remembers what it was given.
class ScriptFilter : public Core::Filter {
public:
    ScriptFilter(const char* reason, std::vector<bool>* seenDevices) : m_reason(reason), m_seenDevices(seenDevices) {}
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (m_seenDevices) {
            m_seenDevices->push_back(static_cast<bool>(device));
        }
        Core::FilterReturn answer;
        if (m_reason) {
            answer.SetUnavailable(m_reason);
        }
        return answer;
    }

private:
    const char* m_reason;
    std::vector<bool>* m_seenDevices;
};

// An operation whose filter, work and answer the test chooses; every perform is journaled.
class ScriptOperation : public ScriptedOperation {
public:
    using Work = std::function<void(Core::Device&)>;

    ScriptOperation(const Common::string& name, int type, std::uint32_t flags, Journal* journal = nullptr)
        : ScriptedOperation(name, type, flags), m_journal(journal)
    {
    }

    Core::OperationReturn Visit(Core::Device* device) override
    {
        if (m_journal) {
            Common::shared_ptr<Core::OperationContext> context = GetOperationContext();
            m_journal->push_back(Performance{
                GetName().c_str(), KeyOf(device).c_str(), context ? ContextMode(*context) : 0,
                context ? context->GetAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID).c_str()
                        : ""});
        }
        argumentsSeen.push_back(BeginArgument() != EndArgument());
        if (work) {
            work(*device);
        }
        return ScriptedOperation::Visit(device);
    }

    // Null: available everywhere; otherwise unavailable for this reason.
    const char* unavailableReason = nullptr;
    std::vector<bool> filterDevices;  // one entry per filter run: was a device given
    std::vector<bool> argumentsSeen;  // one entry per visit: did it carry arguments
    Work work;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        auto* self = const_cast<ScriptOperation*>(this);
        return Common::shared_ptr<Core::Filter>(new ScriptFilter(unavailableReason, &self->filterDevices));
    }

private:
    static std::int32_t ContextMode(const Core::OperationContext& context)
    {
        return context.IsReenumeration() ? Core::OperationContext::MODE_REENUMERATION : Core::OperationContext::MODE_NORMAL;
    }

    Journal* m_journal;
};

// Makes ScriptOperations of one name and type; counts the creators destroyed.
class ScriptCreator : public DeviceOperationCreatorBase {
public:
    ScriptCreator(const Common::string& name, int type, int* destroyed = nullptr)
        : m_name(name), m_type(type), m_destroyed(destroyed)
    {
    }
    ~ScriptCreator() override
    {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }
    Common::shared_ptr<Core::DeviceOperation> create() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new ScriptOperation(m_name, m_type, 7));
    }

private:
    Common::string m_name;
    int m_type;
    int* m_destroyed;
};

// The names of the listed operations, in list order.
inline std::vector<std::string> OperationNames(Core::Device& device)
{
    std::vector<std::string> names;
    for (Core::OperationIterator position = device.BeginOperation(); position != device.EndOperation(); ++position) {
        names.push_back((*position)->GetName().c_str());
    }
    return names;
}

// The keys of the device's children, in child order.
inline std::vector<std::string> ChildKeys(Core::Device& device)
{
    std::vector<std::string> keys;
    for (Core::ChildIterator child = device.BeginChild(); child != device.EndChild(); ++child) {
        keys.push_back(KeyOf(child->get()).c_str());
    }
    return keys;
}

}  // namespace CoreTest
