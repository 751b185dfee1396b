#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Simulator {

// Writes JSON text straight into one string, laid out as the machine file has it: two spaces
// of indentation a level, every member and element on a line of its own, "key": value, "{}"
// and "[]" for an empty object and list. Strings keep UTF-8 as it is and escape the quote, the
// backslash and the control characters below 0x20. The caller opens and closes the containers
// in order; a value inside an object follows its key.
class JsonTextWriter {
public:
    // An object or a list as the next value: an element of the open list, the value of the key
    // just written, or the whole text.
    void openObject();
    void openList();
    void closeObject();
    void closeList();
    // The member's name; its value comes next.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool flag);
    template <std::unsigned_integral Number>
        requires(!std::same_as<Number, bool>)
    void value(Number number)
    {
        unsignedNumber(number);
    }
    void value(const std::vector<std::string>& texts);
    void value(const std::vector<unsigned>& numbers);
    // An object of the map's members, in the map's order.
    template <class Value>
    void value(const std::map<std::string, Value>& members)
    {
        openObject();
        for (const auto& [name, member] : members)
            this->member(name, member);
        closeObject();
    }

    // A member with its value, and a member whose value is an object or a list to be filled.
    template <class Value>
    void member(std::string_view name, const Value& value)
    {
        key(name);
        this->value(value);
    }
    void openObject(std::string_view name);
    void openList(std::string_view name);

    // The text written so far; the writer is left empty.
    std::string take();

private:
    void beginValue();
    void beginEntry();
    void close(char closer);
    void unsignedNumber(unsigned long long number);
    void quoted(std::string_view text);

    std::string m_text;
    // For each open container, whether it holds an entry yet.
    std::vector<bool> m_filled;
    bool m_afterKey = false;
};

} // namespace Simulator
