#pragma once

#include "core/Device.h"

namespace Operations::Presentation {

// Why a logical drive's own status keeps its number or its label from being changed: not
// configured, or a rapid parity initialisation running. Null when neither holds.
const char* configurationStateReason(const Core::Device& logicalDrive);

}  // namespace Operations::Presentation
