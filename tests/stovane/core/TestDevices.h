#pragma once

#include <cstdint>
#include <vector>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"
#include "interface/MAVEModNames.h"

// Small device classes and a scriptable operation for the device-model tests.
namespace CoreTest {

// The identity of a test device.
struct KeyHolder {
    explicit KeyHolder(const Common::string& k) : key(k) {}
    Common::string key;
};

// A test device of class Base whose identity is its key; `SameAsAny` keeps the base rule
// that every device is the same as any other.
template <class Base, bool SameAsAny = false>
class Keyed : public Base, public KeyHolder {
public:
    explicit Keyed(const Common::string& k, bool shareParentMutex = true) : KeyHolder(k)
    {
        this->m_shareParentMutex = shareParentMutex;
    }
    Keyed(const Keyed& other) : Base(other), KeyHolder(other) {}

    bool IsSameDevice(const Core::Device* other) const override
    {
        if constexpr (SameAsAny) {
            return Base::IsSameDevice(other);
        } else {
            const auto* same = dynamic_cast<const Keyed*>(other);
            return same != nullptr && same->key == key;
        }
    }
    Common::string pUniqueIDImpl() const override
    {
        const Core::Device* parent = this->m_parent;
        return parent ? parent->GetUniqueID() + "," + key : key;
    }
    Common::shared_ptr<Core::Device> Clone() const override { return Common::shared_ptr<Core::Device>(new Keyed(*this)); }
    Core::OperationReturn Accept(Core::VisitorDevice*) override
    {
        return Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    }
    void UpdateFrom(const Common::shared_ptr<Core::Device>&) override { ++updates; }

    // Test access to the device's fields.
    Core::Device* Parent() const { return this->m_parent; }
    bool Deleted() const { return this->m_deleted; }
    void MarkDeleted() { this->m_deleted = true; }
    // Replaces the device's lock; the devices published under it later share the new one.
    void UseMutex(const Common::shared_ptr<Core::Device::Mutex>& mutex) { this->m_mutex = mutex; }
    void DeferOperations() { this->m_deferOperations = true; }
    void AddOperation(const Common::shared_ptr<Core::DeviceOperation>& operation) { this->m_operations.push_back(operation); }
    void AddUnavailableRecord(const Common::shared_ptr<Core::AttributeSource>& record)
    {
        this->m_unavailableOperations.push_back(record);
    }

    int updates = 0;
};

using TestComposite = Keyed<Core::DeviceComposite>;
using TestLeaf = Keyed<Core::Device>;
using AnyComposite = Keyed<Core::DeviceComposite, true>;

template <class T>
Common::shared_ptr<T> Make(const Common::string& key, bool shareParentMutex = true)
{
    return Common::shared_ptr<T>(new T(key, shareParentMutex));
}

inline Common::string KeyOf(const Core::Device* device)
{
    const auto* holder = dynamic_cast<const KeyHolder*>(device);
    return holder ? holder->key : Common::string("?");
}

// Records the keys of the devices it visits.
class RecordingVisitor : public Core::VisitorDevice {
public:
    Core::OperationReturn Visit(Core::Device* device) override
    {
        visited.push_back(KeyOf(device));
        return Core::OperationReturn();
    }
    std::vector<Common::string> visited;
};

// An operation whose name, type, flags, answer and capability tree the test chooses.
class ScriptedOperation : public Core::DeviceOperation {
public:
    explicit ScriptedOperation(const Common::string& name, int type = TYPE_WRITE, std::uint32_t flags = 7)
        : DeviceOperation(flags), m_name(name), m_type(type)
    {
    }

    Core::OperationReturn Visit(Core::Device*) override { return Core::OperationReturn(status); }
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override
    {
        return capability ? capability : DeviceOperation::GetCapability(device);
    }

    Common::string status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
    Common::shared_ptr<Core::Capability> capability;

protected:
    Common::string pNameImpl() const override { return m_name; }
    int pTypeImpl() const override { return m_type; }

private:
    Common::string m_name;
    int m_type;
};

}  // namespace CoreTest
