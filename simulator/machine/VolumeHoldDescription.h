#pragma once

namespace Simulator {

// Why the controller holds a logical drive out of service until it is told to re-enable it:
// a transformation of the drive failed (Bypass Volume State, 0x52, clears it), or the drive
// waits for its exchanged media to be accepted (Accept Media Exchange, 0xE0).
struct VolumeHoldDescription {
    bool expandFailure = false;
    bool mediaExchangeReady = false;
    bool operator==(const VolumeHoldDescription&) const = default;
};

} // namespace Simulator
