#pragma once

#include "libtrsimgr/LINUXOS/DefaultLinux.h"

namespace OperatingSystem {

// The storage appliance, whose array controller is reached under a nested device path:
// `ok` stays true only when it was true and the appliance's controller node can be read; the
// node's Consts are then replaced with the appliance's.
class RokvaleLinux : public virtual DefaultLinux {
public:
    static constexpr const char* controllerNode = "/dev/tvork/c0d0/tvork";

    explicit RokvaleLinux(bool& ok);
    ~RokvaleLinux() override;
};

} // namespace OperatingSystem
