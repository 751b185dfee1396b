/*
 * Prints the cache section and the backup-power section of a controller's detailed view. The cache
 * section reads m_hasLogicalDrives, which the status section sets, so it has to come after that
 * section. The backup-power section works on the list of controllers it is given and reads nothing
 * from m_controller, printing the blocks in list order.
 */
#include "cli/show/ControllerView.h"

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/show/DriveViewSupport.h"
#include "commands/TolkTraits.h"
#include "core/AttributeValue.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using namespace Facade::DeviceQueries;
namespace Controller = Interface::StorageMod::ArrayController;

// The controller read publishes it under the logical-drive names.
constexpr const char* NO_BATTERY_WRITE_CACHE = Interface::StorageMod::LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE;
constexpr char NO_PACKS[] = "0";
constexpr char BATTERIES[] = "Batteries";
constexpr char CAPACITORS[] = "Capacitors";
constexpr char BLOCK_INDENT[] = "   ";
constexpr char HEADED_BLOCK_INDENT[] = "      ";

using FailedBatteryList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;

// Shown for a controller with logical drives or with a split cache; printControllerCache makes
// that test.
constexpr ControllerView::AttributeLabel CACHE_SIZE_LINES[] = {
    {Controller::ATTR_NAME_CACHE_SIZE_READ, "Read Cache Size: "},
    {Controller::ATTR_NAME_CACHE_SIZE_WRITE, "Write Cache Size: "},
};

// Unlike the read and write sizes, these lines do not depend on logical drives or a split cache.
constexpr ControllerView::AttributeLabel CACHE_TOTAL_LINES[] = {
    {Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, "Drive Write Cache: "},
    {Controller::ATTR_NAME_CONTROLLER_MEMORY_SIZE, "Total Cache Size: "},
    {Controller::ATTR_NAME_CACHE_SIZE_TOTAL, "Total Cache Memory Available: "},
};

// The battery states with words of their own; any other state shows its display text.
struct BatteryState {
    const char* value;
    const char* text;
};

// Matched against the raw attribute value, not its display text.
constexpr BatteryState BATTERY_STATES[] = {
    {Controller::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED, "Recharging"},
    {Controller::ATTR_VALUE_BATTERY_STATUS_FAILED, "Failed (Replace Batteries)"},
    {Controller::ATTR_VALUE_BATTERY_STATUS_OK, "OK"},
};

// A controller whose firmware splits its cache between the drives and the host.
bool hasSplitCache(const DevicePtr& controller)
{
    // The split-cache attribute counts only together with one of these two controller names; on a
    // controller of another name it is ignored.
    const bool quolve =
        hasValue(controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI) ||
        hasValue(controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI);
    return quolve && hasValue(controller, Controller::ATTR_NAME_HAS_SPLITCACHE, Controller::ATTR_VALUE_HAS_SPLITCACHE_TRUE);
}

// Looks the raw status up in BATTERY_STATES and falls back to the facade's display text, so a
// state added to the firmware still prints something without a new row here.
std::string batteryStatusText(const CMFacade& facade, const DevicePtr& controller)
{
    const Common::string status = valueOf(controller, Controller::ATTR_NAME_BATTERY_STATUS);
    for (const BatteryState& state : BATTERY_STATES) {
        if (status == state.value) {
            return state.text;
        }
    }
    return facade.getAttributeDisplayText(controller, Controller::ATTR_NAME_BATTERY_STATUS);
}

// The zero-based numbers of the failed batteries; none when the value holds no such list.
FailedBatteryList failedBatteries(const DevicePtr& controller)
{
    // The local keeps the value alive while the pointer from GetAs is in use, and the return
    // copies the list, so the caller holds no pointer into it. A value of another type gives a
    // null pointer and thus an empty list.
    const Core::AttributeValue value = controller->GetValue(Controller::ATTR_NAME_BATTERY_FAILED_LIST);
    const FailedBatteryList* list = value.GetAs<FailedBatteryList>();
    return list != nullptr ? *list : FailedBatteryList();
}

} // namespace

