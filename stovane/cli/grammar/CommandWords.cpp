/*
 * Splits a line into words at blanks outside double quotes, then cuts each word after its first
 * "=" and joins the words again.
 */
#include "cli/grammar/CommandWords.h"

#include <vector>

namespace Grammar {

namespace {

// The words of the line at blanks outside double quotes, quotes kept.
std::vector<std::string> quotedWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char character : line) {
        if (character == '"') {
            quoted = !quoted;
        }
        if (character == ' ' && !quoted) {
            // Skips the empty words that leading or repeated blanks would give.
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
            continue;
        }
        word += character;
    }
    // Adds the last word, which no blank ends; after an unclosed quote it holds the rest of the
    // line.
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

} // namespace

std::string withoutParameterValues(const std::string& line)
{
    std::string text;
    for (const std::string& word : quotedWords(line)) {
        const std::string::size_type equals = word.find('=');
        // show name="a b" x becomes show name= x.
        text += (text.empty() ? "" : " ") + (equals == std::string::npos ? word : word.substr(0, equals + 1));
    }
    return text;
}

} // namespace Grammar
