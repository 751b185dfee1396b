// Discovery through the built library when a controller leaves one kind of command
// unanswered (an injected time-out of 1 second): each walk over the controller's units gives
// the controller up at the first unanswered command of its pass instead of paying the
// time-out once per unit, and what the walk cannot learn without the command is as the
// walk makes it for a failed one. The whole discovery's time is bounded as a guard against
// a walk that pays the time-out for every unit number (256 seconds and more); each case runs
// in a child process of its own.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/SimulatedLibrary.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;

namespace {

// Far above what a discovery pays for one unanswered command per walk and controller, far
// below what it pays for one per unit number.
constexpr auto discoveryBound = std::chrono::seconds(30);

// One controller of each family, with logical drives, drives and (the older one) a tape drive.
const char machineText[] = R"({
  "controllers": [
    {
      "model": "Vantis Beltorn", "family": "legacy", "slot": 2, "serialNumber": "LEGACY01", "firmware": "2.14",
      "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
        {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
        {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"}
      ],
      "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}, {"raid": "1", "size": "50 GB"}]}],
      "tapes": [{"model": "TARSEL Ultrium 6", "serialNumber": "TAPE01"}]
    },
    {
      "model": "Vantis Bramolen SAS", "family": "sas", "slot": 4, "serialNumber": "SAS01", "firmware": "6.60",
      "drives": [
        {"port": "1I", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "S1", "model": "TARSEL EG0600"},
        {"port": "1I", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "S2", "model": "TARSEL EG0600"}
      ],
      "arrays": [{"drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}]}]
    }
  ],
  "faults": [
    {"kind": "timeout", "controller": 0, "controllerCommand": "@", "seconds": 1},
    {"kind": "timeout", "controller": 1, "controllerCommand": "@", "seconds": 1}
  ]
})";

std::string machineWithTimeoutOn(const std::string& command)
{
    std::string text = machineText;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
        text.replace(at, 1, command);
    return text;
}

class UnansweredCommands : public ::testing::Test {
protected:
    std::string machine(const std::string& command)
    {
        std::ofstream(file) << machineWithTimeoutOn(command);
        return file;
    }

    TestSupport::TempDirectory folder{"unanswered"};
    std::string file = folder.file("machine.json");
};

// What each controller shows when one kind of command goes unanswered, in controller order.
struct Expected {
    const char* command;
    std::vector<std::size_t> logicalDrives;
    std::vector<std::size_t> physicalDrives;
    std::vector<std::size_t> tapeDrives;
};

} // namespace

TEST_F(UnansweredCommands, EachWalkGivesItsControllerUpOnceAndTheDiscoveryEndsInBoundedTime)
{
    // Identify logical drive unanswered: no logical drive can be told to exist. Identify
    // physical drive unanswered: the older family's drives are all still made, with their
    // default addresses (the SAS family does not ask it). Special inquiry unanswered: no
    // tape drive can be told to be one. Logical drive status answers only presence, and
    // identify controller unanswered leaves nothing to walk.
    const std::vector<Expected> cases = {
        {"0x10", {0, 0}, {3, 2}, {1, 0}},
        {"0x15", {2, 1}, {3, 2}, {1, 0}},
        {"0x92", {2, 1}, {3, 2}, {0, 0}},
        {"0x12", {2, 1}, {3, 2}, {1, 0}},
        {"0x11", {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Expected& expected : cases) {
        const std::string machineFile = machine(expected.command);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runInChild([&] {
                      TrsimgrTest::SimulatedLibrary lib(machineFile, TRSIMGR_LIBRARY_PATH);
                      const std::vector<void*> controllers =
                          lib.devicesOf(ObjectType::hostArray, ObjectType::hostController);
                      ASSERT_EQ(controllers.size(), 2u);
                      for (std::size_t c = 0; c < controllers.size(); ++c) {
                          EXPECT_EQ(lib.children(controllers[c], ObjectType::logicalDisk).size(),
                                    expected.logicalDrives[c])
                              << expected.command << " controller " << c;
                          EXPECT_EQ(lib.children(controllers[c], ObjectType::physicalDisk).size(),
                                    expected.physicalDrives[c])
                              << expected.command << " controller " << c;
                          EXPECT_EQ(lib.children(controllers[c], ObjectType::tape).size(), expected.tapeDrives[c])
                              << expected.command << " controller " << c;
                      }
                  }),
                  0)
            << expected.command;
        EXPECT_LT(std::chrono::steady_clock::now() - start, discoveryBound) << expected.command;
    }
}

// A controller that stops answering after a first discovery keeps what that one found: the
// later pass gives it up and leaves its logical drives and tape drive as they were, rather
// than reporting them vanished.
TEST_F(UnansweredCommands, AControllerThatStopsAnsweringKeepsWhatTheLastPassFound)
{
    std::string healthy = machineText;
    healthy.replace(healthy.find(",\n  \"faults\""), std::string::npos, "\n}");
    std::ofstream(file) << healthy;
    const std::string machineFile = file;
    EXPECT_EQ(runInChild([&] {
                  TrsimgrTest::SimulatedLibrary lib(machineFile, TRSIMGR_LIBRARY_PATH);
                  const std::vector<void*> controllers =
                      lib.devicesOf(ObjectType::hostArray, ObjectType::hostController);
                  ASSERT_EQ(controllers.size(), 2u);
                  const std::vector<std::size_t> logicalDrives = {2, 1};
                  for (std::size_t c = 0; c < controllers.size(); ++c)
                      ASSERT_EQ(lib.children(controllers[c], ObjectType::logicalDisk).size(), logicalDrives[c]);
                  ASSERT_EQ(lib.children(controllers[0], ObjectType::tape).size(), 1u);
                  for (const char* command : {"0x10", "0x92"}) {
                      std::ofstream(machineFile) << machineWithTimeoutOn(command);
                      // The class rescanned: every object below it discovers anew when next asked.
                      void* arrays = nullptr;
                      ASSERT_EQ(lib.openObject(nullptr, ObjectType::hostArray | rescanFlag, &arrays, nullptr, nullptr),
                                Result::success);
                      ASSERT_EQ(lib.children(arrays, ObjectType::hostController), controllers);
                      for (std::size_t c = 0; c < controllers.size(); ++c) {
                          for (std::int32_t index = 0; index < static_cast<std::int32_t>(logicalDrives[c]); ++index) {
                              void* drive = nullptr;
                              EXPECT_EQ(lib.enumObject(controllers[c], ObjectType::logicalDisk, index,
                                                       &drive, nullptr, nullptr),
                                        Result::success)
                                  << command << " controller " << c << " drive " << index;
                          }
                      }
                      void* tape = nullptr;
                      EXPECT_EQ(lib.enumObject(controllers[0], ObjectType::tape, 0, &tape, nullptr, nullptr),
                                Result::success)
                          << command;
                  }
              }),
              0);
}
