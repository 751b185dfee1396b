#pragma once

#include "common/String.h"
#include "core/Device.h"
#include "schema/SchemaDevice.h"

namespace Schema {

class FailedArrayController;
using VisitorFailedArrayController = DeviceVisitor<FailedArrayController>;

// An array controller that the information manager reports as failed: shown and reported on
// through its attributes, with no device access and no children. Its key is the text the
// discovery gives it (the decimal handle of the failed controller's object).
class FailedArrayController : public SchemaDevice<FailedArrayController, Core::Device, 3> {
public:
    // Publishes the type.
    explicit FailedArrayController(const Common::string& key);
    FailedArrayController(const FailedArrayController& other) = default;
    FailedArrayController& operator=(const FailedArrayController&) = delete;
    ~FailedArrayController() override = default;

    // "FAC:" and the key; no other device's ID is part of it.
    Common::string pUniqueIDImpl() const override;
    // The same device when the keys are equal texts.
    bool IsSameKey(const FailedArrayController& other) const;

private:
    Common::string m_key;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::FailedArrayController>::sm_operations;
