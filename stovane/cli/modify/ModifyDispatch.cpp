/*
 * Maps the name of a modify parameter to the function that carries it out. The rows live in one
 * constant table, and findModifyHandler walks it from the top until a name is equal. The caller
 * gets a plain handler pointer and runs it itself; nothing is called or changed during the lookup.
 */
#include "cli/modify/ModifyDispatch.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/modify/ModifyDriveHandlers.h"

namespace Modify {

namespace {

// Ties one parameter name to its handler. Aliases get rows of their own, so a new spelling needs
// another row and not a change to the search.
struct DispatchRow {
    // Views a string literal, which lives as long as the program, so a row owns no text and the
    // table can be a compile-time constant.
    std::string_view name;
    // The handler receives the run but not the name that matched. One shared by several names must
    // therefore take them all from the run's parameters, as handleLogicalDriveMigration does with
    // raid, numberparitygroups, stripesize and stripsize.
    ModifyHandler handler;
};

// Every parameter modify handles, in the order of comparison; names that share a handler
// stand in consecutive rows.
constexpr std::array DISPATCH_TABLE{
    DispatchRow{"drives", handleArrayDrives},
    DispatchRow{"drivetype", handleArrayDrives},
    DispatchRow{"rebuildpriority", handleRebuildPriority},
    DispatchRow{"elevatorsort", handleElevatorSort},
    DispatchRow{"degradedperformanceoptimization", handleDegradedPerformanceOptimization},
    DispatchRow{"inconsistencyrepairpolicy", handleInconsistencyRepairPolicy},
    DispatchRow{"waitforcacheroom", handleWaitForCacheRoom},
    DispatchRow{"surfaceanalysiseventnotify", handleSurfaceAnalysisEventNotify},
    DispatchRow{"raid1writebuffering", handleRaid1WriteBuffering},
    DispatchRow{"spareactivationmode", handleSpareActivationMode},
    DispatchRow{"mnpdelay", handleMnpDelay},
    DispatchRow{"queuedepth", handleQueueDepth},
    DispatchRow{"postprompttimeout", handlePostPromptTimeout},
    DispatchRow{"configurationmode", handleConfigurationMode},
    DispatchRow{"sepzoning", handleSepZoning},
    DispatchRow{"expandpriority", handleExpandPriority},
    DispatchRow{"surfacescanpriority", handleSurfaceScan},
    DispatchRow{"surfacescandelay", handleSurfaceScan},
    DispatchRow{"surfacescanschedule", handleSurfaceScan},
    DispatchRow{"surfacescanmode", handleSurfaceScan},
    DispatchRow{"failpd", handleFailPhysicalDrive},
    DispatchRow{"disablepd", handleFailPhysicalDrive},
    DispatchRow{"cacheratio", handleCacheRatio},
    DispatchRow{"spares", handleSpares},
    DispatchRow{"led", handleLed},
    DispatchRow{"logicaldrivelabel", handleLogicalDriveLabel},
    DispatchRow{"drivewritecache", handleDriveWriteCache},
    DispatchRow{"redundantcontroller", handleRedundantController},
    DispatchRow{"number", handleLogicalDriveNumber},
    DispatchRow{"raid", handleLogicalDriveMigration},
    DispatchRow{"numberparitygroups", handleLogicalDriveMigration},
    DispatchRow{"stripesize", handleLogicalDriveMigration},
    DispatchRow{"stripsize", handleLogicalDriveMigration},
    DispatchRow{"size", handleLogicalDriveSize},
    DispatchRow{"ssp", handleSelectivePresentation},
    DispatchRow{"mask", handleMask},
    DispatchRow{"unmask", handleMask},
    DispatchRow{"chassisslot", handleChassisSlot},
    DispatchRow{"preferredpathmode", handlePreferredPathMode},
    DispatchRow{"chassisname", handleChassisName},
    DispatchRow{"adapterid", handleHostParameters},
    DispatchRow{"connectionname", handleHostParameters},
    DispatchRow{"hostmode", handleHostParameters},
    DispatchRow{"arrayaccelerator", handleLogicalDriveAcceleration},
    DispatchRow{"caching", handleLogicalDriveAcceleration},
    DispatchRow{"stoperase", handleStopErase},
    DispatchRow{"enableeraseddrive", handleEnableErasedDrive},
    DispatchRow{"erase", handleErase},
    DispatchRow{"reenable", handleReenable},
    DispatchRow{"nobatterywritecache", handleNoBatteryWriteCache},
    DispatchRow{"bootcontroller", handleBootController},
    DispatchRow{"bootvolume", handleBootVolume},
    DispatchRow{"readcache", handleReadCache},
    DispatchRow{"newarray", handleNewArray},
    DispatchRow{"pdrescan", handlePhysicalDriveRescan},
    DispatchRow{"ldrefresh", handleLogicalDriveRefresh},
    DispatchRow{"consolidatespace", handleConsolidateSpace},
    DispatchRow{"maxlureadcmds", handleCachingLunLimits},
    DispatchRow{"maxluwritecmds", handleCachingLunLimits},
    DispatchRow{"sparetype", handleSpareType},
};

} // namespace

// Costs at most one comparison per row.
ModifyHandler findModifyHandler(const std::string& parameterName)
{
    // Whole names are compared, case included. "raid" passes over the earlier
    // "raid1writebuffering" row and stops at its own, while "Raid" or an empty name matches no
    // row.
    const auto row = std::find_if(DISPATCH_TABLE.begin(), DISPATCH_TABLE.end(),
                                  [&](const DispatchRow& entry) { return entry.name == parameterName; });
    // The end test has to come first, because the end iterator refers to no row and must not be
    // dereferenced.
    return row == DISPATCH_TABLE.end() ? nullptr : row->handler;
}

} // namespace Modify
