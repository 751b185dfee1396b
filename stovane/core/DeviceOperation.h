#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"
#include "core/Capability.h"
#include "core/Filter.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/VisitorDevice.h"

namespace Core {

class Device;

// Marks the producers of devices.
class DevicePublisher {
public:
    virtual ~DevicePublisher() = default;
};

// One named action on devices. One shared instance serves every device of a type; its
// arguments live from SetArgument to the end of the next perform.
class DeviceOperation : public VisitorDevice, public AttributePublisher, public DevicePublisher {
public:
    enum EnAction : std::uint32_t {
        ACTION_ADD = 1,
        ACTION_MODIFY = 2,
        ACTION_REMOVE = 4,
        ACTION_SET = 8,
    };

    // Type codes.
    static constexpr int TYPE_READ = 0;
    static constexpr int TYPE_WRITE = 1;
    static constexpr int TYPE_DISCOVER = 2;
    static constexpr int TYPE_ASSOCIATION = 3;

    // Flag bits: the re-enumeration passes that perform the operation.
    static constexpr std::uint32_t FLAG_DISCOVER_PASS = 1 | 2;
    static constexpr std::uint32_t FLAG_ASSOCIATION_PASS = 4;
    static constexpr std::uint32_t FLAG_READ_PASS = 8;

    // Results of the capability check.
    static constexpr int CAPABILITY_OK = 0;
    static constexpr int CAPABILITY_ARGUMENT_MISSING = 1;
    static constexpr int CAPABILITY_ARGUMENT_INVALID = 2;

    using Argument = Common::pair<EnAction, Attribute>;
    using ArgumentList = Common::list<Argument>;
    using ArgumentPosition = ArgumentList::iterator;

    explicit DeviceOperation(std::uint32_t flags);
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;
    ~DeviceOperation() override = 0;

    // The description of the operation's arguments for the device; by default a root
    // without children, new on every call.
    virtual Common::shared_ptr<Capability> GetCapability(const Common::shared_ptr<Device>& device);

    Common::string GetName() const;
    int GetType() const;
    std::uint32_t GetFlags() const;
    // A fresh filter on every call.
    Common::shared_ptr<Filter> GetFilter() const;

    void SetOperationContext(const Common::shared_ptr<OperationContext>& context);
    Common::shared_ptr<OperationContext> GetOperationContext() const;

    // Removes an identical argument, then appends this one.
    void SetArgument(const Argument& argument);
    // Removes the first argument with the same action, name, held type and equal held value.
    void RemoveArgument(const Argument& argument);
    bool HasArgument(const Common::string& name) const;
    bool HasArgumentAndIs(const Common::string& name, const Common::string& text) const;
    // The text of the earliest argument of the name; the empty text when there is none.
    Common::string GetArgumentValueFor(const Common::string& name) const;
    // A copy of the earliest argument's value; a value holding the empty text when none.
    AttributeValue GetArgumentValue(const Common::string& name) const;
    ArgumentPosition BeginArgument();
    ArgumentPosition EndArgument();
    void ClearArguments();

    // Tests the arguments against the capability tree for the device and fills in the
    // defaults of classes without arguments. Answers a CAPABILITY_ code.
    int CheckCapability(const Common::shared_ptr<Device>& device);
    void pCheckCapabilityImpl(int& result, const Common::shared_ptr<Capability>& node);

    // Equal names and equal type codes.
    static bool IsSameOperation(const DeviceOperation& left, const DeviceOperation& right);

protected:
    virtual Common::string pNameImpl() const = 0;
    virtual int pTypeImpl() const = 0;
    // By default a NullFilter, new on every call.
    virtual Common::shared_ptr<Filter> pFilterImpl() const;

private:
    // The earliest argument of the name, or the end position.
    ArgumentList::const_iterator FindArgument(const Common::string& name) const;
    void CheckClass(int& result, const Common::shared_ptr<Capability>& capabilityClass);

    std::uint32_t m_flags;
    ArgumentList m_arguments;
    Common::shared_ptr<OperationContext> m_operationContext;
};

}  // namespace Core
