#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/ConcreteTOLKDevice.h"

namespace Operations {

// The controller-level device that serves an enclosure's commands: the owning controller of
// the enclosure's parent, with its two command interfaces; null interfaces when it has them
// not.
struct EnclosureOwner {
    Common::shared_ptr<Core::Device> device;
    ConcreteTOLKDevice* tolk = nullptr;
    ConcreteSCSIDevice* scsi = nullptr;

    explicit EnclosureOwner(const Core::Device& enclosure);
    bool hasInterfaces() const { return tolk != nullptr && scsi != nullptr; }
};

// The enclosure's box index when it holds one as a byte, else 0.
std::uint8_t boxIndexOf(const Core::Device& enclosure);

}  // namespace Operations
