#pragma once

#include <cstdint>

#include "common/Map.h"
#include "common/String.h"

namespace Core {

// What a re-enumeration tells the operations it performs: its mode and named texts.
class OperationContext {
public:
    static constexpr std::int32_t MODE_NORMAL = 1;
    static constexpr std::int32_t MODE_REENUMERATION = 2;

    // Names the unique id of the device at which a re-enumeration started.
    static const Common::string ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;

    explicit OperationContext(std::int32_t mode);

    void SetMode(std::int32_t mode);
    bool IsActive() const;
    bool IsReenumeration() const;

    void SetAttribute(const Common::string& name, const Common::string& value);
    // The value; the empty text when absent.
    Common::string GetAttribute(const Common::string& name) const;
    bool HasAttribute(const Common::string& name) const;

private:
    using AttributeMap = Common::map<Common::string, Common::string>;
    using Position = AttributeMap::const_iterator;

    Position FindAttribute(const Common::string& name) const;

    std::int32_t m_mode;
    AttributeMap m_attributes;
};

}  // namespace Core
