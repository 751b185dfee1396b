#pragma once

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"

// Offsets and bits of the Identify Controller reply that the discoveries read through a byte
// view, taken from the reply's payload layout so that the offsets are written once.
namespace IdentifyControllerFields {

inline constexpr std::size_t PROTOCOL_CHIP_COUNT = offsetof(IDENTIFY_CONTROLLER, bProtocolChipCount);
inline constexpr std::size_t DRIVES_PER_BUS = offsetof(IDENTIFY_CONTROLLER, bDrivesPerBus);
inline constexpr std::size_t MORE_CONTROLLER_FLAGS = offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags);
inline constexpr std::size_t ENCLOSURE_COUNT = offsetof(IDENTIFY_CONTROLLER, bEnclosureCount);
// In the more-controller flags: the SAS features, with which the controller numbers its
// enclosures instead of addressing them by bus and box.
inline constexpr unsigned SAS_FEATURES_BIT = 5;

}  // namespace IdentifyControllerFields
