/*
 * Wraps text or a Common::Any as an attribute's value and renders it through the Any.
 */
#include "core/AttributeValue.h"

#include <utility>

namespace Core {

AttributeValue::AttributeValue() : m_value(Common::string()) {}

// A null pointer is held as the empty text, so HoldsValue is still true.
AttributeValue::AttributeValue(const char* text) : m_value(text ? Common::string(text) : Common::string()) {}

AttributeValue::AttributeValue(const Common::string& text) : m_value(text) {}

AttributeValue::AttributeValue(const Common::Any& value) : m_value(value) {}

AttributeValue::AttributeValue(Common::Any&& value) : m_value(std::move(value)) {}

Common::string AttributeValue::toString() const
{
    return m_value.toString();
}

}  // namespace Core
