#include "diagnostics/DumpDriveMaps.h"

#include "tests/stovane/commands/ScriptedDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::putDWord;
using TestSupport::putWord;

using Bytes = std::vector<std::uint8_t>;

template <class View>
std::unique_ptr<DriveMap> build(TOLKDevice& controller, const Bytes& payload)
{
    return std::make_unique<View>(controller, payload);
}

struct ViewCase {
    const char* title;
    std::function<std::unique_ptr<DriveMap>(TOLKDevice&, const Bytes&)> make;
    std::uint16_t physicalLimit;
    std::uint16_t logicalLimit;
    std::uint32_t payloadSize;
    std::function<void(Bytes&)> fill;
    std::uint32_t entries;
    std::uint8_t offsetFieldWidth;
    bool loadFailed;
    // An entry (a drive bit for bit maps) that must read as the value; value 0 skips the check.
    std::uint32_t drive;
    std::uint64_t value;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.title; }

class DumpDriveMapView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DumpDriveMapView, TakesTheMapFromThePlaceTheLimitsChoose)
{
    const ViewCase& c = GetParam();
    TestSupport::ScriptedTOLKDevice controller;
    controller.physicalDriveLimit = c.physicalLimit;
    controller.logicalDriveLimit = c.logicalLimit;
    Bytes payload(c.payloadSize, 0);
    c.fill(payload);

    const std::unique_ptr<DriveMap> view = c.make(controller, payload);
    EXPECT_EQ(view->getMaxDrives(), c.entries) << c.title;
    EXPECT_EQ(view->getLocationFieldWidth(), c.offsetFieldWidth) << c.title;
    EXPECT_EQ(view->loadFailed(), c.loadFailed) << c.title;
    if (c.value == 0) {
        return;
    }
    if (view->getEntrySize() == 0) {
        EXPECT_TRUE(view->isDriveSet(c.drive)) << c.title;
        EXPECT_EQ(view->count(), 1u) << c.title;
        return;
    }
    std::uint64_t entry = 0;
    ASSERT_TRUE(view->getEntry(c.drive, entry)) << c.title;
    EXPECT_EQ(entry, c.value) << c.title;
}

using namespace DumpDriveMaps;

INSTANTIATE_TEST_SUITE_P(
    Views, DumpDriveMapView,
    ::testing::Values(
        ViewCase{"present drives, 128-drive field", build<DrivePresentMap>, 128, 32, 512,
                 [](Bytes& p) { p[54 + 15] = 0x80; p[18] = 0xFF; }, 128, 0, false, 127, 1},
        ViewCase{"present drives, extended map", build<DrivePresentMap>, 256, 32, 512,
                 [](Bytes& p) { putWord(p, 162, 400); p[400 + 25] = 0x01; p[54] = 0xFF; }, 256, 2, false, 200, 1},
        ViewCase{"present drives, extended map past the reply", build<DrivePresentMap>, 256, 32, 512,
                 [](Bytes& p) { putWord(p, 162, 500); }, 256, 2, true, 0, 0},
        ViewCase{"present drives, extended map absent", build<DrivePresentMap>, 256, 32, 512, [](Bytes&) {}, 256, 2,
                 true, 0, 0},
        ViewCase{"installed drives", build<InstalledDriveMap>, 128, 32, 1024, [](Bytes& p) { p[216 + 1] = 0x04; }, 128,
                 0, false, 10, 1},
        ViewCase{"drives on the bus, extended", build<BusDriveMap>, 1024, 32, 1024,
                 [](Bytes& p) { putWord(p, 407, 600); p[600 + 127] = 0x80; }, 1024, 2, false, 1023, 1},
        ViewCase{"threshold violations, extended", build<ThresholdViolationFlags>, 300, 32, 1024,
                 [](Bytes& p) { putWord(p, 256, 512); p[512 + 299] = 0x07; }, 300, 2, false, 299, 7},
        ViewCase{"threshold violations, count past the reply", build<ThresholdViolationFlags>, 1000, 32, 512,
                 [](Bytes& p) { putWord(p, 256, 300); }, 1000, 2, true, 0, 0},
        ViewCase{"surface analysis status, fixed field", build<SurfaceAnalysisStatus>, 128, 32, 1536,
                 [](Bytes& p) { p[1230 + 31] = 0x03; }, 32, 0, false, 31, 3},
        ViewCase{"surface analysis status, extended words", build<SurfaceAnalysisStatus>, 128, 64, 1536,
                 [](Bytes& p) { putDWord(p, 1394, 1000); putWord(p, 1000 + 2 * 63, 0x0102); }, 64, 4, false, 63,
                 0x0102},
        ViewCase{"surface analysis status, extended words ending past the reply", build<SurfaceAnalysisStatus>, 128,
                 64, 1536, [](Bytes& p) { putDWord(p, 1394, 1422); }, 64, 4, true, 0, 0},
        ViewCase{"controller resets", build<ControllerResets>, 128, 32, 1536,
                 [](Bytes& p) { putWord(p, 526 + 2 * 5, 9); }, 32, 0, false, 5, 9},
        ViewCase{"blocks reassigned", build<BlocksReassigned>, 128, 32, 1536,
                 [](Bytes& p) { putDWord(p, 590 + 4 * 31, 0xCAFE); }, 32, 0, false, 31, 0xCAFE},
        ViewCase{"pass time and count", build<SurfaceAnalysisPassCount>, 128, 32, 1536,
                 [](Bytes& p) { putDWord(p, 398, 77); }, 32, 0, false, 0, 77},
        ViewCase{"pass time", build<SurfaceAnalysisPassTime>, 128, 32, 1536, [](Bytes& p) { putDWord(p, 270 + 4, 5); },
                 32, 0, false, 1, 5},
        ViewCase{"inconsistent blocks, fixed field", build<InconsistentBlock>, 128, 32, 1536,
                 [](Bytes& p) { putDWord(p, 1262 + 4 * 2, 0x11); }, 32, 0, false, 2, 0x11},
        ViewCase{"inconsistent blocks, extended quad words", build<InconsistentBlock>, 128, 64, 1536,
                 [](Bytes& p) { putDWord(p, 1414, 1000); p[1000 + 8 * 63 + 7] = 0x01; }, 64, 4, false, 63,
                 0x0100000000000000ull},
        ViewCase{"inconsistent blocks, offset that wraps around", build<InconsistentBlock>, 128, 64, 1536,
                 [](Bytes& p) { putDWord(p, 1414, 0xFFFFFF00u); }, 64, 4, true, 0, 0},
        ViewCase{"current block, 128-drive field", build<CurrentBlock>, 128, 32, 1536,
                 [](Bytes& p) { putDWord(p, 718 + 4 * 127, 42); putDWord(p, 102, 1); }, 128, 0, false, 127, 42},
        ViewCase{"current block, extended in a longer reply", build<CurrentBlock>, 256, 32, 4096,
                 [](Bytes& p) { putDWord(p, 1418, 1536); putDWord(p, 1536 + 8 * 255, 3); }, 256, 4, false, 255, 3}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
