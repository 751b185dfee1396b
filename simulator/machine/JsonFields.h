#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
};

// One JSON object of the machine file read field by field: each field is taken once, with
// its type checked; finish() refuses the fields nobody took.
class JsonFields {
public:
    JsonFields(const nlohmann::json& value, std::string path, ReadProblem& problem);

    const std::string& path() const { return m_path; }
    std::string pathOf(const std::string& name) const { return m_path + "." + name; }
    ReadProblem& problem() { return m_problem; }
    bool has(const std::string& name) const;

    // Each reads one field into `target` when present; a required one that is missing is
    // reported. They answer whether a value was stored.
    bool text(const std::string& name, std::string& target, bool required);
    bool number(const std::string& name, unsigned& target, bool required, unsigned limit = UINT32_MAX);
    bool flag(const std::string& name, bool& target);
    // A hexadecimal number written as text, "0x3225103C".
    bool hexNumber(const std::string& name, std::uint32_t& target, bool required, std::uint32_t limit = UINT32_MAX);
    bool size(const std::string& name, std::uint64_t& target, bool required);
    // An object or a list handed to `read` with its own path.
    void object(const std::string& name, bool required, const std::function<void(JsonFields&)>& read);
    void list(const std::string& name, bool required, const std::function<void(const nlohmann::json&, const std::string&)>& read);
    // An object whose every member is text.
    void textMap(const std::string& name, const std::function<void(const std::string&, const std::string&, const std::string&)>& read);
    // An object whose members, of any type, are handed to `read` with their names and paths.
    void members(const std::string& name, const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& read);
    // Whether a text holds a control character, which the machine file refuses.
    static bool refusedText(const std::string& text);

    void finish();

private:
    const nlohmann::json* take(const std::string& name, bool required);
    void wrongType(const std::string& name, const char* expected);

    const nlohmann::json& m_value;
    std::string m_path;
    ReadProblem& m_problem;
    // The members taken, each once: an object's fields are few, so a list serves.
    std::vector<const nlohmann::json*> m_taken;
};

} // namespace Simulator
