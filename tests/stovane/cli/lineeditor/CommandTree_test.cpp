/*
 * Checks the command tree: how nodes are added and ordered, how a word is looked up, completed and
 * explained, and how an accepted line reaches its handler. Some tests use the BuiltTree fixture
 * with the full vocabulary, while AliasTree and the plain tests add a few nodes by hand. Calls
 * that end the process or need a terminal run in a child behind a PtySession; the others run in
 * the test process, some with stdout captured.
 */
#include "support/PtySession.h"

#include "cli/lineeditor/CmdLineProcessor.h"
#include "cli/lineeditor/CommandTreeTable.h"

#include <gtest/gtest.h>

namespace {

// The count includes the node itself, so a caller who wants only the descendants subtracts 1.
// Children shared through an alias would be counted again under each parent that links to them.
std::size_t countNodes(const CmdTreeNode& node)
{
    std::size_t count = 1;
    for (const CmdTreeNode* child = node.m_firstChild; child != nullptr; child = child->m_nextSibling) {
        count += countNodes(*child);
    }
    return count;
}

std::vector<std::string> childNames(const CmdTreeNode& node)
{
    std::vector<std::string> names;
    for (const CmdTreeNode* child = node.m_firstChild; child != nullptr; child = child->m_nextSibling) {
        names.push_back(child->m_name);
    }
    return names;
}

class BuiltTree : public ::testing::Test {
protected:
    BuiltTree()
    {
        buildCommandTree(editor);
        editor.Set_Beep(false);
    }

