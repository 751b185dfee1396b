/*
 * Puts the new text of changed controllers into a machine file's JSON text and copies the rest
 * byte for byte. splicedMachineText first asks onlyControllersDiffer, then has ControllerSpans
 * scan the text for the byte range of each controller, and last joins the kept stretches with
 * fresh text from writeController. Ranges, old controllers and new controllers are matched by
 * index, so their three counts have to agree before anything is joined.
 */
#include "simulator/machine/MachineFileSplice.h"

#include <string_view>
#include <utility>
#include <vector>

#include "simulator/machine/MachineFileWriter.h"

namespace Simulator {

namespace {

// The quotes belong to the key because find() compares raw bytes, from the opening quote to the
// closing one. A key spelt with escapes does not match, and find() then returns nothing.
constexpr std::string_view controllersKey = "\"controllers\"";

// Walks the JSON text of a machine file that has been read already, so it is valid JSON: it
// finds where each element of the root's list of controllers lies.
class ControllerSpans {
public:
    explicit ControllerSpans(const std::string& text) : m_text(text) {}

    // The [begin, end) byte ranges of the controllers, or nothing.
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> find()
    {
        blanks();
        if (!take('{'))
            return std::nullopt;
        while (blanks(), m_at < m_text.size() && m_text[m_at] != '}') {
            const std::size_t key = m_at;
            // The key is passed over as a string, so m_at - key is its length with both quotes.
            skipString();
            const bool controllers = std::string_view(m_text).substr(key, m_at - key) == controllersKey;
            blanks();
            if (!take(':'))
                return std::nullopt;
            blanks();
            if (controllers)
                return elements();
            // Skipping the whole value keeps the search at the root: a "controllers" key nested in
            // another member is passed over unseen.
            skipValue();
            blanks();
            // The result is ignored because the last member has no comma after it.
            take(',');
        }
        return std::nullopt;
    }

private:
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> elements()
    {
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        if (!take('['))
            return std::nullopt;
        while (blanks(), m_at < m_text.size() && m_text[m_at] != ']') {
            // The blanks are already behind, so the range starts at the element's first byte and,
            // after skipValue, ends just past its last, without the comma.
            const std::size_t begin = m_at;
            skipValue();
            spans.emplace_back(begin, m_at);
            blanks();
            take(',');
        }
        return spans;
    }

    bool take(char wanted)
    {
        if (m_at >= m_text.size() || m_text[m_at] != wanted)
            return false;
        ++m_at;
        return true;
    }

    void blanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' ||
                                        m_text[m_at] == '\t'))
            ++m_at;
    }

    void skipString()
    {
        for (++m_at; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\')
                ++m_at;
        }
        ++m_at;
    }

    void skipValue()
    {
        if (m_at >= m_text.size())
            return;
        if (m_text[m_at] == '"') {
            skipString();
            return;
        }
        if (m_text[m_at] != '{' && m_text[m_at] != '[') {
            // A number, true, false or null has no closing mark of its own, so it ends before the
            // next comma, bracket or blank.
            while (m_at < m_text.size() && std::string_view(",]} \n\r\t").find(m_text[m_at]) == std::string_view::npos)
                ++m_at;
            return;
        }
        // One depth serves both kinds of bracket, since valid JSON nests them properly. For
        // {"a":[1]} it goes 1, 2, 1, 0 and stops just past the last brace.
        unsigned depth = 0;
        do {
            const char c = m_text[m_at];
            // Strings are skipped whole so that a bracket inside one, as in {"a":"}"}, does not
            // change the depth.
            if (c == '"') {
                skipString();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++m_at;
        } while (depth != 0 && m_at < m_text.size());
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// The blanks that open the line the element starts on, when nothing else stands before it.
std::string_view indentBefore(const std::string& text, std::size_t begin)
{
    // The search starts before the element, and the test for 0 keeps begin - 1 from wrapping
    // round. With "[\n    {" and begin 6 the newline is at 1, the line starts at 2 and the lead is
    // four spaces.
    const std::size_t line = text.rfind('\n', begin == 0 ? 0 : begin - 1);
    const std::size_t start = line == std::string::npos ? 0 : line + 1;
    const std::string_view lead = std::string_view(text).substr(start, begin - start);
    return lead.find_first_not_of(" \t") == std::string_view::npos ? lead : std::string_view();
}

// Adds the indent after each newline but not before the first line, whose indent is still in the
// kept text. Newlines inside JSON strings are escaped, so no value is altered.
std::string indented(const std::string& text, std::string_view indent)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        result += c;
        if (c == '\n')
            result += indent;
    }
    return result;
}

} // namespace

bool onlyControllersDiffer(const Machine& before, const Machine& after)
{
    // Equal counts let the caller pair controllers by index. Their contents are not compared here,
    // so two equal machines also pass.
    return before.controllers.size() == after.controllers.size() && before.user == after.user &&
           before.system == after.system && before.removableMedia == after.removableMedia &&
           before.bootDevices == after.bootDevices && before.systemVariables == after.systemVariables &&
           before.faults == after.faults && before.hostAdapters == after.hostAdapters &&
           before.csmiAdapters == after.csmiAdapters && before.fibreLibraries == after.fibreLibraries &&
           before.managementBoard == after.managementBoard;
}

std::optional<std::string> splicedMachineText(const std::string& text, const Machine& before, const Machine& after)
{
    if (!onlyControllersDiffer(before, after))
        return std::nullopt;
    const auto spans = ControllerSpans(text).find();
    // Also guards the indexing below, should the text hold another number of controllers than the
    // machines.
    if (!spans || spans->size() != after.controllers.size())
        return std::nullopt;
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    // End of the last replaced range, counted in the old text, so a longer or shorter replacement
    // shifts nothing. With ranges [10,20) and [22,30) and only the second changed, bytes 0 to 21
    // are copied, then the new text, then everything from 30.
    std::size_t kept = 0;
    for (std::size_t c = 0; c < spans->size(); ++c) {
        if (after.controllers[c] == before.controllers[c])
            continue;
        const auto [begin, end] = (*spans)[c];
        result.append(text, kept, begin - kept);
        result += indented(writeController(after.controllers[c]), indentBefore(text, begin));
        kept = end;
    }
    result.append(text, kept, std::string::npos);
    return result;
}

} // namespace Simulator
