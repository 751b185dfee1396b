#pragma once

#include "core/DeviceOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Whether an array controller is the machine's boot controller: its PCI slot and subsystem id
// against the first record of the boot-controller order. Sends no command.
class ReadArrayControllerBootableStatus : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    static constexpr std::uint32_t FLAGS = 7;

    ReadArrayControllerBootableStatus();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
