#include "operations/control/WriteRescanPhysicalDrives.h"

#include "commands/BackgroundActivityCommands.h"
#include "core/FilterReturn.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Result = Interface::MAVEMod::OperationReturn;

// No test: every controller can be asked to rescan.
class WriteRescanPhysicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
};

}  // namespace

WriteRescanPhysicalDrives::WriteRescanPhysicalDrives()
    : WriteOperation(Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES, newFilter<WriteRescanPhysicalDrivesFilter>)
{
}

Core::OperationReturn WriteRescanPhysicalDrives::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    TOLKDevice& channel = controller;
    PauseBackgroundActivity pause;
    const bool paused = pause.execute(&channel);
    ResumeBackgroundActivity resume;
    const bool resumed = resume.execute(&channel);
    if (!paused) {
        publishCommandFailure(pause, result);
    } else if (!resumed) {
        publishCommandFailure(resume, result);
    }
    return result;
}

} // namespace Operations
