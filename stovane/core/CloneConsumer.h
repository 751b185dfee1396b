#pragma once

namespace Core {

// Marker base of the classes that keep copies of the device tree (Device::CloneTree).
class CloneConsumer {
public:
    virtual ~CloneConsumer() = default;
};

} // namespace Core
