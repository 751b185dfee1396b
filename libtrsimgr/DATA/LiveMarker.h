#pragma once

#include <cstdint>

// The one-byte live marker every class of the library carries: 0xA1 from construction,
// 0xDD once destroyed, so a dump or a debugger tells a live object from a dead one.
class LiveMarker {
public:
    static constexpr std::uint8_t live = 0xA1;
    static constexpr std::uint8_t dead = 0xDD;

    LiveMarker() = default;
    LiveMarker(const LiveMarker&) {}
    LiveMarker& operator=(const LiveMarker&) { return *this; }
    ~LiveMarker() { m_value = dead; }

    bool isLive() const { return m_value == live; }

private:
    volatile std::uint8_t m_value = live;
};
