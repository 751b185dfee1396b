#include "libtrsimgr/LINUXOS/AsynExecutorImpl.h"

#include "libtrsimgr/DATA/Clock.h"

#include <memory>
#include <mutex>

#include <pthread.h>

namespace OperatingSystem {

namespace {

constexpr std::uint64_t pollMicroseconds = 500000;

// One run on a worker: shared by the caller and the worker, so each may be the last to hold
// it. A run the caller abandons at its time-out leaves the argument packet to the worker.
class RunRecord {
public:
    RunRecord(AsynExecutor::Entry function, AsynExecutor::NoStackArg* argument)
        : m_function(function), m_argument(argument)
    {
    }

    // On the worker: runs the function, then raises the completion signal, or deletes the
    // packet when the caller has gone.
    void work()
    {
        m_function(m_argument);
        bool abandoned = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
            abandoned = m_abandoned;
        }
        m_completion.raise();
        if (abandoned)
            delete m_argument;
    }

    bool finished() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }

    WakeSignal& completion() { return m_completion; }

    // On the caller, at the time-out: false when the worker finished after all.
    bool abandon()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = !m_finished;
        return m_abandoned;
    }

private:
    AsynExecutor::Entry m_function;
    AsynExecutor::NoStackArg* m_argument;
    mutable std::mutex m_mutex;
    WakeSignal m_completion;
    bool m_finished = false;
    bool m_abandoned = false;
};

void* StartProxyFunc(void* handoff)
{
    const std::unique_ptr<std::shared_ptr<RunRecord>> run(static_cast<std::shared_ptr<RunRecord>*>(handoff));
    (*run)->work();
    return nullptr;
}

bool startWorker(const std::shared_ptr<RunRecord>& run)
{
    auto* handoff = new std::shared_ptr<RunRecord>(run);
    pthread_t worker;
    if (pthread_create(&worker, nullptr, StartProxyFunc, handoff) != 0) {
        delete handoff;
        return false;
    }
    pthread_detach(worker);
    return true;
}

// Pauses up to 0.5 s at a time until the run finished or the whole seconds elapsed since the
// start exceed the time-out; the worker's completion signal ends a pause at once, so a quick
// request does not wait out the pause. The completion test after a pause wins over a time-out
// that passed during it.
bool awaitRun(RunRecord& run, int timeoutSeconds)
{
    Clock& timer = clock();
    const std::int64_t start = timer.now();
    while (timer.now() - start <= timeoutSeconds) {
        timer.wait(pollMicroseconds, &run.completion());
        if (run.finished())
            return true;
    }
    return !run.abandon();
}

} // namespace

int AsynExecutorImpl::operator()(Entry function, NoStackArg* argument, bool deleteArgument, int timeoutSeconds)
{
    if (timeoutSeconds < 1) {
        function(argument);
    } else {
        const auto run = std::make_shared<RunRecord>(function, argument);
        if (!startWorker(run))
            return noWorker;
        if (!awaitRun(*run, timeoutSeconds))
            return timedOut;
    }
    if (deleteArgument)
        delete argument;
    return finished;
}

} // namespace OperatingSystem
