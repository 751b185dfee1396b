#include "simulator/faults/ReplyInjection.h"

#include <algorithm>
#include <atomic>

namespace Simulator {

namespace {

std::atomic<ReplyInjector*> installed{nullptr};

} // namespace

ReplyInjector* setReplyInjector(ReplyInjector* injector)
{
    return installed.exchange(injector);
}

std::optional<CommandOutcome> injectedReply(unsigned controller, const ControllerRequest& request,
                                            const CommandIdentity& command)
{
    ReplyInjector* injector = installed.load();
    if (injector == nullptr || request.toDevice)
        return std::nullopt;
    const std::optional<InjectedReply> reply = injector->replyFor(controller, request, command);
    if (!reply)
        return std::nullopt;
    const std::uint32_t length = request.data != nullptr ? request.length : 0;
    const std::uint32_t copied = static_cast<std::uint32_t>(std::min<std::size_t>(reply->data.size(), length));
    std::fill(request.data, request.data + length, 0);
    std::copy(reply->data.begin(), reply->data.begin() + copied, request.data);
    CommandOutcome outcome;
    outcome.commandStatus = reply->commandStatus;
    outcome.scsiStatus = reply->scsiStatus;
    outcome.sense = reply->sense;
    outcome.transferred = copied;
    return outcome;
}

} // namespace Simulator
