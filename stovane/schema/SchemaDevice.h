#pragma once

#include <cstdint>

#include "common/LocalStaticAllocator.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"
#include "interface/MAVEModNames.h"
#include "schema/CloneableInherit.h"
#include "schema/DeviceOperationRegistry.h"

namespace Schema {

// The visitor interface of the device class X (Schema::VisitorX names it): operations that
// act on that kind of device derive from it, often beside the interfaces of other kinds.
template <class X>
class DeviceVisitor {
public:
    virtual Core::OperationReturn visit(X& device) = 0;
    virtual ~DeviceVisitor() = default;
};

// The frame every device class X is cut from, its bases in this order: the clone layer over
// Base (Core::DeviceComposite for a kind that holds children, Core::Device for a leaf), the
// device-access mixins, the class's operation registry and its capacity. Capacity only
// declares how many devices of the class are expected: devices always come from the heap.
//
// The frame gives X its Clone (a copy without parent and children), its Accept (only
// visitors of X's own interface reach it) and the class test of its IsSameDevice; X gives
// what is its own: its key (IsSameKey), its unique-ID text (pUniqueIDImpl), its
// constructors and, where it takes over state from a rediscovered twin, UpdateFrom.
template <class X, class Base, std::uint32_t Capacity, class... Mixins>
class SchemaDevice : public Common::CloneableInherit<Base, Common::shared_ptr<Core::Device>, X>,
                     public Mixins...,
                     public DeviceOperationRegistry<X>,
                     public Common::LocalStaticAllocator<X, Capacity, Common::USE_GLOBAL_HEAP> {
public:
    using Visitor = DeviceVisitor<X>;

    // Devices of different classes are never the same device; two X are the same when
    // X::IsSameKey says so. The other device is read without taking its lock.
    bool IsSameDevice(const Core::Device* other) const override
    {
        const X* twin = dynamic_cast<const X*>(other);
        return twin != nullptr && self().IsSameKey(*twin);
    }

    // Double dispatch to the visitor's visit of X; a null visitor, or one that does not
    // visit X, reaches nothing.
    Core::OperationReturn Accept(Core::VisitorDevice* visitor) override
    {
        Core::OperationReturn result(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
        auto* typed = dynamic_cast<Visitor*>(visitor);
        if (typed == nullptr) {
            return result;
        }
        result = typed->visit(static_cast<X&>(*this));
        return result;
    }

protected:
    SchemaDevice() = default;
    // For classes whose mixins are built from what discovery read, one mixin per argument.
    explicit SchemaDevice(const Mixins&... mixins)
        requires(sizeof...(Mixins) > 0)
        : Mixins(mixins)...
    {
    }
    SchemaDevice(const SchemaDevice&) = default;
    ~SchemaDevice() override = default;

    // The named attribute exists on both devices with equal texts (the key rule of classes
    // whose key is a number attribute).
    static bool HaveEqualAttribute(const Core::Device& left, const Core::Device& right, const Common::string& name)
    {
        return left.HasAttribute(name) && right.HasAttribute(name) && left.GetValueFor(name) == right.GetValueFor(name);
    }

    // The parent's unique ID, the prefix of classes whose ID extends their parent's; the empty
    // text for a device without a parent (a detached clone).
    Common::string ParentUniqueID() const
    {
        Common::shared_ptr<Core::Device> parent = this->GetParent();
        return parent ? parent->GetUniqueID() : Common::string();
    }

private:
    const X& self() const { return static_cast<const X&>(*this); }
};

}  // namespace Schema
