#pragma once

#include "interface/StorageModNames.h"
#include "schema/DriveGroup.h"

namespace Schema {

class ParityGroup;
using VisitorParityGroup = DeviceVisitor<ParityGroup>;

struct ParityGroupNames {
    static constexpr const char* TYPE = Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
    static constexpr const char* NUMBER = Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER;
    static constexpr const char* UNIQUE_ID_TAG = ",PG:";
};

// One parity set of a RAID 50 or RAID 60 logical drive: the data drives carrying it.
class ParityGroup : public DriveGroup<ParityGroup, ParityGroupNames> {
public:
    using DriveGroup::DriveGroup;
    ParityGroup(const ParityGroup& other) = default;
    ParityGroup& operator=(const ParityGroup&) = delete;
    ~ParityGroup() override = default;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ParityGroup>::sm_operations;
