#pragma once

#include "libtrsimgr/DATA/OsServices.h"

namespace OperatingSystem {

// The clock of the operating-system node, read and paced through the library's clock.
class TimeServiceImpl : public TimeService {
public:
    ReveVad::REVEVAD_TIME time() const override;
    std::int32_t secElapsed(const ReveVad::REVEVAD_TIME& stamp) const override;
    bool sleep(int seconds) const override;
    bool sleep(int seconds, WakeSignal& wake) const override;
};

} // namespace OperatingSystem
