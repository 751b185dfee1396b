#include "simulator/devices/boards/ScriptMarkup.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace Simulator::Boards {

namespace {

bool nameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == ':' || c == '.';
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The end of the tag that starts at `from`, outside quoted values; npos while it is cut.
std::size_t tagEnd(const std::string& text, std::size_t from)
{
    char quote = 0;
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        if (quote != 0) {
            if (text[i] == quote)
                quote = 0;
        } else if (text[i] == '"' || text[i] == '\'') {
            quote = text[i];
        } else if (text[i] == '>') {
            return i;
        }
    }
    return std::string::npos;
}

std::string utf8(std::uint32_t code)
{
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    if (code < 0x800)
        return {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    if (code < 0x10000)
        return {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    return {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// A value with its entity and character references replaced by what they stand for; a
// reference the board does not know stays as it is written.
std::string decoded(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = text[at] == '&' ? text.find(';', at) : std::string::npos;
        if (end == std::string::npos || end - at > 10) {
            plain += text[at];
            continue;
        }
        const std::string name = text.substr(at + 1, end - at - 1);
        bool known = false;
        for (const auto& [entity, character] : entities) {
            if (name == entity) {
                plain += character;
                known = true;
            }
        }
        if (!known && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            char* stop = nullptr;
            const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
            if (*stop == '\0' && code > 0 && code < 0x110000) {
                plain += utf8(static_cast<std::uint32_t>(code));
                known = true;
            }
        }
        if (!known) {
            plain += text[at];
            continue;
        }
        at = end;
    }
    return plain;
}

void skipBlanks(const std::string& text, std::size_t& at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
}

bool parseTag(const std::string& body, MarkupTag& tag)
{
    std::size_t at = 0;
    if (!body.empty() && body[0] == '/') {
        tag.kind = MarkupTag::Kind::end;
        at = 1;
    }
    std::string inner = body;
    if (tag.kind != MarkupTag::Kind::end && !inner.empty() && inner.back() == '/') {
        tag.kind = MarkupTag::Kind::empty;
        inner.pop_back();
    }
    const std::size_t nameStart = at;
    while (at < inner.size() && nameCharacter(inner[at]))
        ++at;
    if (at == nameStart)
        return false;
    tag.name = upper(inner.substr(nameStart, at - nameStart));
    for (;;) {
        skipBlanks(inner, at);
        if (at >= inner.size())
            return true;
        if (tag.kind == MarkupTag::Kind::end)
            return false;
        const std::size_t attributeStart = at;
        while (at < inner.size() && nameCharacter(inner[at]))
            ++at;
        if (at == attributeStart)
            return false;
        const std::string name = upper(inner.substr(attributeStart, at - attributeStart));
        skipBlanks(inner, at);
        if (at >= inner.size() || inner[at] != '=')
            return false;
        ++at;
        skipBlanks(inner, at);
        if (at >= inner.size() || (inner[at] != '"' && inner[at] != '\''))
            return false;
        const char quote = inner[at++];
        const std::size_t close = inner.find(quote, at);
        if (close == std::string::npos)
            return false;
        tag.attributes.emplace_back(name, decoded(inner.substr(at, close - at)));
        at = close + 1;
    }
}

} // namespace

const std::string* MarkupTag::attribute(const std::string& which) const
{
    for (const auto& [name, value] : attributes) {
        if (name == which)
            return &value;
    }
    return nullptr;
}

void MarkupReader::clear()
{
    m_pending.clear();
    m_problem.clear();
}

std::optional<MarkupTag> MarkupReader::next()
{
    for (;;) {
        if (m_pending.empty() || !m_problem.empty())
            return std::nullopt;
        if (m_pending[0] != '<') {
            const std::size_t open = m_pending.find('<');
            // A text run is whole once the next tag begins.
            if (open == std::string::npos)
                return std::nullopt;
            MarkupTag text;
            text.kind = MarkupTag::Kind::text;
            text.text = decoded(m_pending.substr(0, open));
            m_pending.erase(0, open);
            if (text.text.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            return text;
        }
        if (m_pending.compare(0, 4, "<!--") == 0 || (m_pending.size() < 4 && std::string("<!--").compare(0, m_pending.size(), m_pending) == 0)) {
            const std::size_t close = m_pending.find("-->", 4);
            if (close == std::string::npos)
                return std::nullopt;
            m_pending.erase(0, close + 3);
            continue;
        }
        const std::size_t end = tagEnd(m_pending, 0);
        if (end == std::string::npos)
            return std::nullopt;
        const std::string body = m_pending.substr(1, end - 1);
        m_pending.erase(0, end + 1);
        if (!body.empty() && (body[0] == '?' || body[0] == '!'))
            continue;
        MarkupTag tag;
        if (!parseTag(body, tag)) {
            m_problem = "the tag <" + body.substr(0, 40) + "> cannot be read";
            return std::nullopt;
        }
        return tag;
    }
}

} // namespace Simulator::Boards
