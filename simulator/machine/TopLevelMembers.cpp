#include "simulator/machine/TopLevelMembers.h"

#include <cstring>

#include <nlohmann/json.hpp>

namespace Simulator {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    char next() const { return m_text[m_at]; }
    std::size_t at() const { return m_at; }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(next()))
            ++m_at;
    }

    bool take(char c)
    {
        skipBlanks();
        if (atEnd() || next() != c)
            return false;
        ++m_at;
        return true;
    }

    // A string from its opening quote; false when it does not end.
    bool skipString()
    {
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == '\\')
                ++m_at;
            else if (m_text[m_at] == '"')
                return ++m_at, true;
        }
        return false;
    }

    // One value of any kind, nested brackets and strings included; false when it does not end
    // where it should.
    bool skipValue()
    {
        skipBlanks();
        if (atEnd())
            return false;
        if (next() == '"')
            return skipString();
        if (next() != '{' && next() != '[') {
            while (!atEnd() && std::strchr(",}] \t\r\n", next()) == nullptr)
                ++m_at;
            return true;
        }
        std::string open;
        while (!atEnd()) {
            const char c = next();
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                open += c;
            } else if (c == '}' || c == ']') {
                if (open.empty() || open.back() != (c == '}' ? '{' : '['))
                    return false;
                open.pop_back();
                if (open.empty())
                    return true;
            }
        }
        return false;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// The key's text, its escapes decoded.
std::optional<std::string> keyOf(std::string_view quoted)
{
    if (quoted.find('\\') == std::string_view::npos)
        return std::string(quoted.substr(1, quoted.size() - 2));
    const nlohmann::json key = nlohmann::json::parse(quoted, nullptr, false);
    if (!key.is_string())
        return std::nullopt;
    return key.get<std::string>();
}

} // namespace

std::optional<std::map<std::string, std::string_view>> topLevelMembers(std::string_view text)
{
    Scanner scanner(text);
    std::map<std::string, std::string_view> members;
    if (!scanner.take('{'))
        return std::nullopt;
    if (scanner.take('}')) {
        scanner.skipBlanks();
        return scanner.atEnd() ? std::optional(members) : std::nullopt;
    }
    do {
        scanner.skipBlanks();
        const std::size_t keyStart = scanner.at();
        if (scanner.atEnd() || scanner.next() != '"' || !scanner.skipString())
            return std::nullopt;
        const std::optional<std::string> key = keyOf(text.substr(keyStart, scanner.at() - keyStart));
        if (!key || !scanner.take(':'))
            return std::nullopt;
        scanner.skipBlanks();
        const std::size_t valueStart = scanner.at();
        if (!scanner.skipValue() || !members.emplace(*key, text.substr(valueStart, scanner.at() - valueStart)).second)
            return std::nullopt;
    } while (scanner.take(','));
    if (!scanner.take('}'))
        return std::nullopt;
    scanner.skipBlanks();
    return scanner.atEnd() ? std::optional(members) : std::nullopt;
}

} // namespace Simulator
