#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// The scripted object tree and call record of the fake information-manager library that the
// transport tests load in place of libtrsimgr. The library owns one model; a test reaches it
// through the exported fakeReveVadModel() and scripts nodes, records, replies and results.
namespace FakeReveVad {

using Bytes = std::vector<std::uint8_t>;

template <class Record>
Bytes bytesOf(const Record& record)
{
    Bytes bytes(sizeof(Record));
    std::memcpy(bytes.data(), &record, sizeof(Record));
    return bytes;
}

// One call that reached the library.
struct Call {
    std::string function;
    void* handle = nullptr;
    std::uint32_t code = 0;      // object type, information, set or control code, option
    std::int32_t index = 0;      // enumeration index
    std::uint32_t direction = 0; // control direction
    std::uint8_t opcode = 0;     // controller request opcode, or the SCSI command block's first byte
    Bytes data;                  // the data bytes a write carried
};

// The answer to a controller or SCSI request.
struct Reply {
    std::uint32_t result = 0;
    Bytes data;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
};

struct Node {
    // Child type (rescan flag removed) -> children with the result their index answers.
    std::map<std::uint32_t, std::vector<std::pair<Node*, std::uint32_t>>> children;
    // Information code -> result and record bytes.
    std::map<std::int32_t, std::pair<std::uint32_t, Bytes>> info;
    // Controller reads by opcode; SCSI requests by the command block's first byte.
    std::map<std::uint8_t, Reply> tolkReplies;
    std::map<std::uint8_t, Reply> scsiReplies;
    // Results of the controller writes, in order; 0 once used up.
    std::deque<std::uint32_t> writeResults;
    // The answer for a child type the node cannot have.
    std::uint32_t missingTypeResult = 0x80000004;
};

struct Model {
    std::deque<Node> nodes;
    std::map<std::uint32_t, Node*> classes; // class type -> class node
    std::vector<Call> calls;
    std::uint32_t initStatus = 0;
    std::uint32_t optionResult = 0x80000004;
    std::uint32_t optionValue = 1;

    void reset()
    {
        nodes.clear();
        classes.clear();
        calls.clear();
        initStatus = 0;
        optionResult = 0x80000004;
        optionValue = 1;
    }

    Node& addClass(std::uint32_t type)
    {
        Node& node = nodes.emplace_back();
        classes[type] = &node;
        return node;
    }

    Node& addChild(Node& parent, std::uint32_t type, std::uint32_t result = 0)
    {
        Node& node = nodes.emplace_back();
        parent.children[type].push_back({&node, result});
        return node;
    }

    // A child slot that answers a result without a node (0x80000007 for a vanished child).
    void addFailingIndex(Node& parent, std::uint32_t type, std::uint32_t result)
    {
        parent.children[type].push_back({nullptr, result});
    }

    template <class Record>
    void setInfo(Node& node, std::int32_t code, const Record& record, std::uint32_t result = 0)
    {
        node.info[code] = {result, bytesOf(record)};
    }

    bool isNode(const void* handle) const
    {
        for (const Node& node : nodes) {
            if (&node == handle)
                return true;
        }
        return false;
    }

    std::size_t count(const std::string& function) const
    {
        std::size_t total = 0;
        for (const Call& call : calls) {
            total += call.function == function ? 1 : 0;
        }
        return total;
    }

    std::size_t count(const std::string& function, std::uint8_t opcode) const
    {
        std::size_t total = 0;
        for (const Call& call : calls) {
            total += call.function == function && call.opcode == opcode ? 1 : 0;
        }
        return total;
    }
};

} // namespace FakeReveVad

extern "C" FakeReveVad::Model* fakeReveVadModel();
