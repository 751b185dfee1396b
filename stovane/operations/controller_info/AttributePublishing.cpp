#include "operations/controller_info/AttributePublishing.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <string_view>

namespace Operations::Publish {

void value(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::PublishAttribute(target, Core::Attribute(Common::string(name), value));
}

void text(Core::AttributeSource& target, const char* name, const Common::string& text)
{
    value(target, name, Core::AttributeValue(text));
}

void decimal(Core::AttributeSource& target, const char* name, std::uint64_t number)
{
    text(target, name, decimalText(number));
}

void flag(Core::AttributeSource& target, const Interface::FlagNames& names, bool set)
{
    value(target, names.name, Core::AttributeValue(set ? names.whenSet : names.whenClear));
}

void direct(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value)
{
    target.PublishAttribute(Core::Attribute(Common::string(name), value));
}

void directFlag(Core::AttributeSource& target, const Interface::FlagNames& names, bool set)
{
    direct(target, names.name, Core::AttributeValue(set ? names.whenSet : names.whenClear));
}

void unpublish(Core::AttributeSource& target, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        target.UnpublishAttribute(Common::string(name));
}

void privateValue(Core::PrivateAttributeSource& target, const char* name, const Common::Any& value)
{
    target.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), value));
}

void privateFlag(Core::PrivateAttributeSource& target, const Interface::FlagNames& names, bool set)
{
    privateValue(target, names.name, Common::Any(set ? names.whenSet : names.whenClear));
}

bool hasPrivateFlag(const Core::PrivateAttributeSource& source, const Interface::FlagNames& names)
{
    return source.HasPrivateAttributeAndIs(names.name, names.whenSet);
}

Common::string decimalText(std::uint64_t number)
{
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    return Common::string(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

} // namespace Operations::Publish
