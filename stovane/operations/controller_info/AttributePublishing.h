#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/Any.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"
#include "core/PrivateAttributeSource.h"
#include "interface/InterfaceName.h"

// The publishing forms the information reads use. "Published" is the store's unforced
// publish: a value whose text is empty is dropped and a present name is replaced. "Direct"
// inserts or replaces whatever the value. Private values go to the private store.
namespace Operations::Publish {

void value(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value);
void text(Core::AttributeSource& target, const char* name, const Common::string& text);
// Plain unsigned decimal, as "%u" writes a 32-bit value.
void decimal(Core::AttributeSource& target, const char* name, std::uint64_t number);
void flag(Core::AttributeSource& target, const Interface::FlagNames& names, bool set);
void direct(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value);
void directFlag(Core::AttributeSource& target, const Interface::FlagNames& names, bool set);
void unpublish(Core::AttributeSource& target, std::initializer_list<const char*> names);

void privateValue(Core::PrivateAttributeSource& target, const char* name, const Common::Any& value);
// A private flag holds the text of its value constant.
void privateFlag(Core::PrivateAttributeSource& target, const Interface::FlagNames& names, bool set);

// The private flag is present and holds its "set" value.
bool hasPrivateFlag(const Core::PrivateAttributeSource& source, const Interface::FlagNames& names);

Common::string decimalText(std::uint64_t number);

} // namespace Operations::Publish
