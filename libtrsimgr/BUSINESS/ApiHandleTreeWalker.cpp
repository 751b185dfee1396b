/*
 * Visits an object, then recursively the children its topology rules allow. Each child comes from
 * enumerating its parent, so the walk itself triggers discovery. With an operation given, each
 * visit is matched by one pop after the children, which lets the operation keep a stack.
 */
#include "libtrsimgr/BUSINESS/ApiHandleTreeWalker.h"

#include "libtrsimgr/BUSINESS/ReveVadAPIInterface.h"
#include "libtrsimgr/BUSINESS/TopologyConfiguration.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

using namespace ReveVad;

namespace {

std::uint32_t objectTypeOf(ReveVadAPIInterface* node)
{
    REVEVAD_OBJECT_INFO info{};
    std::uint32_t size = sizeof info;
    node->ReveVadGetObjectInfo(static_cast<std::int32_t>(InfoCode::objectInfo), 0, &info, &size);
    return info.objectType;
}

} // namespace

void ApiHandleTreeWalker::operator()(ReveVadAPIInterface* node, std::uint32_t type,
                                     ApiHandlerOperation* operation) const
{
    const std::uint32_t nodeType = objectTypeOf(node);
    if (operation != nullptr)
        (*operation)(node, type == 0 || nodeType == type);
    const TopologyConfiguration topology;
    for (const TopologyConfiguration::ChildSpec& rule : topology.getChildrenTypes(nodeType)) {
        const std::uint32_t childType = rule.childType;
        // Type 0 skips no rule; otherwise a branch is entered only if it has the type asked for or
        // can lead to it.
        if (type != 0 && childType != type && !topology.isAncestorDescendantRelation(childType, type))
            continue;
        for (std::int32_t index = 0;; ++index) {
            void* child = nullptr;
            const std::uint32_t result = node->ReveVadEnumObject(childType, index, &child, nullptr, nullptr);
            // A vanished object still takes up an index, so the loop goes on to the next one; any
            // other failure ends the list.
            if (result == Result::objectVanished)
                continue;
            if (result != Result::success)
                break;
            (*this)(ReveVadAPIInterface::fromHandle(child), type, operation);
        }
    }
    if (operation != nullptr)
        operation->pop();
}
