#pragma once

#include <ostream>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/OsServices.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/ReveVadThreadSafeSharedPtr.h"

namespace OperatingSystem {

// The operating-system node: the end of every request chain (no property, no next node) and
// the supplier of the library's locks, clocks and executors.
class OsInterface : public RequestChainNode {
public:
    OsInterface();
    ~OsInterface() override;

    virtual boost::shared_ptr<Mutex> createMutex() const = 0;
    virtual ReveVadThreadSafeSharedPtr<AsynExecutor> createAsynExecutor() const = 0;
    virtual ReveVadThreadSafeSharedPtr<TimeService> createTimeService() const = 0;
    // Called after a device class is rescanned; does nothing.
    virtual void ReInitialize();

    // The operating-system singleton, or null when no operating-system variant fits this
    // machine. The choice is made by the source installed with setSource: a successful
    // choice is made once and kept; callers that arrive while a choice runs wait for its
    // answer, and a failed choice is tried again by the next call.
    static OsInterface* instance();

    // Who chooses the operating-system node: the layer that knows the variants installs its
    // chooser at library start-up (the chain machinery here does not know them).
    using Source = OsInterface* (*)();
    static Source setSource(Source source);

    // The library log (see LibraryLog.h): each thread writes through a stream of its own, and
    // every line it ends with std::endl reaches the one log file whole.
    static std::ostream& log();
};

} // namespace OperatingSystem
