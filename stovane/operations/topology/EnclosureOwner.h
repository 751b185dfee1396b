#pragma once

#include <cstdint>
#include <optional>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "schema/ArrayController.h"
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

// The interfaces through which the devices of one box are listed and identified, the handle
// their pass-through addresses start with, and the selector of the box they are kept under.
struct BoxChannel {
    TOLKDevice& tolk;
    SCSIDevice& scsi;
    std::uint32_t handle;
    std::uint8_t box;
};

// The controller's own box.
BoxChannel controllerChannel(Schema::ArrayController& controller);
// The enclosure's box through its owner; nothing when the owner has not both interfaces.
std::optional<BoxChannel> enclosureChannel(const EnclosureOwner& owner, const Core::Device& enclosure);

}  // namespace Operations
