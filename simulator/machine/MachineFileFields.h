#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/AdapterDescription.h"
#include "simulator/machine/JsonFields.h"
#include "simulator/machine/JsonTextWriter.h"

// The field readers and writers that the parts of the machine-file reader and writer share.
namespace Simulator {

inline constexpr unsigned largestByte = 0xFF;

// Reports the value when it is none of the allowed ones; answers whether it is one.
bool oneOf(JsonFields& fields, std::string_view name, const std::string& value, std::span<const char* const> allowed);
bool oneOf(JsonFields& fields, std::string_view name, const std::string& value, std::initializer_list<const char*> allowed);
// A text field that must be one of the allowed values.
void readChoice(JsonFields& fields, std::string_view name, std::string& target, bool required,
                std::span<const char* const> allowed);
void readChoice(JsonFields& fields, std::string_view name, std::string& target, bool required,
                std::initializer_list<const char*> allowed);
// `bus`, `device`, `function` and the optional `domain` of an object.
void readPci(JsonFields& fields, PciAddress& address);
// A 64-bit number written as "0x" and 16 hexadecimal digits (SAS addresses, world-wide names).
bool wideHexNumber(JsonFields& fields, std::string_view name, std::uint64_t& target, bool required);

// A list of objects, each read by `read(fields, item, position)` and checked for unknown fields.
template <class Item, class Read>
void readList(JsonFields& fields, std::string_view name, bool required, std::vector<Item>& items, Read read)
{
    items.reserve(items.size() + fields.elementsOf(name));
    fields.list(name, required, [&](JsonValue value, const JsonPath& at) {
        JsonFields item(value, at, fields.problem());
        Item made;
        read(item, made, static_cast<unsigned>(items.size()));
        item.finish();
        items.push_back(std::move(made));
    });
}

// A number as "0x" and that many hexadecimal digits, "0x103C".
std::string hexText(std::uint32_t value, int digits);
// A 64-bit number as "0x" and sixteen hexadecimal digits.
std::string wideHexText(std::uint64_t value);
// The member "pci" of a PCI address; the domain only when it is not 0.
void writePci(JsonTextWriter& out, const PciAddress& pci);

} // namespace Simulator
