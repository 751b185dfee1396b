#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What Process_Line runs for the node it reaches.
using CmdTreeHandler = std::function<std::int32_t()>;

// One word of the line editor's command tree. The children of a node form a singly linked
// list in ascending byte order of their names, without duplicates; an alias node shares the
// children of the node it names. The CmdLineProcessor that made a node owns it.
struct CmdTreeNode {
    std::string m_name;
    std::string m_help;
    CmdTreeNode* m_alias = nullptr;
    CmdTreeHandler m_handler;
    CmdTreeNode* m_firstChild = nullptr;
    CmdTreeNode* m_nextSibling = nullptr;
    // 1: completed with a following blank; 0: a parameter, completed with "=".
    std::uint8_t m_isKeyword = 1;
};
