#pragma once

// The texts of the surface scan settings that both the modify handler and the per-device
// delay handler print.
namespace SurfaceScanTexts {

inline constexpr char DELAY_EXPECTED[] = "Expecting \"surfacescandelay=0|1..30|?\"";
// The same expectation as a plain line between two empty ones, without an error.
inline constexpr char DELAY_EXPECTED_LINE[] = "\nExpecting \"surfacescandelay=0|1..30|?\"\n";
inline constexpr char DELAY_OPTIONS[] = "\nAvailable options are:\n   0 = disabled | [1..30] secs\n";
// The longest delay in seconds.
inline constexpr unsigned DELAY_MAXIMUM = 30;

} // namespace SurfaceScanTexts
