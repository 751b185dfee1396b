#pragma once

#include "libtrsimgr/DATA/OsServices.h"

namespace OperatingSystem {

// The executor of the operating-system node: one detached worker thread per run with a
// time-out, awaited in pauses of at most 0.5 s through the library's clock, each ended at
// once by the worker's completion. It keeps no state between runs,
// so one executor serves any number of callers at once.
class AsynExecutorImpl : public AsynExecutor {
public:
    int operator()(Entry function, NoStackArg* argument, bool deleteArgument, int timeoutSeconds) override;
};

} // namespace OperatingSystem
