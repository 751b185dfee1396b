#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The boards read their scripts as markup that arrives in pieces: tags are taken one by one
// from the front of what has arrived, and a tag cut by the end of a piece waits for the next.
namespace Simulator::Boards {

struct MarkupTag {
    enum class Kind { start, end, empty, text } kind = Kind::start;
    std::string name;                                             // upper case as written
    std::vector<std::pair<std::string, std::string>> attributes; // names in upper case
    std::string text;                                             // a text run between tags

    const std::string* attribute(const std::string& which) const;
};

class MarkupReader {
public:
    void append(const std::string& text) { m_pending += text; }
    // The next whole tag or text run; none until more arrives. Comments, declarations and
    // processing instructions are passed over.
    std::optional<MarkupTag> next();
    // A tag that cannot be read: the reason, once; empty otherwise.
    const std::string& problem() const { return m_problem; }
    void clear();

private:
    std::string m_pending;
    std::string m_problem;
};

} // namespace Simulator::Boards
