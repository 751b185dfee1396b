#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/IMHandle.h"

#include <cstdint>

// The emulation of configuration commands in the virtual state. A handler keeps the write in
// the device's held writes, then changes the replies already stored for the device so that
// the next reads return what the controller would after the write. Only stored replies
// change: a handler never creates one. Every field is read or patched only when the bytes
// hold it, and no computation divides by zero.
namespace CacheMod {

// Arguments: the handle whose cache settings govern the device (not used by the handlers),
// the handle the request is sent on (whose state is found with its cache on) and the
// request. True when the write was taken.
using EmulationHandler = bool (*)(IMHandle controllingHandle, IMHandle handle,
                                  ReveVad::REVEVAD_TOLK_REQUEST& request);

// The handler of a controller write opcode, or null when the opcode has none.
EmulationHandler emulationHandlerFor(std::uint8_t opcode);

// Completes the block counts of a logical-drive configuration in place; false, nothing
// changed, when the bytes are too few to hold the fields.
bool computeLogicalDriveBlocks(std::uint8_t* configuration, std::size_t size);

// The percentage of the cache memory that a part takes, rounded to a multiple of five; 0
// when the total is 0.
std::uint8_t cachePercentage(std::uint32_t part, std::uint32_t total);

} // namespace CacheMod
