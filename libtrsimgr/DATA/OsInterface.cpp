#include "libtrsimgr/DATA/OsInterface.h"

#include <atomic>
#include <mutex>

namespace OperatingSystem {

namespace {

struct Choice {
    std::mutex running;
    std::atomic<OsInterface::Source> source{nullptr};
    std::atomic<OsInterface*> chosen{nullptr};
    std::atomic<unsigned> attempts{0};
};

Choice& choice()
{
    static Choice* const instance = new Choice;
    return *instance;
}

} // namespace

OsInterface::OsInterface() : RequestChainNode(boost::shared_ptr<MemoryManaged>(), Sp()) {}

OsInterface::~OsInterface() = default;

void OsInterface::ReInitialize() {}

OsInterface* OsInterface::instance()
{
    Choice& state = choice();
    if (OsInterface* chosen = state.chosen.load())
        return chosen;
    const unsigned attemptsSeen = state.attempts.load();
    std::lock_guard<std::mutex> lock(state.running);
    if (OsInterface* chosen = state.chosen.load())
        return chosen;
    if (state.attempts.load() != attemptsSeen)
        return nullptr;
    const Source source = state.source.load();
    OsInterface* chosen = source != nullptr ? source() : nullptr;
    state.chosen.store(chosen);
    ++state.attempts;
    return chosen;
}

OsInterface::Source OsInterface::setSource(Source source)
{
    return choice().source.exchange(source);
}

} // namespace OperatingSystem
