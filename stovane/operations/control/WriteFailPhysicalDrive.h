#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// Forces one physical drive into the failed state: one Fail Physical Drive command (0xF1)
// through the drive to its controller, the drive named in the payload. Offered on every
// physical drive unless the controller's virtual state holds unsaved commands.
class WriteFailPhysicalDrive : public Schema::VisitorPhysicalDrive, public Core::DeviceOperation {
public:
    WriteFailPhysicalDrive();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;

    // How the controller names the drive in the payload: by its device number on a controller
    // with the SAS features, else by the device number plus 128, kept to 16 bits.
    static std::uint16_t controllerDriveNumber(const Schema::PhysicalDrive& drive,
                                               const Common::shared_ptr<Core::Device>& controller);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
