#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class PairedController;
using VisitorPairedController = DeviceVisitor<PairedController>;

// The redundant partner of an array controller, its controller's only child of this kind:
// no key of its own, everything it tells is in the attributes its discovery publishes.
// Controller requests sent to it go to its controller.
class PairedController : public SchemaDevice<PairedController, Core::DeviceComposite, 33, TOLKForwardDevice> {
public:
    // Publishes the type.
    PairedController();
    PairedController(const PairedController& other) = default;
    PairedController& operator=(const PairedController&) = delete;
    ~PairedController() override = default;

    // Drops every attribute, so that after the merge of the twin the node shows exactly what
    // the new discovery published (a serial number no longer reported goes away).
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The parent's ID and ",PC:0"; the suffix alone without a parent.
    Common::string pUniqueIDImpl() const override;
    // Any other paired controller is the same device.
    bool IsSameKey(const PairedController& other) const;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::PairedController>::sm_operations;
