#include "cli/help/HelpTopicList.h"

#include <algorithm>

#include "cli/help/HelpTopicCatalogue.h"

namespace {

constexpr char QUOTE = '"';
constexpr char BLANK = ' ';
constexpr char DROPPED_LETTER = 's';

std::string lowerCased(std::string word)
{
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return word;
}

// The words a topic is found under: its keyword line and its command.
HelpTopicList::WordSet wordsOf(const HelpTopic& topic)
{
    return HelpTopicList::splitHelpKeywords(topic.keywords + BLANK + topic.command);
}

bool covers(const HelpTopicList::WordSet& topicWords, const HelpTopicList::WordSet& searchWords)
{
    return std::includes(topicWords.begin(), topicWords.end(), searchWords.begin(), searchWords.end());
}

} // namespace

HelpTopicList::HelpTopicList(const std::string& searchText, const std::string& generalText)
    : m_searchText(searchText), m_generalText(generalText)
{
    appendHelpTopicCatalogue(m_topics);
    keepTopicsCoveringTheSearch();
}

HelpTopicList::WordSet HelpTopicList::splitHelpKeywords(const std::string& text)
{
    WordSet words;
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == QUOTE) {
            const std::size_t close = text.find(QUOTE, i + 1);
            const std::size_t end = close == std::string::npos ? text.size() : close;
            word.append(text, i + 1, end - i - 1);
            i = end;
        } else if (c == BLANK) {
            if (i + 1 < text.size() && text[i + 1] == BLANK) {
                continue;
            }
            words.insert(lowerCased(word));
            word.clear();
        } else if (c != DROPPED_LETTER) {
            word += c;
        }
    }
    if (!word.empty()) {
        words.insert(lowerCased(word));
    }
    return words;
}

void HelpTopicList::keepTopicsCoveringTheSearch()
{
    const WordSet searchWords = splitHelpKeywords(m_searchText);
    m_topics.remove_if([&](const HelpTopic& topic) { return !covers(wordsOf(topic), searchWords); });
    m_matched = !m_topics.empty();
}
