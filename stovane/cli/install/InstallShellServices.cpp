#include "cli/install/InstallShellServices.h"

#include "cli/arrays/ArrayCommands.h"
#include "cli/arrays/HealCommand.h"
#include "cli/arrays/MoveLogicalDriveCommand.h"
#include "cli/create/AutoConfigureCommand.h"
#include "cli/create/CreateCommand.h"
#include "cli/delete/DeleteCommand.h"
#include "cli/diag/DiagReportService.h"
#include "cli/help/HelpTopicIndex.h"
#include "cli/ldcache/CachingVolumeCommand.h"
#include "cli/modify/ModifyCommand.h"
#include "cli/show/ShowServices.h"

void installShellServices()
{
    installShowServices();
    installDeleteCommand();
    installHelpTopics();
    installCreateCommand();
    installAutoConfigureCommand();
    installCachingVolumeCommand();
    installModifyCommand();
    installMoveLogicalDriveCommand();
    installArrayCommands();
    installHealCommand();
    installDiagReportService();
}
