#pragma once

#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/NamedValueStore.h"

namespace Core {

// Receives attributes one by one.
class AttributeSubscriber {
public:
    virtual ~AttributeSubscriber() = default;
    virtual void PublishAttribute(const Attribute& attribute) = 0;
    virtual void UnpublishAttribute(const Common::string& name) = 0;
};

// Base of everything that produces attributes; carries the one publishing rule.
class AttributePublisher {
public:
    virtual ~AttributePublisher() = default;

    // Hands the attribute to the subscriber unless its value's text is empty and the
    // publication is not forced.
    static void PublishAttribute(AttributeSubscriber& subscriber, const Attribute& attribute,
                                 bool force = false);
};

// The public attribute store: one value per name, names in ascending byte order, found
// through an index of the names. Reading never changes the store, so readers need exclusion
// only from writers (for a device, its lock).
class AttributeSource : public AttributeSubscriber {
public:
    using AttributeStore = NamedValueStore<AttributeValue>;
    using Position = AttributeStore::Position;

    AttributeSource() = default;
    AttributeSource(const AttributeSource& other) = default;
    AttributeSource& operator=(const AttributeSource& other);
    ~AttributeSource() override = default;

    // Inserts the attribute (value cloned), or replaces the value of the one of that name.
    void PublishAttribute(const Attribute& attribute) override;
    // Removes the named attribute; nothing happens when it is absent.
    void UnpublishAttribute(const Common::string& name) override;

    // The named attribute's position; EndAttribute() when absent.
    Position FindAttribute(NameView name) const;
    bool HasAttribute(NameView name) const;
    // The text of the named value; the empty text when absent.
    Common::string GetValueFor(NameView name) const;
    // A copy of the named value; a value holding the empty text when absent.
    AttributeValue GetValue(NameView name) const;
    // Present, and its value's text equals the given text exactly.
    bool HasAttributeAndIs(NameView name, NameView text) const;

    Position BeginAttribute() const;
    Position EndAttribute() const;

    // Hands every attribute, in order and empty values included, to the subscriber.
    void PublishAttributesTo(AttributeSubscriber& subscriber) const;
    void ClearAttributes();

protected:
    AttributeStore m_attributes;
};

}  // namespace Core
