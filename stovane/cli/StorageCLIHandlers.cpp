#include "cli/StorageCLI.h"

namespace {

void runHandler(ShellServices::CommandHandler handler, StorageCLI& session)
{
    if (handler != nullptr) {
        handler(session);
    }
}

} // namespace

void StorageCLI::autoConfigure() { runHandler(ShellServices::services().autoConfigure, *this); }
void StorageCLI::heal() { runHandler(ShellServices::services().heal, *this); }
void StorageCLI::deleteDevices() { runHandler(ShellServices::services().deleteDevices, *this); }
void StorageCLI::add() { runHandler(ShellServices::services().add, *this); }
void StorageCLI::modify() { runHandler(ShellServices::services().modify, *this); }
void StorageCLI::setCache() { runHandler(ShellServices::services().setCache, *this); }

void StorageCLI::remove(bool first, bool second)
{
    const auto handler = ShellServices::services().remove;
    if (handler != nullptr) {
        handler(*this, first, second);
    }
}
