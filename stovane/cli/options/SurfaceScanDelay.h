#pragma once

#include <cstdint>
#include <string>

// The surface scan delay as the mode-based controllers take it, and the texts that both the
// modify handler and the per-device delay handler print.
namespace Options::SurfaceScanDelay {

inline constexpr char EXPECTED[] = "Expecting \"surfacescandelay=0|1..30|?\"";
// The same expectation as a plain line between two empty ones, without an error.
inline constexpr char EXPECTED_LINE[] = "\nExpecting \"surfacescandelay=0|1..30|?\"\n";
inline constexpr char OPTIONS[] = "\nAvailable options are:\n   0 = disabled | [1..30] secs\n";
// The longest delay in seconds.
inline constexpr unsigned MAXIMUM = 30;

enum class Reading {
    QUERY,       // "?"
    NOT_NUMBER,  // neither "0" nor a text whose leading number is not 0
    TOO_LONG,    // more than MAXIMUM seconds
    SECONDS,     // a delay that may be written
};

// What the typed delay asks for; the seconds it reads as, when they may be written.
Reading read(const std::string& delay, std::uint32_t& seconds);

} // namespace Options::SurfaceScanDelay
