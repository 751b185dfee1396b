#pragma once

#include <algorithm>
#include <cstddef>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceComposite.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"
#include "schema/SCSIForwardDevice.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "tests/stovane/commands/ScriptedDevices.h"

// Device classes on the schema frame and operations for the schema tests.
namespace SchemaTest {

// A device class on the frame whose key is a text; its unique ID extends its parent's.
// Each distinct list of template arguments is a class of its own.
template <class Base, class... Mixins>
class TestDevice : public Schema::SchemaDevice<TestDevice<Base, Mixins...>, Base, 1, Mixins...> {
public:
    explicit TestDevice(const Common::string& k) : key(k) {}

    bool IsSameKey(const TestDevice& other) const { return key == other.key; }
    Common::string pUniqueIDImpl() const override
    {
        Common::string parent = this->ParentUniqueID();
        return parent.empty() ? key : parent + "," + key;
    }

    Common::string key;
};

// Channels of its own: every request that reaches it ends here.
using Controller = TestDevice<Core::DeviceComposite, TestSupport::ScriptedTOLKDevice, TestSupport::ScriptedSCSIDevice>;
// Forwards both command interfaces to its parent.
using Forwarder = TestDevice<Core::DeviceComposite, TOLKForwardDevice, SCSIForwardDevice>;
// A leaf that forwards controller commands only.
using ForwardingLeaf = TestDevice<Core::Device, TOLKForwardDevice>;
// No command interface at all.
using Plain = TestDevice<Core::DeviceComposite>;
using PlainLeaf = TestDevice<Core::Device>;

// The two channels of a test controller.
inline TestSupport::ScriptedTOLKDevice& TolkChannel(Controller& controller)
{
    return controller;
}

inline TestSupport::ScriptedSCSIDevice& ScsiChannel(Controller& controller)
{
    return controller;
}

template <class X>
Common::shared_ptr<X> Make(const Common::string& key)
{
    return Common::shared_ptr<X>(new X(key));
}

// Hangs the child below the parent the way discovery does; answers the child.
template <class X>
Common::shared_ptr<X> Attach(Core::Device& parent, const Common::shared_ptr<X>& child)
{
    parent.PublishDevice(child);
    return child;
}

// An operation name as a template argument.
template <std::size_t N>
struct OperationName {
    constexpr OperationName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// A read operation that visits devices of class X; it answers a status of its choice with
// an attribute naming itself, and counts its visits and the live instances of its class.
template <class X, OperationName Name>
class VisitingOperation : public Core::DeviceOperation, public Schema::DeviceVisitor<X> {
public:
    VisitingOperation() : DeviceOperation(FLAG_READ_PASS) { ++live; }
    ~VisitingOperation() override { --live; }

    Core::OperationReturn visit(X&) override
    {
        ++visits;
        Core::OperationReturn result(status);
        result.PublishAttribute(Core::Attribute(VISITED_BY, name()));
        return result;
    }

    static Common::string name() { return Common::string(Name.text); }

    static constexpr const char* VISITED_BY = "VISITED_BY";
    Common::string status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS;
    int visits = 0;
    static inline int live = 0;

protected:
    Common::string pNameImpl() const override { return name(); }
    int pTypeImpl() const override { return TYPE_READ; }
};

}  // namespace SchemaTest

template <>
inline DeviceOperationList DeviceOperationRegistry<SchemaTest::Controller>::sm_operations{};
template <>
inline DeviceOperationList DeviceOperationRegistry<SchemaTest::Forwarder>::sm_operations{};
template <>
inline DeviceOperationList DeviceOperationRegistry<SchemaTest::ForwardingLeaf>::sm_operations{};
template <>
inline DeviceOperationList DeviceOperationRegistry<SchemaTest::Plain>::sm_operations{};
template <>
inline DeviceOperationList DeviceOperationRegistry<SchemaTest::PlainLeaf>::sm_operations{};
