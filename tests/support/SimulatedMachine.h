#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/CommandLine.h"
#include "platform/Host.h"
#include "platform/RealHostIo.h"
#include "simulator/host/SimulatedHostIo.h"
#include "support/FileText.h"
#include "support/HostFiles.h"
#include "support/TempDirectory.h"

namespace TestSupport {

// A simulated machine for one test: the machine file written into a scratch folder, the
// simulated host over it (a Host, the simulated host or a test's class derived from it)
// installed as the process's host for the object's lifetime. It begins a command line of its
// own, so that what the devices of an earlier test in the process left unanswered is not
// remembered for it.
template <class Host>
class BasicSimulatedMachine {
public:
    explicit BasicSimulatedMachine(const std::string& machineJson)
        : m_folder("simulated"), m_file(m_folder.file("machine.json"))
    {
        std::ofstream(m_file) << machineJson;
        m_host = std::make_unique<Host>(m_file, m_real);
        std::string message;
        EXPECT_TRUE(m_host->start(message)) << message;
        m_previous = Platform::setHost(m_host.get());
        Platform::beginCommandLine();
    }
    ~BasicSimulatedMachine() { Platform::setHost(m_previous); }
    BasicSimulatedMachine(const BasicSimulatedMachine&) = delete;
    BasicSimulatedMachine& operator=(const BasicSimulatedMachine&) = delete;

    Host& host() { return *m_host; }
    const std::string& file() const { return m_file; }
    const TempDirectory& folder() const { return m_folder; }
    std::string fileText() const { return TestSupport::fileText(m_file); }
    // A second, independent simulated host over the same file, as another module or
    // another process would hold it.
    std::unique_ptr<Simulator::SimulatedHostIo> secondHost()
    {
        auto other = std::make_unique<Simulator::SimulatedHostIo>(m_file, m_real);
        std::string message;
        EXPECT_TRUE(other->start(message)) << message;
        return other;
    }

private:
    TempDirectory m_folder;
    std::string m_file;
    Platform::RealHostIo m_real;
    std::unique_ptr<Host> m_host;
    Platform::HostIo* m_previous = nullptr;
};

using SimulatedMachine = BasicSimulatedMachine<Simulator::SimulatedHostIo>;

// A link's target as the host in force serves it; "<none>" when there is no link.
inline std::string hostLink(const std::string& path)
{
    char target[256] = {};
    const ssize_t count = Platform::host().readlink(path.c_str(), target, sizeof target);
    return count < 0 ? "<none>" : std::string(target, static_cast<std::size_t>(count));
}

// A machine of one legacy controller with two drives holding one RAID 1 array of two
// logical drives, and one removable medium; `extra` is spliced into the root object.
inline std::string smallMachine(const std::string& extra = "")
{
    return R"({
  "controllers": [{
    "model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "SERIAL01", "firmware": "2.14",
    "pci": {"bus": 6, "device": 0, "function": 0},
    "cache": {"size": "256 MiB"}, "battery": {"count": 1},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"}
    ],
    "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
      {"raid": "1", "size": "100 GB", "uniqueId": "600508B1001C0102030405060708090A"},
      {"raid": "1", "size": "50 GB", "partitions": [{"size": "10 GB", "mountPoint": "/data"}]}]}],
    "enclosures": [{"port": "1I", "box": 1, "bays": 8, "model": "CAGE", "serialNumber": "C1"}]
  }],
  "removableMedia": [{"name": "Stick_A-0:0", "size": "1 GB"}],
  "bootDevices": [{"type": 2, "pci": {"bus": 6, "device": 0, "function": 0}, "description": "Array controller"},
                  {"type": 3, "description": "CD-ROM"}],
  "systemVariables": {"TQHIPL": "000102", "TQHORD": "01"})" +
           extra + "\n}\n";
}

} // namespace TestSupport
