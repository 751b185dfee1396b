/*
 * Builds the command tree and answers lookups in it. Create_Root has to come first, since the
 * other methods start from m_root or hang nodes under it. Add_Node then links each word into its
 * parent's sorted list, and Resolve_Aliases lets alias nodes share the children of their targets.
 * The lookups compare names exactly, including case.
 */
#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/grammar/TextCase.h"
#include "cli/lineeditor/LineEditorSupport.h"

#include <cstdlib>
#include <set>

namespace {

constexpr const char* ROOT_NAME = "Top Level of Command Tree";
constexpr const char* ROOT_HELP =
    "\nInvalid or Incomplete Command - No help available. Try using Tab Completion or the HELP command.";
constexpr const char* NO_HELP = "(No help available)";

// A duplicate name is fatal: the terminal is put back, because exit would leave it raw, and the
// process ends with status 1.
[[noreturn]] void reportDuplicate(const std::string& name, const CmdTreeNode& parent)
{
    LineEditor::write("\nDebug - Error " + name + " is not unique subcommand of " + parent.m_name +
                             ".\nCommand tree could not be built.\n");
    LineEditor::flush();
    CmdLineProcessor::Restore_Terminal();
    std::exit(1);
}

// Links the node among the parent's children in byte order of the names.
void linkChild(CmdTreeNode& parent, CmdTreeNode& node)
{
    CmdTreeNode* first = parent.m_firstChild;
    // Only a strictly greater first name goes behind the new node; an equal one falls through to
    // the loop, where it is reported.
    if (first == nullptr || first->m_name > node.m_name) {
        node.m_nextSibling = first;
        parent.m_firstChild = &node;
        return;
    }
    for (CmdTreeNode* previous = first;; previous = previous->m_nextSibling) {
        if (previous->m_name == node.m_name) {
            reportDuplicate(node.m_name, parent);
        }
        // The list is sorted, so the first greater name marks the place and no duplicate can
        // follow it. "create" goes between "add" and "delete".
        CmdTreeNode* next = previous->m_nextSibling;
        if (next == nullptr || next->m_name > node.m_name) {
            node.m_nextSibling = next;
            previous->m_nextSibling = &node;
            return;
        }
    }
}

CmdTreeNode* findChild(const CmdTreeNode& parent, const std::string& name)
{
    for (CmdTreeNode* child = parent.m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

// Each node is resolved once, so aliases that lead in a circle cannot recurse without end.
void resolveAliases(CmdTreeNode& node, std::set<const CmdTreeNode*>& resolved)
{
    if (!resolved.insert(&node).second) {
        return;
    }
    for (CmdTreeNode* child = node.m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (child->m_alias != nullptr) {
            // Only the head pointer is copied, so a child linked later at the front of the
            // target's list is not seen through the alias until aliases are resolved again.
            child->m_firstChild = child->m_alias->m_firstChild;
        }
        if (child->m_firstChild != nullptr) {
            resolveAliases(*child, resolved);
        }
    }
}

} // namespace

CmdTreeNode* CmdLineProcessor::newNode()
{
    // Each node is its own allocation, so the raw pointers that form the tree stay valid while
    // m_nodes grows.
    m_nodes.push_back(std::make_unique<CmdTreeNode>());
    return m_nodes.back().get();
}

void CmdLineProcessor::Create_Root()
{
    m_root = newNode();
    m_root->m_name = ROOT_NAME;
    m_root->m_help = ROOT_HELP;
    Resolve_Aliases(m_root);
}

CmdTreeNode* CmdLineProcessor::Add_Node(CmdTreeNode* parent, const std::string& name, bool isKeyword,
                                        CmdTreeNode* alias, const char* help, CmdTreeHandler handler)
{
    CmdTreeNode* node = newNode();
    node->m_name = name;
    node->m_help = help == nullptr ? "" : help;
    node->m_alias = alias;
    // Without a handler the node gets the usage listing, so every node made here can be run. The
    // lambda holds this, so the processor must stay at its address.
    node->m_handler = handler ? std::move(handler) : CmdTreeHandler([this] { return Display_Subcommand_Usage(); });
    node->m_isKeyword = isKeyword ? 1 : 0;
    linkChild(parent == nullptr ? *m_root : *parent, *node);
    return node;
}

void CmdLineProcessor::Resolve_Aliases(CmdTreeNode* node)
{
    std::set<const CmdTreeNode*> resolved;
    resolveAliases(*node, resolved);
}

CmdTreeNode* CmdLineProcessor::Find_Top_Level_Node(const std::string& word) const
{
    // Drops a value before the lookup: "slot=0" is looked up as "slot", and a word without '=' is
    // taken whole.
    return findChild(*m_root, word.substr(0, word.find('=')));
}

CmdTreeNode* CmdLineProcessor::Find_Context_Node(std::int32_t index, const CLI_HELPERS::WordList& words) const
{
    if (index < 0 || m_root->m_firstChild == nullptr) {
        return m_root;
    }
    const std::int32_t last = static_cast<std::int32_t>(words.size()) - 1;
    // Searches backwards for the nearest word that is a top-level name. For "ctrl slot=0 foo" and
    // index 2, "foo" fails and "slot=0" gives the slot node. An index past the end starts at the
    // last word.
    for (std::int32_t i = index < last ? index : last; i >= 0; --i) {
        if (CmdTreeNode* node = Find_Top_Level_Node(words[static_cast<std::size_t>(i)])) {
            return node;
        }
    }
    return m_root;
}

int CmdLineProcessor::Compare_No_Case(const std::string& a, const std::string& b)
{
    return Grammar::toLowerAscii(a).compare(Grammar::toLowerAscii(b));
}

CmdTreeNode* CmdLineProcessor::walkWords(const std::vector<std::string>& words, std::size_t first) const
{
    CmdTreeNode* reached = nullptr;
    const CmdTreeNode* node = m_root;
    // Stops at the first word that does not match and keeps the deepest node reached, so "ld xyz"
    // gives ld. The result is null only when not even the first word matches.
    for (std::size_t i = first; i < words.size() && node->m_firstChild != nullptr; ++i) {
        CmdTreeNode* child = findChild(*node, words[i]);
        if (child == nullptr) {
            break;
        }
        reached = child;
        node = child;
    }
    return reached;
}

std::string CmdLineProcessor::helpOf(const CmdTreeNode* reached) const
{
    // With no node reached, the root's help text serves as the error message.
    const std::string& help = (reached == nullptr ? m_root : reached)->m_help;
    return help.empty() ? NO_HELP : help;
}
