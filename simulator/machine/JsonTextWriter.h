#pragma once

#include <concepts>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Simulator {

// Text written at its end in blocks, so that it grows without being copied, and joined into
// one string at the end.
class TextBlocks {
public:
    // A request may write this many bytes past what it asked for; they are overwritten later.
    static constexpr std::size_t SPARE = 8;

    // Room for `count` more bytes at the end of the text, which the caller fills.
    char* room(std::size_t count)
    {
        if (m_end - m_next < static_cast<std::ptrdiff_t>(count + SPARE))
            newBlock(count);
        char* at = m_next;
        m_next += count;
        return at;
    }
    void put(const char* bytes, std::size_t count) { std::memcpy(room(count), bytes, count); }
    void put(char byte) { *room(1) = byte; }
    // Gives back the end of the last room: the text ends at `end`.
    void endAt(char* end) { m_next = end; }

    // The text so far; the blocks are left empty.
    std::string take();

private:
    void newBlock(std::size_t count);

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    std::vector<Block> m_full;
    std::unique_ptr<char[]> m_block;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// Writes JSON text straight into one string, laid out as the machine file has it: two spaces
// of indentation a level, every member and element on a line of its own, "key": value, "{}"
// and "[]" for an empty object and list. Strings keep UTF-8 as it is and escape the quote, the
// backslash and the control characters below 0x20; text that is not UTF-8 is refused with
// std::invalid_argument. The caller opens and closes the containers in order; a value inside
// an object follows its key.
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
    // A member left out when its value (a text, a list or a map) is empty.
    template <class Value>
    void memberIfAny(std::string_view name, const Value& value)
    {
        if (!value.empty())
            member(name, value);
    }
    void openObject(std::string_view name);
    void openList(std::string_view name);
    // A member listing the items, each written by `write(writer, item)`; listIfAny leaves the
    // member out when there are none.
    template <class Items, class Write>
    void list(std::string_view name, const Items& items, Write write)
    {
        openList(name);
        for (const auto& item : items)
            write(*this, item);
        closeList();
    }
    template <class Items, class Write>
    void listIfAny(std::string_view name, const Items& items, Write write)
    {
        if (!items.empty())
            list(name, items, write);
    }

    // The text written so far, with a line break after it when `lineBreak`; the writer is left
    // empty.
    std::string take(bool lineBreak = false);

private:
    void beginValue();
    void open(char opener);
    void close(char closer);
    void unsignedNumber(unsigned long long number);

    TextBlocks m_text;
    // For each open container, whether it holds an entry yet.
    std::vector<unsigned char> m_filled;
    bool m_afterKey = false;
};

} // namespace Simulator
