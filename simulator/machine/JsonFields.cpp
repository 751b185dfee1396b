#include "simulator/machine/JsonFields.h"

#include <algorithm>
#include <cstdlib>

#include "simulator/machine/PrintableText.h"
#include "simulator/machine/SizeText.h"

namespace Simulator {

namespace {

// Names, labels and paths are shown on terminals and written into the generated files.
constexpr char controlCharacters[] = "control characters are not allowed";

} // namespace

JsonFields::JsonFields(const nlohmann::json& value, std::string path, ReadProblem& problem)
    : m_value(value), m_path(std::move(path)), m_problem(problem)
{
    if (!m_value.is_object())
        m_problem.report(m_path, "expected an object");
}

bool JsonFields::has(const std::string& name) const { return m_value.is_object() && m_value.contains(name); }

const nlohmann::json* JsonFields::take(const std::string& name, bool required)
{
    if (m_problem.found() || !m_value.is_object())
        return nullptr;
    const auto found = m_value.find(name);
    if (found == m_value.end()) {
        if (required)
            m_problem.report(pathOf(name), "missing");
        return nullptr;
    }
    const nlohmann::json* member = &*found;
    if (std::find(m_taken.begin(), m_taken.end(), member) == m_taken.end())
        m_taken.push_back(member);
    return member;
}

void JsonFields::wrongType(const std::string& name, const char* expected) { m_problem.report(pathOf(name), expected); }

bool JsonFields::text(const std::string& name, std::string& target, bool required)
{
    const nlohmann::json* value = take(name, required);
    if (value == nullptr)
        return false;
    if (!value->is_string()) {
        wrongType(name, "expected text");
        return false;
    }
    if (hasControlCharacter(value->get_ref<const std::string&>())) {
        m_problem.report(pathOf(name), controlCharacters);
        return false;
    }
    target = value->get<std::string>();
    return true;
}

bool JsonFields::number(const std::string& name, unsigned& target, bool required, unsigned limit)
{
    const nlohmann::json* value = take(name, required);
    if (value == nullptr)
        return false;
    if (!value->is_number_unsigned()) {
        wrongType(name, "expected a whole number of 0 or more");
        return false;
    }
    const auto read = value->get<std::uint64_t>();
    if (read > limit) {
        m_problem.report(pathOf(name), "above the largest value, " + std::to_string(limit));
        return false;
    }
    target = static_cast<unsigned>(read);
    return true;
}

bool JsonFields::flag(const std::string& name, bool& target)
{
    const nlohmann::json* value = take(name, false);
    if (value == nullptr)
        return false;
    if (!value->is_boolean()) {
        wrongType(name, "expected true or false");
        return false;
    }
    target = value->get<bool>();
    return true;
}

bool JsonFields::hexNumber(const std::string& name, std::uint32_t& target, bool required, std::uint32_t limit)
{
    std::string digits;
    if (!text(name, digits, required))
        return false;
    char* end = nullptr;
    const bool prefixed = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const unsigned long long read = prefixed ? std::strtoull(digits.c_str() + 2, &end, 16) : 0;
    if (!prefixed || *end != '\0' || digits.size() > 10 || read > limit) {
        m_problem.report(pathOf(name), "expected a hexadecimal number such as \"0x1F\", at most " +
                                           std::to_string(limit));
        return false;
    }
    target = static_cast<std::uint32_t>(read);
    return true;
}

bool JsonFields::size(const std::string& name, std::uint64_t& target, bool required)
{
    std::string written;
    if (!text(name, written, required))
        return false;
    const std::optional<std::uint64_t> bytes = parseSize(written);
    if (!bytes || *bytes == 0) {
        m_problem.report(pathOf(name), "expected a size such as \"300 GB\" or \"256 KiB\"");
        return false;
    }
    target = *bytes;
    return true;
}

void JsonFields::object(const std::string& name, bool required, const std::function<void(JsonFields&)>& read)
{
    const nlohmann::json* value = take(name, required);
    if (value == nullptr)
        return;
    JsonFields fields(*value, pathOf(name), m_problem);
    if (m_problem.found())
        return;
    read(fields);
    fields.finish();
}

void JsonFields::list(const std::string& name, bool required,
                      const std::function<void(const nlohmann::json&, const std::string&)>& read)
{
    const nlohmann::json* value = take(name, required);
    if (value == nullptr)
        return;
    if (!value->is_array()) {
        wrongType(name, "expected a list");
        return;
    }
    for (std::size_t i = 0; i < value->size() && !m_problem.found(); ++i)
        read((*value)[i], pathOf(name) + "[" + std::to_string(i) + "]");
}

void JsonFields::textMap(const std::string& name,
                         const std::function<void(const std::string&, const std::string&, const std::string&)>& read)
{
    const nlohmann::json* value = take(name, false);
    if (value == nullptr)
        return;
    if (!value->is_object()) {
        wrongType(name, "expected an object");
        return;
    }
    for (const auto& [key, member] : value->items()) {
        if (m_problem.found())
            return;
        const std::string at = pathOf(name) + "." + key;
        if (!member.is_string()) {
            m_problem.report(at, "expected text");
            return;
        }
        if (hasControlCharacter(key) || hasControlCharacter(member.get_ref<const std::string&>())) {
            m_problem.report(at, controlCharacters);
            return;
        }
        read(key, member.get<std::string>(), at);
    }
}

void JsonFields::members(const std::string& name,
                         const std::function<void(const std::string&, const nlohmann::json&, const std::string&)>& read)
{
    const nlohmann::json* value = take(name, false);
    if (value == nullptr)
        return;
    if (!value->is_object()) {
        wrongType(name, "expected an object");
        return;
    }
    for (const auto& [key, member] : value->items()) {
        if (m_problem.found())
            return;
        read(key, member, pathOf(name) + "." + key);
    }
}

bool JsonFields::refusedText(const std::string& text) { return hasControlCharacter(text); }

void JsonFields::finish()
{
    if (m_problem.found() || !m_value.is_object() || m_taken.size() == m_value.size())
        return;
    for (const auto& [key, member] : m_value.items()) {
        if (std::find(m_taken.begin(), m_taken.end(), &member) == m_taken.end()) {
            m_problem.report(pathOf(key), "unknown field");
            return;
        }
    }
}

} // namespace Simulator
