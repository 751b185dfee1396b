#pragma once

#include <cstdint>

// An information-manager handle: a 32-bit value given out and owned by the library; 0 is
// the root object. Device-access objects copy it and never open or close it.
using IMHandle = std::uint32_t;
