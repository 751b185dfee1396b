#pragma once

#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"

namespace Core {

class AttributeComposite;

// Receives composite nodes one by one.
class AttributeCompositeSubscriber {
public:
    using Position = Common::ListIterator<Common::shared_ptr<AttributeComposite>>;

    virtual ~AttributeCompositeSubscriber() = default;
    virtual void PublishAttributeComposite(const Common::shared_ptr<AttributeComposite>& child) = 0;
    virtual Position UnpublishAttributeComposite(const Common::shared_ptr<AttributeComposite>& child) = 0;
};

// Marks the operations that publish composite trees.
class AttributeCompositePublisher {
public:
    virtual ~AttributeCompositePublisher() = default;
};

// A node of a tree of named values: `first` is the name, `second` the value, and the
// children are shared with every copy of the node.
class AttributeComposite : public Attribute, public AttributeCompositeSubscriber {
public:
    AttributeComposite() = default;
    AttributeComposite(const Common::string& name, const AttributeValue& value);
    explicit AttributeComposite(const Attribute& attribute);
    AttributeComposite(const AttributeComposite& other);
    AttributeComposite& operator=(const AttributeComposite& other);
    ~AttributeComposite() override;

    Position BeginAttribute();
    Position EndAttribute();

    // Appends the child; duplicates are kept.
    void PublishAttributeComposite(const Common::shared_ptr<AttributeComposite>& child) override;
    // Removes the first entry that is the given object and answers the position after it;
    // the end position, with the list unchanged, when it is not a child.
    Position UnpublishAttributeComposite(const Common::shared_ptr<AttributeComposite>& child) override;

private:
    Common::list<Common::shared_ptr<AttributeComposite>> m_children;
};

}  // namespace Core
