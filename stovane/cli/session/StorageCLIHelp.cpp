#include "cli/session/StorageCLI.h"

#include <iostream>

#include "cli/grammar/SyntaxText.h"
#include "cli/output/ErrorReporter.h"

namespace {

// A command word that "help" answers with a fixed search of the help topics.
struct HelpTopicWord {
    const char* word;
    const char* search;
    const char* description;
};

// The description of every topic word but "show" and "modify": a single blank, which the
// index puts at the head of its result in place of its usual heading.
constexpr const char BLANK_DESCRIPTION[] = " ";
constexpr const char SHOW_DESCRIPTION[] =
    "The show command outputs information about a device or a list of devices.\n";
constexpr const char MODIFY_DESCRIPTION[] =
    "The modify command changes the existing configuration. Where allowed, the '?' keyword queries the current "
    "capabilities. Only one query can be issued at a time.\n";

// The double quotes around array controller make it one search word.
constexpr HelpTopicWord TOPIC_WORDS[] = {
    {"create",
     " logical drive logicaldrive logicaldrives ld volume disk ldcache max boot create array size type drives raid "
     "stripsize stripesize sectors arrayaccelerator caching drivetype parity paritygroup numberparitygroup "
     "parityinitializationmethod rapid ",
     BLANK_DESCRIPTION},
    {"show", " show display print ", SHOW_DESCRIPTION},
    {"modify", "modify ", MODIFY_DESCRIPTION},
    {"delete",
     " controller controllers \"array controller\" ctrl  logical drive logicaldrive logicaldrives ld volume disk "
     "ldcache kill delete remove array take off disconnect clear configuration ",
     BLANK_DESCRIPTION},
    {"rescan", " controller controllers \"array controller\" ctrl rescan system refresh ", BLANK_DESCRIPTION},
    {"add", "add", BLANK_DESCRIPTION},
    {"target", "set implicit target ", BLANK_DESCRIPTION},
    {"shorthand", "shorthand short hand abbreviations shortcut abbreviation ", BLANK_DESCRIPTION},
    {"remove", "remove", BLANK_DESCRIPTION},
    {"diag", " controller controllers \"array controller\" ctrl  diag ", BLANK_DESCRIPTION},
};

constexpr const char NO_MATCH_ONE_WORD[] =
    "   No help content matches the search criteria. Please check spelling or try a different keyword.\n";
constexpr const char NO_MATCH_SEVERAL_WORDS[] =
    "   No help content matches the search criteria. Results are based on\n"
    "   commonality sets and it appears there is no commonality between\n"
    "   the specified keywords. Please check spelling, try different\n"
    "   KEYwords, or use fewer keywords in order to broaden your search.\n";

const HelpTopicWord* findTopicWord(const std::string& word)
{
    for (const HelpTopicWord& topic : TOPIC_WORDS) {
        if (word == topic.word) {
            return &topic;
        }
    }
    return nullptr;
}

// The topics that match the search.
std::unique_ptr<ShellServices::HelpTopics> buildHelpTopics(const std::string& search, const std::string& description)
{
    const auto build = ShellServices::services().buildHelpTopics;
    return build != nullptr ? build(search, description) : nullptr;
}

// The help of one command word, written straight to standard output so that it is never
// paged. False, writing nothing, when there is no help-topic index to answer from.
bool answerTopicWord(const HelpTopicWord& topic)
{
    const auto topics = buildHelpTopics(topic.search, topic.description);
    if (!topics) {
        return false;
    }
    std::cout << '\n' << topics->searchResult() << '\n' << topics->examples() << '\n';
    std::cout.flush();
    return true;
}

void searchHelpTopics(const CLIPrinter& printer, const std::string& search, std::size_t wordCount)
{
    const auto topics = buildHelpTopics(search, "");
    printer.printLine("");
    if (topics && topics->anyMatched()) {
        printer.printLine(topics->searchResult());
        printer.printLine(topics->examples());
        return;
    }
    CError::reportError(wordCount > 2 ? NO_MATCH_SEVERAL_WORDS : NO_MATCH_ONE_WORD, "", 1);
}

// The search words of the command: everything after its first blank.
std::string searchText(const std::string& command)
{
    const std::size_t blank = command.find(' ');
    return blank == std::string::npos ? command : command.substr(blank + 1);
}

} // namespace

void StorageCLI::help()
{
    const std::string& command = m_utils->m_commandText;
    const CLI_HELPERS::WordList words = CLI_HELPERS::tokenize(command, false, ' ');
    if (words.size() < 2) {
        printCLISyntax(std::cout);
        return;
    }
    if (ShellServices::services().buildHelpTopics == nullptr) {
        ShellServices::reportMissing("buildHelpTopics");
        return;
    }
    const HelpTopicWord* topic = words.size() == 2 ? findTopicWord(words[1]) : nullptr;
    if (topic != nullptr && answerTopicWord(*topic)) {
        return;
    }
    const std::string search = searchText(command);
    if (search.empty()) {
        printCLISyntax(std::cout);
        return;
    }
    searchHelpTopics(m_printer, search, words.size());
}
