#include "cli/modify/ModifyArrayRoutines.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"

void StorageCLI::moveLogicalDrive(const Common::shared_ptr<Core::Device>& target, const std::string& newArray,
                                  const std::string& drives, const std::string& driveType, bool forced)
{
    const auto routine = ShellServices::services().moveLogicalDrive;
    if (routine == nullptr) {
        ShellServices::reportMissing("moveLogicalDrive");
        return;
    }
    routine(*this, target, newArray, drives, driveType, forced);
}

void StorageCLI::addSpares(bool fromModify, bool forced)
{
    const auto routine = ShellServices::services().addSpares;
    if (routine == nullptr) {
        ShellServices::reportMissing("addSpares");
        return;
    }
    routine(*this, fromModify, forced);
}

void StorageCLI::modifyArrayDrives(bool flag, bool forced)
{
    const auto routine = ShellServices::services().modifyArrayDrives;
    if (routine == nullptr) {
        ShellServices::reportMissing("modifyArrayDrives");
        return;
    }
    routine(*this, flag, forced);
}

namespace Modify {

void removeSpares(StorageCLI& session, bool fromModify, bool forced) { session.remove(fromModify, forced); }

} // namespace Modify
