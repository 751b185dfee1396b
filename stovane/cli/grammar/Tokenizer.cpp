#include "cli/grammar/Tokenizer.h"

namespace CLI_HELPERS {

namespace {

constexpr char QUOTE = '"';

// Appends the quoted stretch that opens at `open` to the word; returns the index of its
// closing quote, or the line's length when it is never closed.
std::size_t appendQuoted(const std::string& line, std::size_t open, bool keepQuotes, std::string& word)
{
    if (keepQuotes) {
        word += QUOTE;
    }
    const std::size_t close = line.find(QUOTE, open + 1);
    if (close == std::string::npos) {
        word.append(line, open + 1, std::string::npos);
        return line.size();
    }
    word.append(line, open + 1, close - open - 1);
    if (keepQuotes) {
        word += QUOTE;
    }
    return close;
}

} // namespace

WordList tokenize(const std::string& line, bool keepQuotes, char separator)
{
    WordList words;
    std::string word;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == QUOTE) {
            i = appendQuoted(line, i, keepQuotes, word);
        } else if (c != separator) {
            word += c;
        } else if (i + 1 >= line.size() || line[i + 1] != separator) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string dumpWords(const WordList& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += "XXX" + word + "XXX\n";
    }
    return text;
}

} // namespace CLI_HELPERS
