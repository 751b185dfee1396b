#include "simulator/machine/JsonFields.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "simulator/machine/PrintableText.h"
#include "simulator/machine/SizeText.h"

namespace Simulator {

namespace {

// Names, labels and paths are shown on terminals and written into the generated files.
constexpr char controlCharacters[] = "control characters are not allowed";
constexpr std::size_t WORD_BITS = 64;

std::uint64_t signBit(std::uint16_t sign) { return std::uint64_t{1} << (sign % WORD_BITS); }

} // namespace

JsonFields::JsonFields(JsonValue value, const JsonPath& path, ReadProblem& problem)
    : m_value(value), m_path(path), m_problem(problem)
{
    if (!m_value.isObject()) {
        m_problem.report(m_path, "expected an object");
        return;
    }
    if (m_value.size() > WORD_BITS)
        m_takenMore.resize((m_value.size() - 1) / WORD_BITS);
    for (std::size_t position = 0; position < m_value.size(); ++position)
        m_signs |= signBit(m_value.keySign(position));
}

bool JsonFields::has(std::string_view name) const { return positionOf(name, 0) < m_value.size(); }

std::size_t JsonFields::elementsOf(std::string_view name) const
{
    const std::size_t position = positionOf(name, m_next);
    return position < m_value.size() && m_value.at(position).isList() ? m_value.at(position).size() : 0;
}

std::size_t JsonFields::positionOf(std::string_view name, std::size_t from) const
{
    const std::uint16_t sign = jsonKeySign(name);
    return (m_signs & signBit(sign)) != 0 ? m_value.find(name, sign, from) : m_value.size();
}

bool JsonFields::taken(std::size_t position) const
{
    if (position < WORD_BITS)
        return (m_takenFew >> position & 1) != 0;
    const std::size_t bit = position - WORD_BITS;
    return (m_takenMore[bit / WORD_BITS] >> bit % WORD_BITS & 1) != 0;
}

std::optional<JsonValue> JsonFields::takeMember(std::string_view name, bool required)
{
    if (m_problem.found() || !m_value.isObject())
        return std::nullopt;
    const std::size_t position = positionOf(name, m_next);
    if (position == m_value.size()) {
        if (required)
            m_problem.report(JsonPath(m_path, name), "missing");
        return std::nullopt;
    }
    m_next = position + 1;
    if (!taken(position)) {
        ++m_takenCount;
        if (position < WORD_BITS) {
            m_takenFew |= std::uint64_t{1} << position;
        } else {
            const std::size_t bit = position - WORD_BITS;
            m_takenMore[bit / WORD_BITS] |= std::uint64_t{1} << bit % WORD_BITS;
        }
    }
    return m_value.at(position);
}

void JsonFields::wrongType(std::string_view name, const char* expected) { m_problem.report(JsonPath(m_path, name), expected); }

std::optional<std::string_view> JsonFields::textOf(std::string_view name, bool required)
{
    const std::optional<JsonValue> value = take(name, required);
    if (!value)
        return std::nullopt;
    if (!value->isText()) {
        wrongType(name, "expected text");
        return std::nullopt;
    }
    if (hasControlCharacter(value->text())) {
        m_problem.report(JsonPath(m_path, name), controlCharacters);
        return std::nullopt;
    }
    return value->text();
}

bool JsonFields::readText(std::string_view name, std::string& target, bool required)
{
    const std::optional<std::string_view> read = textOf(name, required);
    if (!read)
        return false;
    target.assign(*read);
    return true;
}

bool JsonFields::readNumber(std::string_view name, unsigned& target, bool required, unsigned limit)
{
    const std::optional<JsonValue> value = take(name, required);
    if (!value)
        return false;
    if (!value->isWholeNumber()) {
        wrongType(name, "expected a whole number of 0 or more");
        return false;
    }
    const std::uint64_t read = value->wholeNumber();
    if (read > limit) {
        m_problem.report(JsonPath(m_path, name), "above the largest value, " + std::to_string(limit));
        return false;
    }
    target = static_cast<unsigned>(read);
    return true;
}

bool JsonFields::readFlag(std::string_view name, bool& target)
{
    const std::optional<JsonValue> value = take(name, false);
    if (!value)
        return false;
    if (!value->isBoolean()) {
        wrongType(name, "expected true or false");
        return false;
    }
    target = value->boolean();
    return true;
}

bool JsonFields::readHexNumber(std::string_view name, std::uint32_t& target, bool required, std::uint32_t limit)
{
    const std::optional<std::string_view> read = textOf(name, required);
    if (!read)
        return false;
    const std::string_view digits = *read;
    const bool prefixed = digits.size() > 2 && digits.size() <= 10 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    char written[11] = {};
    digits.copy(written, prefixed ? digits.size() : 0);
    char* end = nullptr;
    const unsigned long long value = prefixed ? std::strtoull(written + 2, &end, 16) : 0;
    if (!prefixed || *end != '\0' || value > limit) {
        m_problem.report(JsonPath(m_path, name), "expected a hexadecimal number such as \"0x1F\", at most " +
                                                     std::to_string(limit));
        return false;
    }
    target = static_cast<std::uint32_t>(value);
    return true;
}

bool JsonFields::readSize(std::string_view name, std::uint64_t& target, bool required)
{
    std::string written;
    if (!text(name, written, required))
        return false;
    const std::optional<std::uint64_t> bytes = parseSize(written);
    if (!bytes || *bytes == 0) {
        m_problem.report(JsonPath(m_path, name), "expected a size such as \"300 GB\" or \"256 KiB\"");
        return false;
    }
    target = *bytes;
    return true;
}

std::optional<JsonValue> JsonFields::mapOf(std::string_view name)
{
    const std::optional<JsonValue> value = take(name, false);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        wrongType(name, "expected an object");
        return std::nullopt;
    }
    return value;
}

bool JsonFields::acceptedText(std::string_view key, JsonValue member, const JsonPath& at)
{
    if (!member.isText()) {
        m_problem.report(at, "expected text");
        return false;
    }
    if (hasControlCharacter(key) || hasControlCharacter(member.text())) {
        m_problem.report(at, controlCharacters);
        return false;
    }
    return true;
}

bool JsonFields::refusedText(std::string_view text) { return hasControlCharacter(text); }

std::vector<std::size_t> JsonFields::keyOrder(JsonValue object)
{
    std::vector<std::size_t> order(object.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) { return object.key(left) < object.key(right); });
    return order;
}

void JsonFields::finish()
{
    if (m_problem.found() || !m_value.isObject() || m_takenCount == m_value.size())
        return;
    // The first field nobody took in the order of the keys.
    std::optional<std::string_view> unknown;
    for (std::size_t position = 0; position < m_value.size(); ++position) {
        if (!taken(position) && (!unknown || m_value.key(position) < *unknown))
            unknown = m_value.key(position);
    }
    m_problem.report(JsonPath(m_path, *unknown), "unknown field");
}

} // namespace Simulator
