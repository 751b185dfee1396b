#include "cli/help/HelpOutput.h"

#include "cli/help/HelpTopicList.h"
#include "cli/output/TextWrap.h"

namespace {

constexpr const char HEADING[] = "The following documentation pertains to your search:\n";
constexpr const char SINGLE_BLANK[] = " ";
constexpr const char BODY_INDENT[] = "   ";
constexpr const char TARGET_PLACEHOLDER[] = "<target> ";
constexpr const char TARGET_SENTENCE[] = " The target ";
constexpr const char TARGET_COMMAND[] = "target";
constexpr const char EXAMPLES_HEADING[] = "Examples:\n";
// Syntaxes that are whole command lines of their own, shown without the target placeholder.
constexpr const char* const PLAIN_SYNTAXES[] = {"stovane -page", "version"};

bool isPlainSyntax(const std::string& syntax)
{
    for (const char* plain : PLAIN_SYNTAXES) {
        if (syntax == plain) {
            return true;
        }
    }
    return false;
}

std::string heading(const std::string& generalText)
{
    return generalText.empty() ? HEADING : Output::wrapTextByLine(generalText, "", MESSAGE_WIDTH);
}

// The syntax after its prefix, laid out; a topic of the shell's "target" commands shows its
// syntax as stored.
std::string syntaxLine(const HelpTopic& topic)
{
    if (topic.command == TARGET_COMMAND) {
        return topic.syntax;
    }
    const std::string prefix =
        (isPlainSyntax(topic.syntax) ? std::string(SINGLE_BLANK) : std::string(TARGET_PLACEHOLDER)) + topic.command +
        SINGLE_BLANK;
    return Output::wrapTextByLine(topic.syntax, prefix, MESSAGE_WIDTH);
}

std::string body(const HelpTopic& topic)
{
    std::string text = topic.description;
    if (!topic.target.empty()) {
        text += TARGET_SENTENCE + topic.target;
    }
    return Output::wrapTextByLine(text + '\n', BODY_INDENT, MESSAGE_WIDTH);
}

} // namespace

std::string searchHelpTopics(const HelpTopicList& list)
{
    std::string report = heading(list.generalText());
    // A general text of one blank stands for no heading at all, not even the empty line.
    bool lineBreakBefore = list.generalText() != SINGLE_BLANK;
    for (const HelpTopic& topic : list.topics()) {
        if (lineBreakBefore) {
            report += '\n';
        }
        lineBreakBefore = true;
        const std::string syntax = syntaxLine(topic);
        if (!syntax.empty()) {
            report += syntax + '\n';
        }
        report += body(topic);
    }
    return report;
}

std::string formatHelpExamples(const HelpTopicList& list)
{
    std::string block = EXAMPLES_HEADING;
    for (const HelpTopic& topic : list.topics()) {
        block += Output::wrapTextByLine(topic.examples, BODY_INDENT, MESSAGE_WIDTH) + '\n';
    }
    return block;
}
