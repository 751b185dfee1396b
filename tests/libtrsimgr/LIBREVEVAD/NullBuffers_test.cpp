// Null buffers with a non-zero size through the exported interface of the built library, on the
// demo machine: every information, set and control code of the root, a device class and the
// devices, and every buffer a request record points to, is refused with 1 (the buffer does
// not hold the record), the size left as it was. Each table runs in a child process of its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/SimulatedLibrary.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;

namespace {

// Far above every record's minimum size.
constexpr std::uint32_t claimedSize = 4096;

class Library : public TrsimgrTest::SimulatedLibrary {
public:
    explicit Library(const std::string& machineFile) : SimulatedLibrary(machineFile, TRSIMGR_LIBRARY_PATH) {}

    // The code of the family on `handle` with a null buffer; the size must come back unchanged.
    std::uint32_t withNullBuffer(void* handle, CodeFamily family, std::uint32_t code)
    {
        std::uint32_t size = claimedSize;
        const auto signedCode = static_cast<std::int32_t>(code);
        std::uint32_t result = 0;
        if (family == CodeFamily::info)
            result = getObjectInfo(handle, signedCode, 0, nullptr, &size);
        else if (family == CodeFamily::set)
            result = setObjectInfo(handle, signedCode, 0, nullptr, &size);
        else
            result = controlObject(handle, signedCode, Direction::fromDevice, nullptr, &size, nullptr, 0);
        EXPECT_EQ(size, claimedSize) << code;
        return result;
    }

    // Every code of the table that `receiver` answers, each with a null buffer; a device class
    // answers only information codes (8 itself, the others through its top device).
    void expectEveryCodeRefused(void* handle, std::uint8_t receiver, const char* what, bool classHandle = false)
    {
        for (const CodeSpec& row : CODE_TABLE) {
            if ((row.receivers & receiver) == 0)
                continue;
            const bool answered = !classHandle || row.family == CodeFamily::info;
            EXPECT_EQ(withNullBuffer(handle, row.family, row.code),
                      answered ? Result::bufferTooSmall : Result::notSupported)
                << what << " " << std::hex << row.code;
        }
    }
};

class NullBuffers : public ::testing::Test {
protected:
    std::string demoMachine()
    {
        std::filesystem::copy_file(DEMO_MACHINE, file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }

    TestSupport::TempDirectory folder{"null-buffers"};
    std::string file = folder.file("machine.json");
};

} // namespace

TEST_F(NullBuffers, EveryCodeOfTheRootTheClassesAndTheDevicesRefusesANullBuffer)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  lib.expectEveryCodeRefused(nullptr, Receiver::root, "root");
                  void* arrays = nullptr;
                  ASSERT_EQ(lib.openObject(nullptr, ObjectType::hostArray, &arrays, nullptr, nullptr), Result::success);
                  lib.expectEveryCodeRefused(arrays, Receiver::root | Receiver::device, "class", true);
                  const std::vector<void*> controllers = lib.children(arrays, ObjectType::hostController);
                  ASSERT_FALSE(controllers.empty());
                  const std::vector<void*> logicalDrives = lib.children(controllers[0], ObjectType::logicalDisk);
                  ASSERT_FALSE(logicalDrives.empty());
                  const std::vector<void*> adapters = lib.devicesOf(ObjectType::hostScsi, ObjectType::hostController);
                  ASSERT_FALSE(adapters.empty());
                  lib.expectEveryCodeRefused(controllers[0], Receiver::device, "controller");
                  lib.expectEveryCodeRefused(logicalDrives[0], Receiver::device, "logical drive");
                  lib.expectEveryCodeRefused(adapters[0], Receiver::device, "CSMI adapter");
              }),
              0);
}

TEST_F(NullBuffers, ARequestWhoseBufferIsNullWithALengthIsRefusedUnsent)
{
    const std::string machineFile = demoMachine();
    EXPECT_EQ(runInChild([&] {
                  Library lib(machineFile);
                  void* controller = lib.devicesOf(ObjectType::hostArray, ObjectType::hostController).at(0);
                  void* adapter = lib.devicesOf(ObjectType::hostScsi, ObjectType::hostController).at(0);
                  std::uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
                  std::uint8_t data[36] = {};
                  std::uint8_t sense[32] = {};
                  const REVEVAD_SCSI_REQUEST whole{inquiry, sizeof inquiry, data, sizeof data, 0, 5, 0, {}, sense,
                                                   sizeof sense, 0, {}};
                  struct Case {
                      const char* what;
                      REVEVAD_SCSI_REQUEST request;
                  };
                  std::vector<Case> cases = {{"command block", whole}, {"data", whole}, {"sense", whole}};
                  cases[0].request.cdb = nullptr;
                  cases[1].request.dataBuffer = nullptr;
                  cases[2].request.senseBuffer = nullptr;
                  for (Case& c : cases) {
                      REVEVAD_SCSI_REQUEST scsi = c.request;
                      EXPECT_EQ(lib.control(controller, ControlCode::scsiRequest, Direction::fromDevice, scsi),
                                Result::bufferTooSmall)
                          << c.what;
                      EXPECT_EQ(scsi.dataLength, sizeof data) << c.what;
                      REVEVAD_PASSTHRU_REQUEST passthrough{{}, c.request};
                      EXPECT_EQ(lib.control(controller, ControlCode::passthruRequest, Direction::fromDevice, passthrough),
                                Result::bufferTooSmall)
                          << c.what;
                  }
                  REVEVAD_TOLK_REQUEST noData{0x11, 0, 0, nullptr, 512, 5, sense, sizeof sense, 0, 0, 0, 0};
                  EXPECT_EQ(lib.control(controller, ControlCode::tolkRequest, Direction::fromDevice, noData),
                            Result::bufferTooSmall);
                  std::uint8_t reply[512] = {};
                  REVEVAD_TOLK_REQUEST noSense{0x11, 0, 0, reply, sizeof reply, 5, nullptr, sizeof sense, 0, 0, 0, 0};
                  EXPECT_EQ(lib.control(controller, ControlCode::tolkRequest, Direction::fromDevice, noSense),
                            Result::bufferTooSmall);
                  REVEVAD_CSMI_REQUEST csmi{nullptr, 1024, 0xFFFFFFFF};
                  EXPECT_EQ(lib.control(adapter, ControlCode::csmiRequest, 0xCC770001, csmi), Result::bufferTooSmall);
                  EXPECT_EQ(csmi.returnCode, 0xFFFFFFFFu);
                  // A null buffer with a length of 0 is no buffer at all, and the request goes.
                  REVEVAD_SCSI_REQUEST testUnitReady{};
                  std::uint8_t ready[6] = {};
                  testUnitReady.cdb = ready;
                  testUnitReady.cdbLength = sizeof ready;
                  testUnitReady.timeoutSeconds = 5;
                  EXPECT_EQ(lib.control(controller, ControlCode::scsiRequest, Direction::noData, testUnitReady),
                            Result::success);
              }),
              0);
}
