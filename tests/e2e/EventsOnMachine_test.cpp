// The information-manager events over the built library on a simulated machine: a child
// process discovers the machine as the program does and subscribes to the information-manager
// event source on the root; the test then plugs a drive into the machine file, and the child
// writes the events it received about physical drives.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DeviceModelRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/EventSource.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageControlNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/EventSourceRadiVuraziz.h"
#include "support/TempDirectory.h"

namespace {

namespace Event = Interface::MAVEMod::Event;
namespace Drive = Interface::StorageMod::PhysicalDrive;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
// Generous bounds against hangs; the events come within a few seconds.
constexpr auto EVENT_WAIT = std::chrono::seconds(30);
constexpr auto STEP = std::chrono::milliseconds(100);

// Keeps "qualifier serial-number" (without its padding) of every event on a physical drive.
class DriveEvents : public Core::EventSubscriber {
public:
    void PublishEvent(const Core::AttributeSource& event) override
    {
        if (!event.HasAttributeAndIs(Event::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            return;
        std::string serialNumber = event.GetValueFor(Drive::ATTR_NAME_SERIAL_NUMBER).c_str();
        serialNumber.erase(serialNumber.find_last_not_of(' ') + 1);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::string(event.GetValueFor(Event::ATTR_NAME_EVENT_QUALIFIER).c_str()) + " " + serialNumber);
    }
    std::vector<std::string> lines()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Waits (bounded) until the file exists.
bool waitForFile(const std::string& path)
{
    for (auto waited = std::chrono::milliseconds(0); waited < EVENT_WAIT; waited += STEP) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(STEP);
    }
    return false;
}

// Subscribes, says so with the file `ready`, and writes the drive events to `output` once the
// refresh that brought the first one is over (or the bound ran out).
[[noreturn]] void watchInChild(const std::string& machine, const std::string& ready,
                               const std::string& output)
{
    setenv("REVEVAD_SIMULATION", machine.c_str(), 1);
    const Common::shared_ptr<Core::Device> root = E2E::discoverMachine();
    if (!root)
        std::_Exit(1);
    EventSourceRadiVuraziz source;
    Common::shared_ptr<DriveEvents> events(new DriveEvents);
    const Common::shared_ptr<Core::EventSubscriber> subscriber(events);
    Core::EventSourceAttributes attributes;
    attributes[Interface::StorageMod::EventSourceRadiVuraziz::ATTR_NAME_DELAY_TOLERANCE] = Core::AttributeValue("1000");
    source.Start(attributes, root, subscriber, Core::EventContext());
    // The thread registers and copies the tree before it waits for notifications.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::ofstream(ready) << "ready\n";
    for (auto waited = std::chrono::milliseconds(0); waited < EVENT_WAIT && events->lines().empty(); waited += STEP)
        std::this_thread::sleep_for(STEP);
    source.Stop(root, subscriber);
    std::ofstream out(output);
    for (const std::string& line : events->lines())
        out << line << '\n';
    out.close();
    std::_Exit(0);
}

// The library notices the change of the controller's drives, the event thread refreshes its copy
// of the tree, and the subscriber is told of the new drive (and only of it).
TEST(EventsOnMachine, ADrivePluggedInWhileSubscribedGivesANewDeviceEvent)
{
    const TestSupport::TempDirectory folder("stovane-events");
    const std::string machine = folder.file("machine.json");
    std::filesystem::copy_file(DEMO_MACHINE, machine);
    const std::string ready = folder.file("ready");
    const std::string output = folder.file("events.txt");

    const pid_t child = fork();
    if (child == 0)
        watchInChild(machine, ready, output);
    ASSERT_TRUE(waitForFile(ready)) << "the child never subscribed";

    nlohmann::json described;
    std::ifstream(machine) >> described;
    nlohmann::json& drives = described["controllers"][1]["drives"];
    nlohmann::json added = drives[4];
    added["bay"] = 5;
    added["serialNumber"] = "HOTPLUG00001";
    drives.push_back(added);
    std::ofstream(machine + ".new") << described.dump(2);
    std::filesystem::rename(machine + ".new", machine);

    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(E2E::linesOf(output),
              (std::vector<std::string>{std::string(Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE) + " HOTPLUG00001"}));
}

} // namespace