    CmdLineProcessor editor;
};

TEST_F(BuiltTree, HoldsTheWholeVocabularyInByteOrder)
{
    EXPECT_EQ(childNames(*editor.root()).size(), 34u);
    EXPECT_EQ(countNodes(*editor.root()) - 1, 292u);
    for (const CmdTreeNode* top = editor.root()->m_firstChild; top != nullptr; top = top->m_nextSibling) {
        const std::vector<std::string> names = childNames(*top);
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << top->m_name;
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << top->m_name;
    }
    EXPECT_EQ(childNames(*editor.Find_Top_Level_Node("diag")), (std::vector<std::string>{"file", "rip", "xml"}));
    EXPECT_EQ(editor.Find_Top_Level_Node("slot")->m_isKeyword, 0);
    EXPECT_EQ(editor.Find_Top_Level_Node("slot")->m_firstChild->m_isKeyword, 1);
}

TEST(CommandTree, ChildrenAreOrderedAsUnsignedBytes)
{
    CmdLineProcessor editor;
    // The names go in unsorted. Byte 0xe9 is 233 unsigned and sorts after c (99); compared as a
    // signed char it would be -23 and come first.
    for (const char* name : {"b", "\xe9t", "a", "ab", "c"}) {
        editor.Add_Node(nullptr, name, true);
    }
    EXPECT_EQ(childNames(*editor.root()), (std::vector<std::string>{"a", "ab", "b", "c", "\xe9t"}));
}

TEST(CommandTree, ADuplicateNameStopsTheProgram)
{
    // The duplicate ends the process with status 1, so it has to happen in a child. The second
    // slot has a different keyword flag, yet the name alone makes it a duplicate.
    PtySession session([] {
        CmdLineProcessor editor;
        CmdTreeNode* ctrl = editor.Add_Node(nullptr, "ctrl", true);
        editor.Add_Node(ctrl, "slot", false);
        editor.Add_Node(ctrl, "all", true);
        editor.Add_Node(ctrl, "slot", true);
    });
    EXPECT_EQ(session.readUntil("built.\n"),
              "\nDebug - Error slot is not unique subcommand of ctrl.\nCommand tree could not be built.\n");
    EXPECT_EQ(session.exitStatus(), 1);
}

struct ContextCase {
    std::int32_t index;
    CLI_HELPERS::WordList words;
    const char* context;
};

TEST_F(BuiltTree, TheContextIsTheNearestTopLevelWord)
{
    // The result is the nearest top-level word at or before the index. In {"ctrl", "sl"} from
    // index 1, sl is not one, so ctrl is taken; slot=1 counts as slot. Index -1 or no match gives
    // the root, whose name is the long text.
    const ContextCase cases[] = {
        {-1, {"ctrl"}, "Top Level of Command Tree"},
        {0, {"ctrl"}, "ctrl"},
        {1, {"ctrl", "sl"}, "ctrl"},
        {2, {"ctrl", "slot=1", "ld"}, "ld"},
        {1, {"ctrl", "slot=1"}, "slot"},
        {1, {"bogus", "words"}, "Top Level of Command Tree"},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(editor.Find_Context_Node(c.index, c.words)->m_name, c.context);
    }
}

TEST(CommandTree, CompareNoCaseComparesLowercasedBytes)
{
    EXPECT_EQ(CmdLineProcessor::Compare_No_Case("CTRL", "ctrl"), 0);
    EXPECT_LT(CmdLineProcessor::Compare_No_Case("Array", "b"), 0);
    EXPECT_GT(CmdLineProcessor::Compare_No_Case("show", "SH"), 0);
}

struct CompletionCase {
    const char* line;
    std::int32_t cursor; // -1: no cursor
    const char* completed;
    // 0 means no match, 1 a single match, and a larger number is the count of candidates.
    std::int32_t result;
    std::int32_t cursorAfter;
};

TEST_F(BuiltTree, CompletesTheWordBeforeTheCursor)
{
    // A single match is written out in full; several only extend the word to what they share, so
    // rai becomes raid for 2 candidates. For "ctrl sl all" with the cursor at 7, the text before
    // it grows to "ctrl slot=", " all" follows, and the cursor moves to 10.
    const CompletionCase cases[] = {
        {"", -1, "", 0, -1},
        {"sh", -1, "show ", 1, -1},
        {"SH", -1, "show ", 1, -1},
        {" sh", -1, " show ", 1, -1},
        {"ctrl sl", -1, "ctrl slot=", 1, -1},
        {"CTRL   sl", -1, "CTRL slot=", 1, -1},
        {"c", -1, "c", 5, -1},
        {"ctrl", -1, "ctrl", 0, -1},
        {"ctrl ", -1, "ctrl ", 0, -1},
        {"ctrl all sh", -1, "ctrl all show ", 1, -1},
        {"modify rai", -1, "modify raid", 2, -1},
        {"modify adap", -1, "modify adapterid ", 1, -1},
        {"modify rebuild", -1, "modify rebuildpriority=", 1, -1},
        {"exit", -1, "exit", 0, -1},
        {"ctrl chassisname=\"My Box\" sh", -1, "ctrl chassisname=\"My Box\" show ", 1, -1},
        {"ctrl sl all", 7, "ctrl slot= all", 1, 10},
        {"ctrl slxx all", 7, "ctrl slot= all", 1, 10},
        {"ctrl slxx", 7, "ctrl slot=xx", 1, 10},
        {"ctrl sl", 7, "ctrl slot=", 1, 10},
        // More candidates than a fixed list would hold.
        {"help \"\" ", -1, "help \"\"", 74, -1},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        std::int32_t cursor = c.cursor;
        EXPECT_EQ(editor.Complete_Line(line, c.cursor < 0 ? nullptr : &cursor), c.result);
        EXPECT_EQ(line, c.completed);
        if (c.cursor >= 0) {
            EXPECT_EQ(cursor, c.cursorAfter);
        }
    }
}

TEST_F(BuiltTree, OptionsListTheChoicesOfTheLastWord)
{
    std::string line = "ctrl s";
    testing::internal::CaptureStdout();
    // True means the choices were listed. With a single match, as in the second half, the line is
    // completed instead, nothing is printed and the result is false.
    EXPECT_TRUE(editor.Display_Options(line, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[ serialnumber | slot ]\n");

    line = "ctrl sl";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(editor.Display_Options(line, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(line, "ctrl slot=");
}

struct HelpCase {
    const char* line;
    const char* printed;
    bool listed;
};

TEST_F(BuiltTree, HelpShowsTheTextOfTheWordReached)
{
    const std::string rootHelp = "\n" + editor.root()->m_help + "\n";
    // ctrl without a blank, bogus and the empty line give completion no match and get the root's
    // help; ctr has one match, ctrl, which carries no help text.
    const HelpCase cases[] = {
        {"ctr", "\n(No help available)\n", false},
        {"ctrl", rootHelp.c_str(), false},
        {"bogus", rootHelp.c_str(), false},
        {"", rootHelp.c_str(), false},
        {"enc s", "\n[ serialnumber | show | sn ]\n", true},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        testing::internal::CaptureStdout();
        EXPECT_EQ(editor.Display_Help(line), c.listed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

class AliasTree : public ::testing::Test {
protected:
    AliasTree()
    {
        editor.Set_Beep(false);
        logicalDrive = editor.Add_Node(nullptr, "logicaldrive", true);
        editor.Add_Node(logicalDrive, "modify", true);
        editor.Add_Node(logicalDrive, "show", true);
        alias = editor.Add_Node(nullptr, "lda", true, logicalDrive);
        editor.Add_Node(nullptr, "GUI", true);
        // Aliases are linked last, when the target already has its children.
        editor.Resolve_Aliases(editor.root());
    }

    CmdLineProcessor editor;
    CmdTreeNode* logicalDrive = nullptr;
    CmdTreeNode* alias = nullptr;
};

TEST_F(AliasTree, AnAliasSharesTheChildrenOfItsTarget)
{
    // The pointers are equal: the alias uses the target's own child list, not a copy.
    EXPECT_EQ(alias->m_firstChild, logicalDrive->m_firstChild);
    std::string line = "lda sh";
    EXPECT_EQ(editor.Complete_Line(line, nullptr), 1);
    EXPECT_EQ(line, "lda show ");
}

TEST_F(AliasTree, AnAliasAndAHiddenNodeNeverMakeACompletionAmbiguous)
{
    // Both logicaldrive and lda start with l, yet only the target counts; GUI is not offered even
    // for its own first letter.
    std::string line = "l";
    EXPECT_EQ(editor.Complete_Line(line, nullptr), 1);
    line = "G";
    EXPECT_EQ(editor.Complete_Line(line, nullptr), 0);
}

// The child reads lines with Process_Line and reports the handler's status.
void runProcessLine()
{
    CmdLineProcessor editor;
    CmdTreeNode* show = editor.Add_Node(nullptr, "show", true, nullptr, nullptr, [] {
        std::printf("ran show");
        return 0;
    });
    editor.Add_Node(show, "config", true, nullptr, "usage:config");
    editor.Add_Node(nullptr, "ctrl", true, nullptr, "......Controller commands: more");
    // Only "All controllers" appears in the list of arguments: the leading dots and the text from
    // the colon on are left out.
    editor.Add_Node(editor.Find_Top_Level_Node("ctrl"), "all", true, nullptr, "......All controllers:x");
    editor.Add_Node(editor.Find_Top_Level_Node("ctrl"), "slot", false);
    for (int i = 0; i < 3; ++i) {
        CmdLineProcessor::Set_Raw_Terminal();
        editor.Process_Line();
        CmdLineProcessor::Restore_Terminal();
        std::printf("|\n");
        std::fflush(stdout);
    }
}

TEST(CommandTree, ProcessLineRunsTheHandlerOfTheWordReached)
{
    PtySession session(runProcessLine);
    session.readUntil(Prompt);
    session.send("SHOW\r");
    EXPECT_EQ(session.readUntil("|\n"), "SHOW\nran show\n|\n");
    session.readUntil(Prompt);
    session.send("ctrl\r");
    // ctrl has no handler, so its children are listed in order; slot was added without help and
    // leaves its entry blank.
    EXPECT_EQ(session.readUntil("|\n"), "ctrl\n\nInvalid Arguments\n\t%All controllers\n\t%\n|\n");
    session.readUntil(Prompt);
    session.send("bogus\r");
    EXPECT_EQ(session.readUntil("|\n"), "bogus\n\nInvalid Command\n|\n");
}

} // namespace
