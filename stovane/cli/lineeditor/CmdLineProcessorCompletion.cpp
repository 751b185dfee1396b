#include "cli/lineeditor/CmdLineProcessor.h"

#include "cli/lineeditor/LineEditorSupport.h"

#include <algorithm>

using LineEditor::lengthOf;

namespace {

constexpr const char* HIDDEN_NODE_NAME = "GUI";

// The words of a line twice: as typed (quotes kept, so that a rebuilt line loses nothing)
// and lowercased without quotes (for matching against the tree).
struct CompletionWords {
    CLI_HELPERS::WordList typed;
    CLI_HELPERS::WordList lower;
};

CompletionWords splitWords(const std::string& text)
{
    CompletionWords words{CLI_HELPERS::tokenize(text, true, ' '), CLI_HELPERS::tokenize(text, false, ' ')};
    for (std::string& word : words.lower) {
        CmdLineProcessor::To_Lower(word);
    }
    return words;
}

bool isOffered(const CmdTreeNode& node, const std::string& prefix)
{
    return node.m_name != HIDDEN_NODE_NAME && node.m_name.starts_with(prefix);
}

std::vector<const CmdTreeNode*> candidatesOf(const CmdTreeNode& context, const std::string& prefix)
{
    std::vector<const CmdTreeNode*> candidates;
    for (const CmdTreeNode* child = context.m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (isOffered(*child, prefix)) {
            candidates.push_back(child);
        }
    }
    return candidates;
}

bool isUnambiguous(const std::vector<const CmdTreeNode*>& candidates)
{
    return candidates.size() == 1 ||
           std::count_if(candidates.begin(), candidates.end(),
                         [](const CmdTreeNode* node) { return node->m_alias == nullptr; }) == 1;
}

std::string commonPrefix(const std::vector<const CmdTreeNode*>& candidates)
{
    std::string prefix = candidates.front()->m_name;
    for (const CmdTreeNode* candidate : candidates) {
        const auto end = std::mismatch(prefix.begin(), prefix.end(), candidate->m_name.begin(), candidate->m_name.end());
        prefix.erase(end.first, prefix.end());
    }
    return prefix;
}

void printBlock(const std::string& text)
{
    LineEditor::write('\n');
    LineEditor::write(text);
    LineEditor::write('\n');
}

} // namespace

std::int32_t CmdLineProcessor::Complete_Line(std::string& line, std::int32_t* cursor)
{
    std::string head = line;
    std::string tail;
    if (cursor != nullptr && *cursor >= 0 && *cursor < lengthOf(line)) {
        const auto at = static_cast<std::size_t>(*cursor);
        head = line.substr(0, at);
        const std::size_t blank = line.find(' ', at);
        tail = line.substr(blank == std::string::npos ? at : blank);
    }
    const CompletionWords words = splitWords(head);
    if (words.lower.empty()) {
        return 0;
    }
    const std::size_t last = words.lower.size() - 1;
    const CmdTreeNode* context = Find_Context_Node(static_cast<std::int32_t>(last), words.lower);
    if (context->m_firstChild == nullptr) {
        return 0;
    }
    const std::string& lastWord = words.lower[last];
    const std::vector<const CmdTreeNode*> candidates = candidatesOf(*context, lastWord);
    if (candidates.empty()) {
        ringBell();
        return 0;
    }

    std::string completed = words.typed[last];
    std::int32_t result = 1;
    if (isUnambiguous(candidates)) {
        const CmdTreeNode& chosen = *candidates.front();
        if (Compare_No_Case(chosen.m_name, lastWord) != 0) {
            Get_Key(true);
        }
        completed = chosen.m_name + (chosen.m_isKeyword != 0 ? " " : "=");
    } else {
        const std::string prefix = commonPrefix(candidates);
        if (prefix.size() > lastWord.size()) {
            Get_Key(true);
            completed = prefix;
        }
        ringBell();
        result = static_cast<std::int32_t>(candidates.size());
    }

    std::string rebuilt;
    for (std::size_t i = 0; i < last; ++i) {
        rebuilt += words.typed[i] + ' ';
    }
    rebuilt += completed;
    if (cursor != nullptr) {
        *cursor = lengthOf(rebuilt);
    }
    line = rebuilt + tail;
    return result;
}

bool CmdLineProcessor::Display_Options(std::string& line, std::int32_t* cursor)
{
    if (Complete_Line(line, cursor) < 2) {
        return false;
    }
    const CompletionWords words = splitWords(line);
    if (words.lower.empty()) {
        return false;
    }
    const std::size_t last = words.lower.size() - 1;
    const CmdTreeNode* context = Find_Context_Node(static_cast<std::int32_t>(last), words.lower);
    std::vector<std::string> names;
    for (const CmdTreeNode* candidate : candidatesOf(*context, words.lower[last])) {
        if (candidate->m_alias == nullptr) {
            names.push_back(candidate->m_name);
        }
    }
    if (names.size() < 2) {
        return false;
    }
    std::string listing = "[ ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        listing += (i == 0 ? "" : " | ") + names[i];
    }
    listing += " ]";
    To_Lower(listing);
    printBlock(listing);
    return true;
}

bool CmdLineProcessor::Display_Help(std::string& line)
{
    const std::int32_t found = Complete_Line(line, nullptr);
    if (found == 0) {
        printBlock(m_root->m_help);
        return false;
    }
    if (found >= 2) {
        return Display_Options(line, nullptr);
    }
    printBlock(helpOf(walkWords(splitWords(line).lower, 0)));
    return false;
}
