/*
 * Replaces and splits text by searching for literal substrings. The Common::string replacement
 * copies to std::string, runs the in-place one and converts back.
 */
#include "common/TextReplacement.h"

namespace Common {

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty pattern matches at each position, so the loop below would never end.
    if (from.empty()) {
        return;
    }
    for (std::size_t position = text.find(from); position != std::string::npos;
         position = text.find(from, position + to.size())) {
        text.replace(position, from.size(), to);
    }
}

void replaceAll(Common::string& text, const Common::string& from, const Common::string& to)
{
    std::string replaced(text.view());
    replaceAll(replaced, from.view(), to.view());
    text = Common::string(std::string_view(replaced));
}

Common::list<Common::string> splitString(const Common::string& text, const Common::string& separator)
{
    Common::list<Common::string> pieces;
    const std::string_view whole = text.view();
    const std::string_view cut = separator.view();
    std::size_t start = 0;
    // For "a,b," cut at "," the loop adds "a" and "b" and leaves start at 4, the text's size, so
    // the last piece is empty.
    for (std::size_t found = cut.empty() ? std::string_view::npos : whole.find(cut); found != std::string_view::npos;
         found = whole.find(cut, start)) {
        pieces.push_back(Common::string(whole.substr(start, found - start)));
        start = found + cut.size();
    }
    pieces.push_back(Common::string(whole.substr(start)));
    return pieces;
}

} // namespace Common
