#pragma once

#include "common/String.h"
#include "core/Device.h"
#include "schema/SchemaDevice.h"

namespace Schema {

class RemoteVolume;
using VisitorRemoteVolume = DeviceVisitor<RemoteVolume>;

// A volume of an array controller as the host operating system sees it: a leaf whose every
// fact is an attribute its discovery publishes before handing it to the controller, and
// whose identity is built from the volume's host address, disk id and volume number.
class RemoteVolume : public SchemaDevice<RemoteVolume, Core::Device, 3> {
public:
    // Publishes the type.
    RemoteVolume();
    RemoteVolume(const RemoteVolume& other) = default;
    RemoteVolume& operator=(const RemoteVolume&) = delete;
    ~RemoteVolume() override = default;

    // "RV:", then each identity attribute the volume has, behind a tag of its own so that
    // different values never run together into one text; the parent takes no part.
    Common::string pUniqueIDImpl() const override;
    // The same device when the unique IDs are equal.
    bool IsSameKey(const RemoteVolume& other) const;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::RemoteVolume>::sm_operations;
