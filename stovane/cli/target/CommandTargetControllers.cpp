#include "cli/target/CommandTarget.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/grammar/TargetWords.h"
#include "cli/grammar/TextCase.h"
#include "cli/output/ErrorReporter.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "core/CYUDModRoot.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Grammar::TargetWords;
using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Controller = Interface::StorageMod::ArrayController;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char NO_CONTROLLERS[] = "No controllers detected.";
constexpr const char DUPLICATE_CHASSIS_NAME[] =
    "Two or more controllers have the same chassis name. The desired controller can be targeted using either its "
    "serial number, chassis serial number or world-wide name (wwn). Type \"help chassisname\" for more details.";
constexpr const char PATH_SYNTAX[] = "Expecting \"ctrlpath=#:#\"";
constexpr const char DIAG_WORD[] = "diag";
constexpr std::size_t PATH_PIECES = 2;

// The states of a redundant pair's controllers, in the order a chassis is searched for them.
constexpr const char* REDUNDANT_STATES[] = {Controller::ATTR_VALUE_REDUNDANT_STATE_PRIMARY,
                                            Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE};

const Criterion ARRAY_CONTROLLER{ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER};

DevicePtr root() { return CYUDModRoot::GetModRoot(false); }

std::string notDetected(const std::string& specifier)
{
    return "The controller identified by \"" + specifier + "\" was not detected.";
}

// Runs the access check with a finder on the start device and the criteria.
void checkFound(CTarget& target, const DevicePtr& start, const Criteria& criteria)
{
    Core::DeviceFinder finder(start);
    for (const Criterion& criterion : criteria) {
        finder.AddCriterion(Core::Attribute(criterion.name, Core::AttributeValue(criterion.value)));
    }
    target.checkControllerAccess(finder, true);
}

} // namespace

bool CTarget::resolveControllers(const std::string& specifier, const std::string& commandWord)
{
    applyOperationFilter(m_readOnly);
    const bool justDiscovered = !CYUDModRoot::sm_pModroot;
    root();
    if (specifier == ALL || specifier == NON_VANTIS) {
        resolveControllerWildcard(specifier, justDiscovered);
    } else {
        const auto [name, value] = splitAt(specifier, "=");
        if (!resolveNamedControllers(name, value)) {
            return false;
        }
    }
    reportControllerNotFound(specifier, commandWord);
    return CError::getErrorCode() == 0;
}

// Every controller of a wildcard passes the access check, the failed and non-array ones
// included. The tree is rescanned first, unless its first discovery has just run as the same
// rescan would (bus rescans held off). The rescan stops at the controllers, so for a command
// that changes the configuration the access check re-enumerates each of them: its settings
// judge the arrays, drives and logical drives below it; "show config" re-reads each controller
// it shows itself. A controller that cannot be read whole is reported, named by its own target
// words, and never shown half-read or taken for empty: a command that only reads goes on with
// the others, one that changes the configuration changes nothing. The controllers that the
// discovery could not identify are reported the same way.
void CTarget::resolveControllerWildcard(const std::string& specifier, bool justDiscovered)
{
    if (!justDiscovered || m_changesConfiguration) {
        rescan(!m_changesConfiguration);
    }
    applyOperationFilter(m_readOnly);
    DeviceList candidates = findBelow(root(), {ARRAY_CONTROLLER});
    if (specifier == ALL) {
        m_allControllers = true;
        findBelow(root(), {{ATTR_NAME_TYPE, StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER}},
                  candidates);
        if (reportUnidentifiedControllers()) {
            m_devices.clear();
            m_controllers.clear();
            return;
        }
        checkCandidates(candidates, m_changesConfiguration);
        return;
    }
    checkCandidates(candidates, m_changesConfiguration);
    m_devices.clear();
    m_controllers.clear();
    checkCandidates(
        findBelow(root(), {{ATTR_NAME_TYPE, StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER}}),
        false);
}

// False when resolution is to stop at once, without the not-found message.
bool CTarget::resolveNamedControllers(const std::string& name, const std::string& value)
{
    if (name == SLOT) {
        checkFound(*this, root(), {ARRAY_CONTROLLER, {Controller::ATTR_NAME_SLOT, value.c_str()}});
    } else if (name == SERIAL_NUMBER) {
        resolveSerialNumber(value);
    } else if (name == WWN) {
        resolveWorldWideName(value);
    } else if (name == CHASSIS_NAME) {
        resolveChassisName(value);
    } else if (name == CONTROLLER_PATH) {
        return resolveControllerPath(value);
    } else if (name == CHASSIS_SERIAL_NUMBER) {
        resolveChassisSerialNumber(value);
    } else if (name == IO_CABINET) {
        resolveIPF();
    }
    return true;
}

// A serial number stored with trailing blanks is found by the second search, which runs when
// the first finds no controller at all; the controller it finds passes the same access check.
void CTarget::resolveSerialNumber(const std::string& value)
{
    const std::string wanted = Grammar::toUpperAscii(value);
    const DeviceList exact =
        findBelow(root(), {ARRAY_CONTROLLER, {Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, wanted.c_str()}});
    if (!exact.empty()) {
        checkCandidates(exact, true);
        return;
    }
    for (const DevicePtr& controller : findBelow(root(), {ARRAY_CONTROLLER})) {
        if (hasAttribute(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER) &&
            valueOf(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER).trimRight() == wanted.c_str()) {
            DeviceList match;
            match.push_back(controller);
            checkCandidates(match, true);
            return;
        }
    }
}

