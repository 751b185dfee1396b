#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/PrivateAttributeSource.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// Asks a solid-state drive itself for its wear data, behind an array controller or a plain
// host adapter: a SATA drive through its ATA logs, a SAS drive through its SCSI log pages.
// Offered on solid-state drives only; it always succeeds, what it learnt shows in the
// attributes.
class ReadSSDInfo : public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorNonVantisPhysicalDrive,
                    public Core::DeviceOperation,
                    public Core::PrivateAttributePublisher {
public:
    static constexpr std::uint32_t FLAGS = 7;
    // The time-out of each SCSI log command, in seconds.
    static constexpr std::uint32_t LOG_TIMEOUT_SECONDS = 15;

    ReadSSDInfo();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::NonVantisPhysicalDrive& drive) override;

    // Through the ATA logs, carried in SCSI pass-through, or by the information manager for a
    // drive on a plain host adapter.
    static void readATAExtendedInfo(const Common::shared_ptr<Core::Device>& drive, bool informationManager);
    static void readSCSIExtendedInfo(const Common::shared_ptr<Core::Device>& drive);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
