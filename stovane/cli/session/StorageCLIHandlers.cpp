/*
 * Forwards each shell command to a function looked up in the ShellServices table at the moment of
 * the call, handing it this session by reference. An empty slot is reported under the command's
 * name and nothing else runs.
 */
#include "cli/session/StorageCLI.h"

namespace {

void runHandler(ShellServices::CommandHandler handler, const char* entry, StorageCLI& session)
{
    if (handler == nullptr) {
        ShellServices::reportMissing(entry);
        return;
    }
    handler(session);
}

} // namespace

void StorageCLI::autoConfigure() { runHandler(ShellServices::services().autoConfigure, "autoConfigure", *this); }
void StorageCLI::heal() { runHandler(ShellServices::services().heal, "heal", *this); }
void StorageCLI::deleteDevices() { runHandler(ShellServices::services().deleteDevices, "deleteDevices", *this); }
void StorageCLI::add() { runHandler(ShellServices::services().add, "add", *this); }
void StorageCLI::modify() { runHandler(ShellServices::services().modify, "modify", *this); }
void StorageCLI::setCache() { runHandler(ShellServices::services().setCache, "setCache", *this); }

void StorageCLI::remove(bool first, bool second)
{
    // Repeats the null check of runHandler, which can pass on only the session and not the two
    // flags.
    const auto handler = ShellServices::services().remove;
    if (handler == nullptr) {
        ShellServices::reportMissing("remove");
        return;
    }
    handler(*this, first, second);
}
