#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeComposite.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "schema/ArrayController.h"

namespace Operations {

// Takes one performance-monitoring sample from a local, configured array controller,
// optionally resetting its counters and asking for raw counters instead of averages, and
// publishes it as ATTR_NAME_PMS_DATA: a composite of the controller's counters with one child
// per logical drive and per physical drive of the controller that the sample holds a record
// of. The counters are published as the controller returns them.
class ReadPMSData : public Schema::VisitorArrayController,
                    public Core::DeviceOperation,
                    public Core::AttributeCompositePublisher,
                    public Core::CapabilityPublisher {
public:
    ReadPMSData();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // Reset (TRUE, FALSE by default) and data type (AVERAGES by default, RAW).
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
