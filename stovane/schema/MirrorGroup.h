#pragma once

#include "interface/StorageModNames.h"
#include "schema/DriveGroup.h"

namespace Schema {

class MirrorGroup;
using VisitorMirrorGroup = DeviceVisitor<MirrorGroup>;

struct MirrorGroupNames {
    static constexpr const char* TYPE = Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
    static constexpr const char* NUMBER = Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER;
    static constexpr const char* UNIQUE_ID_TAG = ",MG:";
};

// One copy of the data of a mirrored logical drive: the data drives holding it.
class MirrorGroup : public DriveGroup<MirrorGroup, MirrorGroupNames> {
public:
    using DriveGroup::DriveGroup;
    MirrorGroup(const MirrorGroup& other) = default;
    MirrorGroup& operator=(const MirrorGroup&) = delete;
    ~MirrorGroup() override = default;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::MirrorGroup>::sm_operations;
