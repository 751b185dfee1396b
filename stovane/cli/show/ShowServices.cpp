/*
 * Connects the shell to the show and status commands by filling its service table with factories
 * and functions. The shell can then run them through that table without including the printers.
 */
#include "cli/show/ShowServices.h"

#include <memory>

#include "cli/facade/DisplayOrdering.h"
#include "cli/options/ShowConfigPreparation.h"
#include "cli/show/CStatusOp.h"
#include "cli/show/ShowOperationService.h"
#include "cli/target/ShellServices.h"

namespace {

// "show status" as the shell applies it: one status object for the command.
class StatusOperation : public ShellServices::DeviceOperation {
public:
    explicit StatusOperation(std::ostream* stream) : m_status(stream) {}
    void operator()(const Common::shared_ptr<Core::Device>& device) override { m_status(device); }

private:
    // Held as a member so that what it remembers carries from one device to the next.
    CStatusOp m_status;
};

std::unique_ptr<ShellServices::DeviceOperation> makeStatusOperation(std::ostream* stream)
{
    return std::make_unique<StatusOperation>(stream);
}

} // namespace

// Has to run before the shell calls through these four entries. A second call assigns the same
// functions again.
void installShowServices()
{
    ShellServices::services().makeStatusOperation = makeStatusOperation;
    ShellServices::services().makeShowOperation = makeShowOperation;
    ShellServices::services().prepareShowConfig = Options::prepareShowConfigDevices;
    ShellServices::services().sortDevices = Facade::sortDevicesForDisplay;
}
