/*
 * Runs an entered line against the command tree and prints help from it. Process_Line reads the
 * words, walks them to the deepest matching node and calls that node's handler, which may be
 * Display_Subcommand_Usage or another method. It returns 0 only once Done is set, and the
 * handler's own result is dropped.
 */
#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/lineeditor/LineEditorSupport.h"

#include <algorithm>

using LineEditor::write;

namespace {

constexpr const char* HIDDEN_NODE_NAME = "GUI";
constexpr const char* TREE_WORD = "TREE";
constexpr std::size_t USAGE_TEXT_START = 6;
constexpr std::size_t USAGE_TEXT_MAX = 199;
constexpr std::size_t NAME_ROW_START = 100;
constexpr std::size_t NAME_ROW_WIDTH = 80;

// The part of a help text that the usage listing shows: from its seventh character up to its
// first ":"; empty for a shorter text.
std::string usageText(const std::string& help)
{
    const std::size_t end = std::min(help.find(':'), help.size());
    // Also keeps the unsigned subtraction below from wrapping. "12345 show: lists" has its ':' at
    // 10 and gives the 4 characters "show"; a ':' at 6 or earlier gives nothing.
    if (end <= USAGE_TEXT_START) {
        return "";
    }
    return help.substr(USAGE_TEXT_START, std::min(end - USAGE_TEXT_START, USAGE_TEXT_MAX));
}

} // namespace

std::int32_t CmdLineProcessor::Process_Line()
{
    Read_Line();
    if (Done) {
        return 0;
    }
    if (m_words.empty() || m_words.front().empty()) {
        write('\n');
        return 1;
    }
    CmdTreeNode* reached = walkWords(m_words, 0);
    if (reached == nullptr) {
        write("\nInvalid Command\n");
        return 1;
    }
    // Must be set before the call, because Display_Subcommand_Usage lists the children of
    // current_command.
    current_command = reached;
    reached->m_handler();
    write('\n');
    return 1;
}

std::int32_t CmdLineProcessor::Display_Subcommand_Usage()
{
    write("\nInvalid Arguments");
    const CmdTreeNode* first = current_command == nullptr ? nullptr : current_command->m_firstChild;
    for (const CmdTreeNode* child = first; child != nullptr; child = child->m_nextSibling) {
        if (child->m_alias == nullptr) {
            write("\n\t%" + usageText(child->m_help));
        }
    }
    LineEditor::flush();
    return 1;
}

std::int32_t CmdLineProcessor::Help_Command()
{
    if (m_words.size() == 2 && m_words[1] == TREE_WORD) {
        write('\n');
        Print_Tree(m_root, 0);
        return 1;
    }
    if (m_words.size() == 1) {
        printTopLevelNames();
        return 0;
    }
    write('\n');
    // Starts at word 1 to skip the help word itself, so "help ld show" gives the help of show
    // under ld.
    write(helpOf(walkWords(m_words, 1)));
    return 0;
}

void CmdLineProcessor::printTopLevelNames() const
{
    // Starts beyond the row width so that the first name opens a new row. "all" then sets the
    // column to 4, and "array" with its two blanks brings it to 11.
    std::size_t column = NAME_ROW_START;
    for (const CmdTreeNode* child = m_root->m_firstChild; child != nullptr; child = child->m_nextSibling) {
        column += child->m_name.size() + 2;
        if (column < NAME_ROW_WIDTH) {
            write(" " + child->m_name + " ");
        } else {
            write("\n" + child->m_name);
            column = child->m_name.size() + 1;
        }
    }
}

void CmdLineProcessor::Print_Tree(CmdTreeNode* node, std::int32_t depth)
{
    bool pending = false;
    for (CmdTreeNode* child = node->m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (child->m_name == HIDDEN_NODE_NAME) {
            continue;
        }
        if (!pending && depth > 0) {
            write(std::string(static_cast<std::size_t>(depth), '\t'));
        }
        const CmdTreeNode* next = child->m_nextSibling;
        // Neighbours with the same help text are run together. While pending is set, the indent is
        // not written again, and only the node that ends the run is descended into.
        if (next != nullptr && next->m_help == child->m_help) {
            write((pending ? " | " : "") + child->m_name);
            pending = true;
            continue;
        }
        write(std::string(pending ? " | " : "") + "\n" + child->m_name);
        pending = false;
        Print_Tree(child, depth + 1);
    }
}
