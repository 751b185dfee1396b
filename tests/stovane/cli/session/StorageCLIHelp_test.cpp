#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "cli/grammar/SyntaxText.h"
#include "cli/output/CLIPrinter.h"
#include "tests/stovane/cli/ShellSessionSupport.h"

namespace {

// The error reporter wraps the messages; these parts tell them apart.
constexpr const char ONE_WORD_MISS[] = "Please check spelling or";
constexpr const char SEVERAL_WORDS_MISS[] = "commonality sets and it appears there is no commonality between";

// The last index the handler built, and whether the next one finds anything.
struct IndexScript {
    std::string search;
    std::string description;
    int builds = 0;
    bool matches = true;
};
IndexScript indexScript;

class FakeTopics : public ShellServices::HelpTopics {
public:
    bool anyMatched() const override { return indexScript.matches; }
    std::string searchResult() const override { return "<result>"; }
    std::string examples() const override { return "<examples>"; }
};

std::unique_ptr<ShellServices::HelpTopics> buildFakeTopics(const std::string& search, const std::string& description)
{
    indexScript.search = search;
    indexScript.description = description;
    ++indexScript.builds;
    return std::make_unique<FakeTopics>();
}

std::string syntaxText()
{
    std::ostringstream text;
    printCLISyntax(text);
    return text.str();
}

class HelpTest : public ShellTest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShellServices::services().buildHelpTopics = buildFakeTopics;
        indexScript = IndexScript{};
    }

    void TearDown() override
    {
        CLIPrinter::setPaging(false);
        CLIPrinter::m_pSS.str("");
        ShellFixture::TearDown();
    }

    std::string run(const std::string& command)
    {
        StorageCLI session(&std::cout, false);
        session.execute(command);
        return takeOutput();
    }
};

TEST_F(HelpTest, SyntaxTextRunsSeventyLinesFromEmptyLineToEmptyLine)
{
    const std::string text = syntaxText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 70);
    EXPECT_EQ(text.rfind("\nCLI Syntax\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), ".\n\n");
}

TEST_F(HelpTest, AnswersWithTheSyntaxTextWithoutSearchWords)
{
    for (const char* command : {"help", "helpme", "smarthelp", "help "}) {
        EXPECT_EQ(run(command), syntaxText()) << command;
        EXPECT_EQ(indexScript.builds, 0) << command;
    }
}

struct TopicCase {
    const char* command;
    const char* search;
    const char* description;
};

// A topic word alone searches its fixed text and opens the answer with its description.
TEST_F(HelpTest, TopicWordsSearchTheirFixedText)
{
    const TopicCase cases[] = {
        {"help show", " show display print ",
         "The show command outputs information about a device or a list of devices.\n"},
        {"help modify", "modify ",
         "The modify command changes the existing configuration. Where allowed, the '?' keyword queries the "
         "current capabilities. Only one query can be issued at a time.\n"},
        {"help delete",
         " controller controllers \"array controller\" ctrl  logical drive logicaldrive logicaldrives ld volume "
         "disk ldcache kill delete remove array take off disconnect clear configuration ",
         " "},
        {"help diag", " controller controllers \"array controller\" ctrl  diag ", " "},
        {"help target", "set implicit target ", " "},
        {"help add", "add", " "},
    };
    for (const TopicCase& item : cases) {
        EXPECT_EQ(run(item.command), "\n<result>\n<examples>\n") << item.command;
        EXPECT_EQ(indexScript.search, item.search) << item.command;
        EXPECT_EQ(indexScript.description, item.description) << item.command;
    }
}

// Any other words are searched as typed, through the printer.
TEST_F(HelpTest, OtherWordsAreSearchedAsTyped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"help ssp", "ssp"},
        {"help ssp modify", "ssp modify"},
        {"help show detail", "show detail"},
        {"help \"array controller\"", "\"array controller\""},
        {"smarthelp ssp", "ssp"},
    };
    for (const auto& [command, search] : cases) {
        EXPECT_EQ(run(command), "\n<result>\n<examples>\n") << command;
        EXPECT_EQ(indexScript.search, search) << command;
        EXPECT_EQ(indexScript.description, "") << command;
    }
}

TEST_F(HelpTest, ASearchWithoutMatchReportsByWordCount)
{
    indexScript.matches = false;
    const std::pair<const char*, const char*> cases[] = {
        {"help foo", ONE_WORD_MISS},
        {"help foo bar", SEVERAL_WORDS_MISS},
    };
    for (const auto& [command, message] : cases) {
        CError::m_nErrorCode = 0;
        const std::string output = run(command);
        EXPECT_EQ(output.rfind("\n\nError: ", 0), 0u) << command << output;
        EXPECT_NE(output.find(message), std::string::npos) << command << output;
        EXPECT_EQ(CError::getErrorCode(), 1) << command;
    }
}

// Without the help-topic index a search, topic words included, fails naming the missing
// service; the syntax text needs no index.
TEST_F(HelpTest, WithoutTheIndexASearchFailsWithAnInternalError)
{
    ShellServices::services().buildHelpTopics = nullptr;
    for (const char* command : {"help show", "help raid 5"}) {
        CError::m_nErrorCode = 0;
        EXPECT_EQ(run(command), "\nError: Internal error: \"buildHelpTopics\" is not installed.\n\n") << command;
        EXPECT_EQ(CError::getErrorCode(), 1) << command;
    }
    CError::m_nErrorCode = 0;
    EXPECT_EQ(run("help"), syntaxText());
    EXPECT_EQ(CError::getErrorCode(), 0);
}

// The syntax text and a topic word's answer are never paged; a search is.
TEST_F(HelpTest, OnlySearchesGoThroughThePager)
{
    CLIPrinter::setPaging(true);
    EXPECT_EQ(run("help"), syntaxText());
    EXPECT_EQ(run("help show"), "\n<result>\n<examples>\n");
    EXPECT_EQ(CLIPrinter::m_pSS.str(), "");
    EXPECT_EQ(run("help ssp"), "");
    EXPECT_EQ(CLIPrinter::m_pSS.str(), "\n<result>\n<examples>\n");
}

} // namespace
