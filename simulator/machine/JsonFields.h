#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/machine/JsonDocument.h"
#include "simulator/machine/JsonPath.h"

namespace Simulator {

// The first problem found while reading a machine file: the JSON path of the field and
// what is wrong with it. Later problems are ignored, so the message names the first.
struct ReadProblem {
    std::string path;
    std::string what;

    bool found() const { return !what.empty(); }
    void report(const std::string& at, const std::string& problem)
    {
        if (!found()) {
            path = at;
            what = problem;
        }
    }
    void report(const JsonPath& at, const std::string& problem)
    {
        if (!found())
            report(at.text(), problem);
    }
};

// One JSON object of the machine file read field by field: each field is taken once, with
// its type checked; finish() refuses the fields nobody took.
class JsonFields {
public:
    // `path` is copied; the path it extends must outlive the fields.
    JsonFields(JsonValue value, const JsonPath& path, ReadProblem& problem);
    JsonFields(const JsonFields&) = delete;
    JsonFields& operator=(const JsonFields&) = delete;

    const JsonPath& place() const { return m_path; }
    std::string path() const { return m_path.text(); }
    std::string pathOf(std::string_view name) const { return JsonPath(m_path, name).text(); }
    ReadProblem& problem() { return m_problem; }
    bool has(std::string_view name) const;
    // The elements of a list field; 0 when there is none.
    std::size_t elementsOf(std::string_view name) const;

    // Each reads one field into `target` when present; a required one that is missing is
    // reported. They answer whether a value was stored. Most fields a reader asks for are left
    // out of the file: an optional one whose key's sign no member has is passed over here, the
    // sign of a name written in the call worked out as the program is compiled.
    bool text(std::string_view name, std::string& target, bool required)
    {
        return (required || mayHave(name)) && readText(name, target, required);
    }
    bool number(std::string_view name, unsigned& target, bool required, unsigned limit = UINT32_MAX)
    {
        return (required || mayHave(name)) && readNumber(name, target, required, limit);
    }
    bool flag(std::string_view name, bool& target) { return mayHave(name) && readFlag(name, target); }
    // A hexadecimal number written as text, "0x3225103C".
    bool hexNumber(std::string_view name, std::uint32_t& target, bool required, std::uint32_t limit = UINT32_MAX)
    {
        return (required || mayHave(name)) && readHexNumber(name, target, required, limit);
    }
    bool size(std::string_view name, std::uint64_t& target, bool required)
    {
        return (required || mayHave(name)) && readSize(name, target, required);
    }

    // An object handed to `read(JsonFields&)` with its own path, then checked for unknown fields.
    template <class Read>
    void object(std::string_view name, bool required, Read&& read)
    {
        const std::optional<JsonValue> value = take(name, required);
        if (!value)
            return;
        JsonFields fields(*value, JsonPath(m_path, name), m_problem);
        if (m_problem.found())
            return;
        read(fields);
        fields.finish();
    }

    // A list whose elements are handed to `read(JsonValue, const JsonPath&)` in turn.
    template <class Read>
    void list(std::string_view name, bool required, Read&& read)
    {
        const std::optional<JsonValue> value = take(name, required);
        if (!value)
            return;
        if (!value->isList()) {
            wrongType(name, "expected a list");
            return;
        }
        const JsonPath at(m_path, name);
        for (std::size_t i = 0; i < value->size() && !m_problem.found(); ++i)
            read(value->at(i), JsonPath(at, i));
    }

    // An object whose every member is text, handed to `read(key, text, const JsonPath&)` in
    // the order of the keys.
    template <class Read>
    void textMap(std::string_view name, Read&& read)
    {
        members(name, [&](std::string_view key, JsonValue member, const JsonPath& at) {
            if (acceptedText(key, member, at))
                read(key, member.text(), at);
        });
    }

    // An object whose members, of any type, are handed to `read(key, JsonValue, const JsonPath&)`
    // in the order of the keys.
    template <class Read>
    void members(std::string_view name, Read&& read)
    {
        const std::optional<JsonValue> value = mapOf(name);
        if (!value)
            return;
        const JsonPath at(m_path, name);
        for (const std::size_t position : keyOrder(*value)) {
            if (m_problem.found())
                return;
            const std::string_view key = value->key(position);
            read(key, value->at(position), JsonPath(at, key));
        }
    }

    // Whether a text holds a control character, which the machine file refuses.
    static bool refusedText(std::string_view text);
    // The positions of an object's members in the order of their keys.
    static std::vector<std::size_t> keyOrder(JsonValue object);

    void finish();

private:
    std::optional<JsonValue> take(std::string_view name, bool required)
    {
        return required || mayHave(name) ? takeMember(name, required) : std::nullopt;
    }
    std::optional<JsonValue> takeMember(std::string_view name, bool required);
    bool readText(std::string_view name, std::string& target, bool required);
    bool readNumber(std::string_view name, unsigned& target, bool required, unsigned limit);
    bool readFlag(std::string_view name, bool& target);
    bool readHexNumber(std::string_view name, std::uint32_t& target, bool required, std::uint32_t limit);
    bool readSize(std::string_view name, std::uint64_t& target, bool required);
    // Whether the object may have a member of that name: false when no key has its sign.
    bool mayHave(std::string_view name) const { return (m_signs >> (jsonKeySign(name) % 64) & 1) != 0; }
    // The text of a field, not copied.
    std::optional<std::string_view> textOf(std::string_view name, bool required);
    // The object of an optional field whose members are read in turn.
    std::optional<JsonValue> mapOf(std::string_view name);
    // Whether a member of a text map is text without control characters; reports it if not.
    bool acceptedText(std::string_view key, JsonValue member, const JsonPath& at);
    void wrongType(std::string_view name, const char* expected);
    bool taken(std::size_t position) const;
    // The position of the member of that name, looked for from `from` on; the object's size
    // when it has none. The signs of the keys spare most lookups of a field left out.
    std::size_t positionOf(std::string_view name, std::size_t from) const;

    JsonValue m_value;
    JsonPath m_path;
    ReadProblem& m_problem;
    // Where the next field is looked for first: the fields are mostly read in the order the
    // file gives them.
    std::size_t m_next = 0;
    // One bit for the sign of each member's key: a key whose bit is clear is not there.
    std::uint64_t m_signs = 0;
    // The members taken, one bit each; an object's fields are few, so one word serves for most.
    std::size_t m_takenCount = 0;
    std::uint64_t m_takenFew = 0;
    std::vector<std::uint64_t> m_takenMore;
};

} // namespace Simulator
