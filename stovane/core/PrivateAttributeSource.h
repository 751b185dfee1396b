#pragma once

#include "common/Any.h"
#include "common/Pair.h"
#include "common/String.h"
#include "core/NamedValueStore.h"

namespace Core {

// One private attribute: data that operations of one device share, not published.
using PrivateAttribute = Common::pair<Common::string, Common::Any>;

// Receives private attributes one by one.
class PrivateAttributeSubscriber {
public:
    virtual ~PrivateAttributeSubscriber() = default;
    virtual void PublishPrivateAttribute(const PrivateAttribute& attribute) = 0;
    virtual void UnpublishPrivateAttribute(const Common::string& name) = 0;
};

// Marks the operations that publish private attributes.
class PrivateAttributePublisher {
public:
    virtual ~PrivateAttributePublisher() = default;
};

// The private attribute store: one value (possibly holding nothing) per name, names in
// ascending byte order, found through an index of the names. Reading never changes the
// store.
class PrivateAttributeSource : public PrivateAttributeSubscriber {
public:
    using PrivateAttributeStore = NamedValueStore<Common::Any>;
    using Position = PrivateAttributeStore::Position;

    PrivateAttributeSource() = default;
    ~PrivateAttributeSource() override = default;

    void PublishPrivateAttribute(const PrivateAttribute& attribute) override;
    void UnpublishPrivateAttribute(const Common::string& name) override;

    bool HasPrivateAttribute(NameView name) const;
    // A copy of the held value; an empty Any when absent.
    Common::Any GetPrivateValue(NameView name) const;
    // Present, and the held value's text (empty when it holds nothing) equals the text.
    bool HasPrivateAttributeAndIs(NameView name, NameView text) const;

    Position BeginPrivateAttribute() const;
    Position EndPrivateAttribute() const;

    void PublishPrivateAttributesTo(PrivateAttributeSubscriber& subscriber) const;
    void ClearPrivateAttributes();

protected:
    // A copied owner starts with an empty private store.
    PrivateAttributeSource(const PrivateAttributeSource&) : PrivateAttributeSource() {}
    PrivateAttributeSource& operator=(const PrivateAttributeSource&) { return *this; }

    Position FindPrivateAttribute(NameView name) const;

    PrivateAttributeStore m_privateAttributes;
};

}  // namespace Core
