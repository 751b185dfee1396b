#pragma once

#include <list>
#include <set>
#include <string>

#include "cli/help/HelpTopic.h"

// The help topics of one help request: the whole catalogue in its fixed order, less every
// topic whose words do not cover the words of the search text.
class HelpTopicList {
public:
    using WordSet = std::set<std::string>;

    // Builds the catalogue and filters it by the search text. The general text is kept for the
    // search report, which puts it in place of its usual heading when it is not empty.
    HelpTopicList(const std::string& searchText, const std::string& generalText);

    // The words of a text: split at blanks (only the last blank of a run ends a word, so a run
    // at the start yields the empty word), a double-quoted stretch taken whole, every
    // lower-case "s" outside quotes dropped, each word lower-cased.
    static WordSet splitHelpKeywords(const std::string& text);

    const std::list<HelpTopic>& topics() const { return m_topics; }
    const std::string& searchText() const { return m_searchText; }
    // True when at least one topic is kept.
    bool matched() const { return m_matched; }
    const std::string& generalText() const { return m_generalText; }

private:
    void keepTopicsCoveringTheSearch();

    std::list<HelpTopic> m_topics;
    std::string m_searchText;
    bool m_matched = false;
    std::string m_generalText;
};