void CTarget::resolveWorldWideName(const std::string& value)
{
    const DeviceList systems = findBelow(root(), {{ATTR_NAME_TYPE, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM},
                                                  {StorageMod::StorageSystem::ATTR_NAME_NODE_NAME, value.c_str()}});
    if (systems.size() == 1) {
        checkFound(*this, *systems.begin(), {ARRAY_CONTROLLER});
        return;
    }
    checkFound(*this, root(),
               {ARRAY_CONTROLLER, {Controller::ATTR_NAME_WWN_PORT, Grammar::toUpperAscii(value).c_str()}});
}

void CTarget::resolveChassisName(const std::string& value)
{
    const DeviceList systems = findBelow(root(), {{ATTR_NAME_TYPE, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM},
                                                  {StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, value.c_str()}});
    if (systems.size() > 1) {
        reportErrorIf(true, DUPLICATE_CHASSIS_NAME);
        return;
    }
    if (systems.empty()) {
        return;
    }
    checkFound(*this, *systems.begin(), {ARRAY_CONTROLLER});
    if (m_devices.size() > 1) {
        m_devices.resize(1);
        m_devices.front().reenumerated = false;
    }
}

bool CTarget::resolveControllerPath(const std::string& value)
{
    const std::vector<std::string> pieces = Facade::splitAtEvery(value, ':');
    if (reportErrorIf(pieces.size() != PATH_PIECES, PATH_SYNTAX)) {
        return false;
    }
    const std::string specifier = m_controllerSelector;
    const DevicePtr adapter =
        findFirstBelow(root(), {{ATTR_NAME_TYPE, StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA},
                                {StorageMod::HostBusAdapter::ATTR_NAME_SLOT, pieces[0].c_str()}});
    if (!adapter || !adapter->HasAssociation(Controller::ASSOCIATION_INTERCONNECT_PATH)) {
        reportErrorIf(noControllerRefused(), notDetected(specifier) + " There was no host bus adapter found in \"slot " +
                                                 pieces[0] + "\".");
        return true;
    }
    const std::string port = CMFacade::toZeroBased(pieces[1]);
    for (const DevicePtr& device : associatedDevices(adapter, Controller::ASSOCIATION_INTERCONNECT_PATH)) {
        if (hasValue(device, Controller::ATTR_NAME_HBA_PORT, port.c_str())) {
            checkFound(*this, root(),
                       {{Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
                         valueOf(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)}});
            break;
        }
    }
    reportErrorIf(m_devices.empty() && noControllerRefused(),
                  notDetected(specifier) + " There was no device found connected to \"host bus adapter port " +
                      pieces[1] + "\".");
    return true;
}

void CTarget::resolveChassisSerialNumber(const std::string& value)
{
    const DevicePtr chassis =
        findFirstBelow(root(), {{StorageMod::StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER, value.c_str()}});
    if (!chassis) {
        return;
    }
    for (const char* state : REDUNDANT_STATES) {
        const Criteria criteria{ARRAY_CONTROLLER, {Controller::ATTR_NAME_REDUNDANT_STATE, state}};
        if (findFirstBelow(chassis, criteria)) {
            checkFound(*this, chassis, criteria);
            return;
        }
    }
    checkFound(*this, chassis, {ARRAY_CONTROLLER});
}

void CTarget::resolveIPF()
{
    const WordIterator first = m_targetWords.begin();
    const WordIterator last = m_targetWords.end();
    if (!checkIPFValues(first, last)) {
        return;
    }
    checkFound(*this, root(),
               {ARRAY_CONTROLLER,
                {Controller::ATTR_NAME_IO_CABINET, getParameterValue(first, last, IO_CABINET).c_str()},
                {Controller::ATTR_NAME_IO_BAY, getParameterValue(first, last, IO_BAY).c_str()},
                {Controller::ATTR_NAME_IO_CHASSIS, getParameterValue(first, last, IO_CHASSIS).c_str()}});
}

void CTarget::reportControllerNotFound(const std::string& specifier, const std::string& commandWord)
{
    if (!m_devices.empty() || CError::getErrorCode() != 0 || !noControllerRefused()) {
        return;
    }
    // The controllers the discovery could not identify are reported as such, not as none.
    if (specifier == ALL) {
        reportErrorIf(commandWord != DIAG_WORD && unidentifiedControllers() == 0, NO_CONTROLLERS);
        return;
    }
    const auto [name, value] = splitAt(specifier, "=");
    const bool failedInSlot =
        name == SLOT &&
        findFirstBelow(root(), {{ATTR_NAME_TYPE, StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER},
                                {Controller::ATTR_NAME_SLOT, value.c_str()}});
    reportErrorIf(true, failedInSlot ? "The controller identified by \"" + specifier +
                                           "\" is in a failed state and no further information can be obtained."
                                     : notDetected(specifier));
    reportUnidentifiedAfterNotFound();
}
