#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/TapeDrive.h"

namespace Operations {

// Switches a tape drive's disaster-recovery mode (booting from the tape as from a CD-ROM) off,
// with one MODE SELECT (6) of the drive's vendor mode page. Offered only while the drive
// reports the mode on; run directly, it sends the same command whatever the mode.
class WriteDisableZELRMode : public Schema::VisitorTapeDrive, public WriteOperation {
public:
    WriteDisableZELRMode();

    Core::OperationReturn visit(Schema::TapeDrive& tape) override;
};

// Switches the mode on for one tape drive, so that at most one drive of the tree has it:
// first every drive that offers the disable operation has it performed, in tree order, and
// the first that fails ends the run with its result; then the MODE SELECT (6) goes to the
// drive. Offered only while the drive reports the mode supported and off.
class WriteEnableZELRMode : public Schema::VisitorTapeDrive, public WriteOperation {
public:
    WriteEnableZELRMode();

    Core::OperationReturn visit(Schema::TapeDrive& tape) override;
};

}  // namespace Operations
