#include "libtrsimgr/BUSINESS/TopologyConfiguration.h"

#include <iterator>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadObjectTypeNames.h"

using namespace ReveVad::ObjectType;
using ChildSpec = TopologyConfiguration::ChildSpec;

namespace {

constexpr ChildSpec END = {0, 0};

constexpr ChildSpec ROOT_CHILDREN[] = {
    {fibreChannel, 1}, {hostArray, 1}, {hostScsi, 1}, {nonVantisClass, 1}, {nonVantisController, 1}, END};

constexpr ChildSpec TOP_OBJECT_CHILDREN[] = {
    {hostController, 24}, {nonVantisController, 24}, {failedHostController, 24}, END};

constexpr ChildSpec ARRAY_CLASS_CHILDREN[] = {
    {hostController, 24},         {remoteDevice, 64},       {logicalDisk, 2048},       {physicalDisk, 4096},
    {csmiDevice, 4096},           {cvp, 4096},              {nonVantisPhysicalDisk, 4096}, {tape, 4096},
    {chassis, 4096},              {diskExtent, 4096},       {logicalDiskLocal, 2048},  {logicalDiskExternal, 2048},
    {failedHostController, 2048}, {nonVantisController, 24}, END};

constexpr ChildSpec ADAPTER_CLASS_CHILDREN[] = {
    {hostController, 24},   {remoteDevice, 64},          {chassis, 64},  {logicalDisk, 2048},
    {physicalDisk, 4096},   {csmiDevice, 4096},          {cvp, 4096},    {nonVantisPhysicalDisk, 4096},
    {tape, 4096},           {diskExtent, 4096},          {logicalDiskLocal, 2048}, {logicalDiskExternal, 2048},
    END};

constexpr ChildSpec CONTROLLER_CHILDREN[] = {
    {remoteDevice, 64}, {logicalDisk, 32}, {physicalDisk, 64},     {csmiDevice, 64},        {cvp, 64},
    {nonVantisPhysicalDisk, 64}, {tape, 64}, {logicalDiskLocal, 64}, {logicalDiskExternal, 64}, END};

constexpr ChildSpec REMOTE_DEVICE_CHILDREN[] = {
    {remoteDevice, 16}, {logicalDisk, 32}, {physicalDisk, 64},     {csmiDevice, 64},        {cvp, 64},
    {nonVantisPhysicalDisk, 64}, {tape, 64}, {logicalDiskLocal, 64}, {logicalDiskExternal, 64}, END};

constexpr ChildSpec LOGICAL_DISK_CHILDREN[] = {{diskExtent, 32}, END};

constexpr TopologyConfiguration::ParentChildRelation RELATIONS[] = {
    {root, ROOT_CHILDREN},
    {none, TOP_OBJECT_CHILDREN},
    {hostArray, ARRAY_CLASS_CHILDREN},
    {nonVantisClass, ARRAY_CLASS_CHILDREN},
    {fibreChannel, ADAPTER_CLASS_CHILDREN},
    {hostScsi, ADAPTER_CLASS_CHILDREN},
    {hostController, CONTROLLER_CHILDREN},
    {nonVantisController, CONTROLLER_CHILDREN},
    {remoteDevice, REMOTE_DEVICE_CHILDREN},
    {logicalDisk, LOGICAL_DISK_CHILDREN},
    {logicalDiskLocal, LOGICAL_DISK_CHILDREN},
    {logicalDiskExternal, LOGICAL_DISK_CHILDREN},
};

static_assert(std::size(RELATIONS) == 12);

const ChildSpec* childrenOf(std::uint32_t type)
{
    for (const TopologyConfiguration::ParentChildRelation& row : RELATIONS) {
        if (row.parentType == type)
            return row.children;
    }
    return nullptr;
}

} // namespace

const char* TopologyConfiguration::getTypeStrName(std::uint32_t type) const
{
    return ReveVad::objectTypeName(type);
}

std::list<ChildSpec> TopologyConfiguration::getChildrenTypes(std::uint32_t type) const
{
    std::list<ChildSpec> rules;
    for (const ChildSpec* rule = childrenOf(type); rule != nullptr && rule->childType != 0; ++rule)
        rules.push_back(*rule);
    return rules;
}

bool TopologyConfiguration::isParentChildRelation(std::uint32_t parent, std::uint32_t child) const
{
    for (const ChildSpec& rule : getChildrenTypes(parent)) {
        if (rule.childType == child)
            return true;
    }
    return false;
}

bool TopologyConfiguration::isAncestorDescendantRelation(std::uint32_t ancestor, std::uint32_t descendant) const
{
    if (isParentChildRelation(ancestor, descendant))
        return true;
    for (const ChildSpec& rule : getChildrenTypes(ancestor)) {
        if (rule.childType != ancestor && isAncestorDescendantRelation(rule.childType, descendant))
            return true;
    }
    return false;
}
