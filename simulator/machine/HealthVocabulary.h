#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The health values a machine file may set, with where the emulated controller's replies
// show them: the reader checks a file against them, the replies are made from them.
namespace Simulator {

// The monitoring counters a machine file can set, by name, with their place in the
// statistics reply.
struct CounterField {
    const char* name;
    std::size_t offset;
    unsigned width;
    // The reply counts in units this many times smaller than the file's (service hours in
    // minutes).
    unsigned scale = 1;
};
const std::vector<CounterField>& driveCounterFields();

// One bit of the identify-controller reply, by the byte offset of its 32-bit flag word (or
// byte) and its number there.
struct IdentifyBit {
    std::size_t word;
    unsigned bit;
};
// The controller features a machine file can name, each with the bits of the identify reply
// that show it.
struct FeatureBits {
    const char* name;
    std::vector<IdentifyBit> bits;
};
const std::vector<FeatureBits>& controllerFeatureBits();
// Their names, in that order.
const std::vector<std::string>& controllerFeatureNames();

// The states of an erase, of a parity logical drive's initialization, of the batteries, and of
// a drive carrier's and a drive's authentication.
inline constexpr const char* ERASE_STATES[] = {"queued", "erasing", "completed", "failed", "aborted"};
inline constexpr const char* PARITY_INITIALIZATION_STATES[] = {"completed", "in progress", "not started", "failed"};
inline constexpr const char* BATTERY_STATES[] = {"ok", "charging", "failed"};
inline constexpr const char* CARRIER_AUTHENTICATIONS[] = {"none", "authenticated", "no communication", "failed"};
inline constexpr const char* DRIVE_AUTHENTICATIONS[] = {"authenticated", "failed"};

} // namespace Simulator