void ControllerView::printControllerCache() const
{
    printLineOf(m_controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, "Cache Board Present: ");
    printLineOf(m_controller, Controller::ATTR_NAME_CACHE_STATUS, "Cache Status: ");
    const std::string detailLabel = keyLabel(Controller::ATTR_NAME_CACHE_STATE);
    printLineOf(m_controller, Controller::ATTR_NAME_CACHE_STATE, detailLabel.c_str());
    // The ratio needs logical drives, whereas the sizes below also print for a split cache without
    // any drives.
    if (m_hasLogicalDrives) {
        printLineOf(m_controller, Controller::ATTR_NAME_CACHE_RATIO, "Cache Ratio: ");
    }
    if (m_hasLogicalDrives || hasSplitCache(m_controller)) {
        printLines(CACHE_SIZE_LINES);
    }
    printLines(CACHE_TOTAL_LINES);
    if (hasAttribute(m_controller, NO_BATTERY_WRITE_CACHE)) {
        printLineOf(m_controller, NO_BATTERY_WRITE_CACHE, "No-Battery Write Cache: ");
    }
}

void ControllerView::printControllerBackupPower(const DeviceList& controllers) const
{
    for (const DevicePtr& controller : controllers) {
        printBackupPowerBlock(controller);
    }
}

// Prints one controller's block, line by line as its attributes allow. The test for unread
// redundancy settings applies just to a controller that belongs to a storage system; a standalone
// controller is its own result from storageSystemOrSelf and goes on to print.
void ControllerView::printBackupPowerBlock(const DevicePtr& controller) const
{
    // A storage system's controller heads its block with the chassis slot its redundancy
    // settings give: without them the block belongs to no slot and is left out.
    if (storageSystemOrSelf(controller) != controller &&
        Facade::isInformationUnread(controller, SenseRedundantParameterTrait::OPCODE)) {
        return;
    }
    const CLIPrinter& printer = m_show.m_printer;
    std::string prefix = BLOCK_INDENT;
    // The heading pushes the rest of the block one level deeper. With slot 1 the output starts "
    // Chassis Slot 1 Battery Info" and a count of 2 follows as "      Battery/Capacitor Count: 2";
    // without a slot that count line is indented by three spaces.
    if (hasAttribute(controller, Controller::ATTR_NAME_IO_SLOT)) {
        printer.printLine(prefix + "Chassis Slot " +
                          m_show.m_facade.getAttributeDisplayText(controller, Controller::ATTR_NAME_IO_SLOT) + " Battery Info");
        prefix = HEADED_BLOCK_INDENT;
    }
    if (hasAttribute(controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT)) {
        const std::string count = textOf(controller, Controller::ATTR_NAME_BATTERY_PACK_COUNT);
        // With a count of 0 there is no power source to name, so that line is dropped, but the
        // count line below still reports the 0.
        if (count != NO_PACKS) {
            const bool capacitors =
                hasValue(controller, Controller::ATTR_NAME_BRELLQUIST_INSTALLED, Controller::ATTR_VALUE_BRELLQUIST_INSTALLED_TRUE);
            printer.printLine(prefix + "Cache Backup Power Source: " + (capacitors ? CAPACITORS : BATTERIES));
        }
        printer.printLine(prefix + "Battery/Capacitor Count: " + count);
    }
    if (hasAttribute(controller, Controller::ATTR_NAME_BATTERY_STATUS)) {
        printer.printLine(prefix + "Battery/Capacitor Status: " + batteryStatusText(m_show.m_facade, controller));
    }
    if (!hasAttribute(controller, Controller::ATTR_NAME_BATTERY_FAILED_LIST)) {
        return;
    }
    // The list holds zero-based numbers and the output counts from one, so entry 0 is shown as
    // "Battery 1". An empty list prints nothing.
    for (const Core::AttributeValue& battery : failedBatteries(controller)) {
        printer.printLine(prefix + "Failed Battery Location: Battery " + CMFacade::toOneBased(toStd(battery.toString())));
    }
}
