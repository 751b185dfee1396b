#include "cli/modify/ModifyArrayMessages.h"
#include "cli/session/StorageCLI.h"
#include "interface/StorageModNames.h"

void StorageCLI::printSpareActivationModeOptions(const Common::shared_ptr<Core::Device>& device)
{
    using namespace Modify::ArrayText;
    namespace Controller = Interface::StorageMod::ArrayController;
    const bool predictive =
        device && device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                   Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    const std::string failureMark = predictive ? std::string(DEFAULT_MARK) : std::string(CURRENT_MARK) + DEFAULT_MARK;
    const std::string predictiveMark = predictive ? CURRENT_MARK : "";
    m_printer.printLine("");
    m_printer.printLine(AVAILABLE_OPTIONS);
    m_printer.printLine(std::string("   ") + FAILURE_MODE + failureMark);
    m_printer.printLine(std::string("   ") + PREDICTIVE_MODE + predictiveMark);
    m_printer.printLine("");
}
