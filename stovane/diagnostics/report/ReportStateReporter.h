#pragma once

#include <string>

namespace QVYUDCOMMON {

// Receives the progress of a report build; the answer says whether the build goes on.
class YORStateReporter {
public:
    virtual bool UpdateProgress(int numTopLevelDevices, int numControllerDevicesProcessed,
                                int numControllerDevicesTotal, const std::string& currentTopLevelDevice,
                                int numDevicesProcessed, int numDevicesTotal, const std::string& currentDevice) = 0;
    virtual ~YORStateReporter() = default;
};

} // namespace QVYUDCOMMON
