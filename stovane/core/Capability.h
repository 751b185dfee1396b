#pragma once

#include "common/List.h"
#include "common/LocalStaticAllocator.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"

namespace Core {

class Capability;

// Receives capability nodes one by one.
class CapabilitySubscriber {
public:
    virtual ~CapabilitySubscriber() = default;
    virtual void PublishCapability(const Common::shared_ptr<Capability>& capability) = 0;
    virtual void UnpublishCapability(const Common::shared_ptr<Capability>& capability) = 0;
};

// Marks the operations that describe their arguments by a capability tree.
class CapabilityPublisher {
public:
    virtual ~CapabilityPublisher() = default;
};

// A node of a capability tree: a plain node (such as the root), an argument's class or one
// value of a class. The node's description is carried by its attributes.
class Capability : public AttributePublisher,
                   public AttributeSource,
                   public CapabilitySubscriber,
                   public Common::LocalStaticAllocator<Capability, 10000, Common::USE_GLOBAL_HEAP> {
public:
    using AttributePublisher::PublishAttribute;
    using AttributeSource::PublishAttribute;
    using Position = Common::list<Common::shared_ptr<Capability>>::iterator;

    Capability();
    Capability(const Capability&) = delete;
    Capability& operator=(const Capability&) = delete;
    ~Capability() override = default;

    Common::string GetType() const;
    Position BeginCapability();
    Position EndCapability();

    // Appends the child; a class first keys an instance by its argument's name and drops
    // any older instance of the same value.
    void PublishCapability(const Common::shared_ptr<Capability>& capability) override;
    // Removes the first child that is the given object; nothing happens when none is.
    void UnpublishCapability(const Common::shared_ptr<Capability>& capability) override;

protected:
    explicit Capability(const char* type);

private:
    // Gives an instance its value under the class's argument name and drops the class's
    // older instances of that value.
    void KeyInstance(Capability& instance);

    Common::string m_type;
    Common::list<Common::shared_ptr<Capability>> m_capabilities;
};

}  // namespace Core

// One argument of an operation: its attribute name and how its values are given.
class CapabilityClass : public Core::Capability {
public:
    CapabilityClass(const Core::AttributeValue& attributeName, const Core::AttributeValue& instanceType,
                    const Core::AttributeValue& cardinality, const Core::AttributeValue& action,
                    const Core::AttributeValue& instanceRange);
    ~CapabilityClass() override = default;
};

// One value of an argument, possibly the default or the current one.
class CapabilityInstance : public Core::Capability {
public:
    CapabilityInstance(const Core::AttributeValue& value, const bool& isDefault, const bool& isCurrent);
    ~CapabilityInstance() override = default;
};
