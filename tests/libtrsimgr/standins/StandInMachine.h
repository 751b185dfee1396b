#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

namespace TrsimgrTest {

// A gate that requests wait at while it is closed.
class Gate {
public:
    void close();
    void open();
    // Waits while the gate is closed.
    void pass();
    // Blocks until `count` threads wait at the gate; false after a generous real-time bound.
    bool awaitWaiting(int count);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    int m_waiting = 0;
};

// The stand-in machine behind the stand-in drivers: host controllers of the array class with
// their logical and physical drives, by name, and knobs and records of what the stand-in
// nodes did. Tests change it between discoveries.
struct StandInMachine {
    std::vector<std::string> controllers;
    std::map<std::string, std::vector<std::string>> logicalDrives;
    std::map<std::string, std::vector<std::string>> physicalDrives;

    // Remote-device information fails this many times before it succeeds.
    std::atomic<int> remoteInfoFailures{0};
    std::atomic<int> remoteInfoCalls{0};
    std::atomic<std::uint32_t> versionSignatureSeen{0};
    std::atomic<int> discoveries{0};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<int> newDiskRegistrations{0};
    std::atomic<int> liveControllerNodes{0};
    // When set, each destroyed controller node appends a line with its name to this file.
    std::string destructionRecord;
    // SCSI requests wait at this gate while it is closed.
    Gate scsiGate;
    std::atomic<std::thread::id> lastScsiThread{};
};

// The machine of the process; reset() empties it and opens the gate.
StandInMachine& standInMachine();
void resetStandInMachine();

// Identifiers of the stand-in devices: "ctrl <name>" and "ctrl <name> ld <drive>" /
// "ctrl <name> pd <drive>".
std::string controllerIdentifier(const std::string& name);

// What the stand-in controller writes into a SCSI request (direction 1) and its status fields.
inline constexpr std::uint8_t scsiDataByte = 0xA5;
inline constexpr std::uint8_t scsiStatusAnswered = 2;
inline constexpr std::uint16_t scsiCommandStatus = 7;
inline constexpr char scsiSense[] = "SENSE";
inline constexpr std::uint32_t controllerCapabilities = 7;

// Makes the stand-in drivers the root's discoverers (one of the array class 2, one of the
// non-array class 5 that finds nothing) and destroys the current root, so the next call
// builds a tree over the stand-in machine. The operating-system choice is installed too.
void installStandInDiscoverers();
// Restores the library's own discoverers and destroys the current root.
void removeStandInDiscoverers();

} // namespace TrsimgrTest
