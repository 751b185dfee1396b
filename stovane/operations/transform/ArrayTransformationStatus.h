#pragma once

#include "schema/Array.h"

namespace Operations {

// Reads the controller's status record of each logical drive of the array, in the order of
// its logical-drive map, and answers false at the first that is being rebuilt, expanded,
// parity-initialized or queued for expansion. A failed read counts as none of these, and no
// further record is read in that call. An array without logical drives sends nothing.
bool isArrayNotTransforming(Schema::Array& array);

}  // namespace Operations
