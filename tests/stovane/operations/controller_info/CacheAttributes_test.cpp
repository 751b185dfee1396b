/*
 * Checks how two raw controller replies, the cache status and the identify data, become published
 * cache attributes. mapCache fills both with a working cache, lets the case change some fields and
 * hands them over as bytes; the test then reads one attribute back from the controller. Most
 * checks are tables run through CacheStatusTest and CacheRatioTest, where an empty expected value
 * means that the attribute must be absent. The tests of the transformation memory also script the
 * replies to further commands, which must be in place before mapCache runs because publishing the
 * attributes sends those commands.
 */
#include <gtest/gtest.h>

#include <functional>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/CacheRatio.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using Operations::ReadArrayControllerInfo;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;
using ReadsTest::privateText;
using ReadsTest::textOf;

using CacheChange = std::function<void(CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER&)>;

// A cache board with one charged battery, 256 units of memory of which none without battery,
// and one configured logical drive.
void mapCache(ControllerTree& tree, const CacheChange& change)
{
    // Both structures start zeroed, so flags and counters not set here are off, among them the
    // cache disable code and the size shift.
    CACHE_CONFIG_STATUS cache{};
    cache.dwCacheFlags = 1;
    cache.bBoardPresent = 1;
    cache.wBatteryCount = 1;
    cache.wBatteryStatus = 1;
    // Published sizes are twice these units, so with no shift 256 gives "512", 64 gives "128" and
    // 192 gives "384".
    cache.wTotalMemorySize = 256;
    cache.wReadCacheSize = 64;
    cache.wWriteCacheSize = 192;
    // The shares add up to 100, which is above the limit of 98, so the unchanged record publishes
    // no separate read and write sizes.
    cache.bPercentReadCache = 25;
    cache.bPercentWriteCache = 75;
    IDENTIFY_CONTROLLER identify{};
    identify.bConfiguredLogicalDrives = 1;
    // Runs after the defaults so that a case can override any of them, and before the conversion
    // to bytes, which would miss later changes.
    change(cache, identify);
    ReadArrayControllerInfo::publishCacheStatusAttributes(*tree.controller, ReadsTest::bytesOf(cache),
                                                          ReadsTest::bytesOf(identify));
}

// One row of a table: the change to make, the attribute to read and its expected text, where
// std::nullopt demands that it is absent. A null controllerState likewise demands that no
// controller state is published.
struct CacheCase {
    const char* what;
    CacheChange change;
    const char* attribute;
    std::optional<std::string> expected;
    const char* controllerState = nullptr;
};

// GoogleTest finds this by argument lookup and prints the row's description in place of its raw
// bytes.
void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.what; }

class CacheStatusTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(CacheStatusTest, PublishesTheCacheAsTheReplyShowsIt)
{
    const CacheCase& c = GetParam();
    ControllerStub stub;
    ControllerTree tree;
    mapCache(tree, c.change);
    EXPECT_EQ(textOf(*tree.controller, c.attribute), c.expected) << c.what;
    // Checked for every row, whichever attribute the row names, so a change that raises a
    // controller state by accident is caught throughout the tables.
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              c.controllerState != nullptr ? std::optional<std::string>(c.controllerState) : std::nullopt)
        << c.what;
}

// Leaves the defaults of mapCache as they are.
const auto asIs = [](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER&) {};

// The low flag bits choose the status: 0 is not configured and ignores the disable code, 0x02 is
// disabled for now, 0x06 for good. While disabled, the code picks the state: 0 gives wrong board,
// 17 read error, 31 incompatible module, and 10 or 4000 the general state. An enabled cache shows
// a state only for error bits: 0x19 possible data loss, 0x39 a detected error, while 0x11001 shows
// none. In 0x80039 bit 19 outranks those errors, and the failsafe flag then replaces the cache
// state but not the controller state.
INSTANTIATE_TEST_SUITE_P(
    StatusAndState, CacheStatusTest,
    ::testing::Values(
        CacheCase{"enabled", asIs, Names::ATTR_NAME_CACHE_STATUS, Names::ATTR_VALUE_CACHE_STATUS_OK},
        CacheCase{"enabled has no state", asIs, Names::ATTR_NAME_CACHE_STATE, std::nullopt},
        CacheCase{"not configured reads no code",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0; c.wCacheDisableCode = 1; },
                  Names::ATTR_NAME_CACHE_STATUS, Names::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED},
        CacheCase{"temporarily disabled",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x02; c.wCacheDisableCode = 1; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES},
        CacheCase{"read error is a cache problem",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x06; c.wCacheDisableCode = 17; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR,
                  Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
        CacheCase{"permanently disabled",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x06; c.wCacheDisableCode = 17; },
                  Names::ATTR_NAME_CACHE_STATUS, Names::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED,
                  Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
        CacheCase{"unnamed code 10", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x02; c.wCacheDisableCode = 10; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR},
        CacheCase{"code above 31", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x02; c.wCacheDisableCode = 4000; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_YOR},
        CacheCase{"code 31", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x02; c.wCacheDisableCode = 31; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE},
        CacheCase{"wrong board", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x02; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD,
                  Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM},
        CacheCase{"low battery data loss", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x19; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT},
        CacheCase{"detected error", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x39; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_YOR},
        CacheCase{"bits 12 and 16 are no error", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x11001; },
                  Names::ATTR_NAME_CACHE_STATE, std::nullopt},
        CacheCase{"incompatible module", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x80039; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE,
                  Names::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED},
        CacheCase{"failsafe speed overrides",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER& i) { c.dwCacheFlags = 0x80039; i.dwEvenMoreControllerFlags = 1U << 27; },
                  Names::ATTR_NAME_CACHE_STATE, Names::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED,
                  Names::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED},
        CacheCase{"flash detached", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.dwCacheFlags = 0x20001; },
                  Names::ATTR_NAME_FLASH_MEMORY_DETACHED, Names::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE},
        CacheCase{"flash installed",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER& i) { c.dwCacheFlags = 0x10001; i.dwYetMoreControllerFlags = 1U << 31; },
                  Names::ATTR_NAME_BRELLQUIST_INSTALLED, Names::ATTR_VALUE_BRELLQUIST_INSTALLED_TRUE},
        CacheCase{"no flash support", asIs, Names::ATTR_NAME_BRELLQUIST_INSTALLED, std::nullopt},
        CacheCase{"wait for room",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bCacheSupportFlags = 0x04; c.bCacheConfigurationFlags = 0x04; },
                  Names::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Names::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE},
        CacheCase{"firmware cannot wait", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bCacheConfigurationFlags = 0x04; },
                  Names::ATTR_NAME_WAIT_FOR_CACHE_ROOM, std::nullopt},
        CacheCase{"auto revision",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER& i) { c.bCacheAutoRev = 9; i.pbFeaturesSupported[3] = 0x06; },
                  Names::ATTR_NAME_CACHE_AUTO_REVISION, "9"},
        CacheCase{"no battery write cache", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bCacheConfigurationFlags = 0x02; },
                  Interface::StorageMod::LogicalDrive::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
                  Interface::StorageMod::LogicalDrive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Battery status and failures are bit masks with one bit per battery. With two batteries 0x0001 is
// not fully charged and 0x0003 is OK. A failed mask of 0x0002 wins over the charge, since mapCache
// leaves only the first battery charged in that row, and it is listed as "1" because numbering
// starts at 0. With no battery the count is still published as "0" but the status is left out. A
// missing board hides status and sizes, except that the split-cache flag, bit 13, still gives the
// read size.
INSTANTIATE_TEST_SUITE_P(
    BoardAndBatteries, CacheStatusTest,
    ::testing::Values(
        CacheCase{"board present", asIs, Names::ATTR_NAME_CACHE_BOARD_PRESENT, Names::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE},
        CacheCase{"no board", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bBoardPresent = 0; }, Names::ATTR_NAME_CACHE_BOARD_PRESENT,
                  Names::ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE},
        CacheCase{"no board, no status", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bBoardPresent = 0; },
                  Names::ATTR_NAME_CACHE_STATUS, std::nullopt},
        CacheCase{"no board, no sizes", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bBoardPresent = 0; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL, std::nullopt},
        CacheCase{"no board but split cache sizes",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER& i) { c.bBoardPresent = 0; i.dwEvenMoreControllerFlags = 1U << 13; },
                  Names::ATTR_NAME_CACHE_SIZE_READ, "128"},
        CacheCase{"no batteries", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 0; }, Names::ATTR_NAME_BATTERY_STATUS,
                  std::nullopt},
        CacheCase{"no batteries, count 0", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 0; },
                  Names::ATTR_NAME_BATTERY_PACK_COUNT, "0"},
        CacheCase{"not fully charged",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 2; c.wBatteryStatus = 0x0001; },
                  Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED},
        CacheCase{"charged", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 2; c.wBatteryStatus = 0x0003; },
                  Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_OK},
        CacheCase{"failed", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 2; c.wFailedBatteries = 0x0002; },
                  Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_FAILED},
        CacheCase{"failed list", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 2; c.wFailedBatteries = 0x0002; },
                  Names::ATTR_NAME_BATTERY_FAILED_LIST, "1"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A size is the units times 2, shifted left by the factor: 128 with factor 2 gives 128 * 2 * 4 =
// 1024. Factor 31 on 0xFFFF needs 64-bit arithmetic, and from 32 up the shift is refused and no
// total appears. Battery-backed memory is the total less the part without battery, (256 - 56) * 2
// = 400, and is held at 0 when 300 exceeds 256. It also serves as transformation memory, but only
// with every battery charged: one of two gives "0".
INSTANTIATE_TEST_SUITE_P(
    Sizes, CacheStatusTest,
    ::testing::Values(
        CacheCase{"total", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wTotalMemorySize = 128; c.bMemorySizeShiftFactor = 2; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL, "1024"},
        CacheCase{"percentages above 98 give no split sizes", asIs, Names::ATTR_NAME_CACHE_SIZE_READ, std::nullopt},
        CacheCase{"no percentages give split sizes",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 0; c.bPercentWriteCache = 0; },
                  Names::ATTR_NAME_CACHE_SIZE_WRITE, "384"},
        CacheCase{"split cache gives no total", [](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER& i) { i.dwEvenMoreControllerFlags = 1U << 13; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL, std::nullopt},
        CacheCase{"battery backed", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wNonBatteryBackedMemorySize = 56; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, "400"},
        CacheCase{"nothing battery backed", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wNonBatteryBackedMemorySize = 256; },
                  Names::ATTR_NAME_CACHE_HAS_BBWC, Names::ATTR_VALUE_CACHE_HAS_BBWC_FALSE},
        CacheCase{"more memory without battery than in all never underflows",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wNonBatteryBackedMemorySize = 300; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, "0"},
        CacheCase{"a shift of 32 is refused", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bMemorySizeShiftFactor = 32; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL, std::nullopt},
        CacheCase{"a refused shift leaves no battery-backed memory",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bMemorySizeShiftFactor = 200; },
                  Names::ATTR_NAME_CACHE_HAS_BBWC, Names::ATTR_VALUE_CACHE_HAS_BBWC_FALSE},
        CacheCase{"a shift of 31 is exact",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wTotalMemorySize = 0xFFFF; c.bMemorySizeShiftFactor = 31; },
                  Names::ATTR_NAME_CACHE_SIZE_TOTAL, "281470681743360"},
        CacheCase{"parity errors", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wParityReadErrors = 3; },
                  Names::ATTR_NAME_CACHE_PARITY_READ_ERRORS, "3"},
        CacheCase{"transformation memory is the battery-backed memory", asIs, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "512"},
        CacheCase{"no transformation memory while charging",
                  [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.wBatteryCount = 2; c.wBatteryStatus = 1; },
                  Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The read and write sizes are shown up to a percentage sum of 98, the sum included.
INSTANTIATE_TEST_SUITE_P(
    PercentageBound, CacheStatusTest,
    ::testing::Values(
        CacheCase{"97 percent", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 40; c.bPercentWriteCache = 57; },
                  Names::ATTR_NAME_CACHE_SIZE_READ, "128"},
        CacheCase{"98 percent", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 40; c.bPercentWriteCache = 58; },
                  Names::ATTR_NAME_CACHE_SIZE_READ, "128"},
        CacheCase{"98 percent, write", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 98; c.bPercentWriteCache = 0; },
                  Names::ATTR_NAME_CACHE_SIZE_WRITE, "384"},
        CacheCase{"99 percent", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 40; c.bPercentWriteCache = 59; },
                  Names::ATTR_NAME_CACHE_SIZE_READ, std::nullopt},
        CacheCase{"99 percent, write", [](CACHE_CONFIG_STATUS& c, IDENTIFY_CONTROLLER&) { c.bPercentReadCache = 0; c.bPercentWriteCache = 99; },
                  Names::ATTR_NAME_CACHE_SIZE_WRITE, std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Twice the expansion size of the reply is published, 40000 giving 80000, and it is held to 65535
// unless the identify data has controller flag 0x04. That flag is what the board column switches;
// the cache board itself is present in both rows.
TEST(CacheSizeAttributes, ExpansionAbilityGivesTheTransformationMemoryCappedWithoutBoard)
{
    const struct {
        bool board;
        std::string size;
    } cases[] = {{false, "65535"}, {true, "80000"}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree;
        SENSE_EXPANSION_ABILITY ability{};
        ability.dwExpansionMemorySize = 40000;
        // Must be scripted before mapCache, which makes the operation ask for it.
        stub.answer(CONTROLLER_HANDLE, 0x59, ReadsTest::bytesOf(ability));
        mapCache(tree, [&](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER& i) {
            // Bit 22 makes the size come from the expansion ability; without it the battery-backed
            // memory would give "512".
            i.dwYetMoreControllerFlags = 1U << 22;
            i.bControllerFlags = c.board ? 0x04 : 0x00;
        });
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), c.size);
    }
}

TEST(CacheSizeAttributes, AFailedExpansionAbilityGivesNoTransformationMemory)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.fail(CONTROLLER_HANDLE, 0x59);
    mapCache(tree, [](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER& i) { i.dwYetMoreControllerFlags = 1U << 22; });
    // There is no fallback to the battery-backed memory: mapCache describes 512 of it, and a
    // failed command still leaves "0".
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), "0");
}

// The controller's own battery is charged and sound in both rows, so only the partner's record can
// turn "512" into "0".
TEST(CacheSizeAttributes, ARemotePartnerWithAFailedBatteryLeavesNoTransformationMemory)
{
    const struct {
        std::uint16_t partnerFailed;
        std::string size;
    } cases[] = {{0x0001, "0"}, {0x0000, "512"}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_REMOTE);
        REDUNDANT_CONTROLLER_PARAMETERS redundant{};
        // This mode, on a controller with a remote location, goes with the partner's cache status
        // being asked for.
        redundant.bCurrentControllerMode = 0x10;
        stub.answer(CONTROLLER_HANDLE, 0x82, ReadsTest::bytesOf(redundant));
        CACHE_CONFIG_STATUS partner{};
        partner.bBoardPresent = 1;
        partner.wBatteryCount = 1;
        partner.wBatteryStatus = 1;
        partner.wFailedBatteries = c.partnerFailed;
        // The answer is tied to selector 1 << 8, under which the partner's status is requested.
        stub.answer(CONTROLLER_HANDLE, 0xC1, ReadsTest::bytesOf(partner), 1U << 8);
        mapCache(tree, [](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER&) {});
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), c.size) << c.partnerFailed;
        // The partner is asked exactly once, whatever its battery state.
        EXPECT_EQ(stub.sentWith(0xC1).size(), 1U);
    }
}

// Ties two results to the controller model and its firmware version. The first model needs an
// update at 1.20 but not at 2.02, and the old version also caps the memory at 65535. The second
// needs one at 3.6 without being capped, and a version that is no number counts as too old. The
// last model has no threshold, so even 0.1 passes.
TEST(CacheSizeAttributes, SurfaceAnalysisFirmwareThresholdsAndTheBoardFlag)
{
    const struct {
        const char* name;
        const char* firmware;
        const char* update;
        std::string transformation;
    } cases[] = {
        {Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, "1.20", Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE, "65535"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, "2.02", Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE, "80000"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, "3.6", Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE, "80000"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, "abc", Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE, "80000"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, "0.1", Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_FALSE, "80000"},
    };
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(c.name);
        // Published before mapCache, because the version is read from the controller while the
        // attributes are worked out.
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_FIRMWARE_VERSION, c.firmware);
        SENSE_EXPANSION_ABILITY ability{};
        ability.dwExpansionMemorySize = 40000;
        stub.answer(CONTROLLER_HANDLE, 0x59, ReadsTest::bytesOf(ability));
        mapCache(tree, [](CACHE_CONFIG_STATUS&, IDENTIFY_CONTROLLER& i) {
            i.dwYetMoreControllerFlags = 1U << 22;
            // Set in every row, so the cap in the first row comes from model and firmware and not
            // from a missing flag.
            i.bControllerFlags = 0x04;
        });
        EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE), c.update) << c.firmware;
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_TRANSFORMATION_CACHE_SIZE), c.transformation) << c.firmware;
    }
}

// A null location leaves the attribute out, and such a controller gets no ratio from this path,
// like the model in the second row despite its local location.
TEST(CacheSizeAttributes, TheRatioIsLeftToLocalControllersOutsideTheQuolveModels)
{
    const struct {
        const char* name;
        const char* location;
        bool ratio;
    } cases[] = {{Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_LOCAL, true},
                 {Names::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI, Names::ATTR_VALUE_LOCATION_LOCAL, false},
                 {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr, false}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(c.name, c.location);
        // An old value is planted so that the two refused rows show it being removed, not merely
        // left unpublished.
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_CACHE_RATIO, "stale");
        mapCache(tree, asIs);
        EXPECT_EQ(tree.controller->HasAttribute(Names::ATTR_NAME_CACHE_RATIO), c.ratio) << c.name;
    }
}

// The cache ratio of a local controller and of a storage system (no location).
struct RatioCase {
    const char* what;
    // With no configured logical drive the current split is ignored and the default one is
    // published as current.
    std::uint8_t logicalDrives;
    std::uint16_t total;
    // When this equals the total, nothing is battery backed, and the rows expect the whole cache
    // to go to reading.
    std::uint16_t nonBattery;
    std::uint16_t read;
    std::uint16_t write;
    std::uint8_t readPercent;
    std::uint8_t writePercent;
    // The default shares; when both are 0 the default ratio becomes 50/50.
    std::uint8_t defaultRead;
    std::uint8_t defaultWrite;
    // Selects the rounding as well as the location: local controllers round to steps of 5 percent,
    // storage systems cut down to tenths.
    bool local;
    const char* ratio;
    const char* defaultRatio;
};

// Names the row in GoogleTest's output, as for CacheCase.
void PrintTo(const RatioCase& c, std::ostream* out) { *out << c.what; }

class CacheRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(CacheRatioTest, PublishesTheCurrentAndTheDefaultSplit)
{
    const RatioCase& c = GetParam();
    // False leaves the location out, which makes the device count as a storage system here.
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, c.local ? Names::ATTR_VALUE_LOCATION_LOCAL : nullptr);
    IDENTIFY_CONTROLLER identify{};
    identify.bConfiguredLogicalDrives = c.logicalDrives;
    CACHE_CONFIG_STATUS cache{};
    cache.wTotalMemorySize = c.total;
    cache.wNonBatteryBackedMemorySize = c.nonBattery;
    cache.wReadCacheSize = c.read;
    cache.wWriteCacheSize = c.write;
    cache.bPercentReadCache = c.readPercent;
    cache.bPercentWriteCache = c.writePercent;
    cache.bDefaultPercentReadCache = c.defaultRead;
    cache.bDefaultPercentWriteCache = c.defaultWrite;
    // The identify data comes first here and the cache status second, the reverse of the call in
    // mapCache.
    Operations::publishCacheRatio(*tree.controller, ReadsTest::bytesOf(identify), ReadsTest::bytesOf(cache));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_RATIO), c.ratio);
    // The default ratio is looked up with privateText, unlike the current one.
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_DEFAULT_CACHE_RATIO), c.defaultRatio);
}

// Shares that add up to 100 are used directly, so 0 and 100 give 0/100, while 50 and 49 are passed
// over for the sizes. Locally 333 and 667 of 1000 round to 35/65, and 120 and 880 to 10/90. For a
// storage system 333 of 1000 is three full tenths, 30/70, and 999 still only 90/10. A part larger
// than the total, such as 150 of 100, gives the default. A zero total never divides: it gives
// 100/0 when the part without battery is 0 too, and the default 30/70 when that part is 1.
INSTANTIATE_TEST_SUITE_P(
    Splits, CacheRatioTest,
    ::testing::Values(
        RatioCase{"no logical drive", 0, 100, 0, 10, 90, 10, 90, 0, 0, true, "ATTR_VALUE_CACHE_RATIO_50_50", "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"defaults", 0, 100, 0, 0, 0, 0, 0, 25, 75, true, "ATTR_VALUE_CACHE_RATIO_25_75", "ATTR_VALUE_CACHE_RATIO_25_75"},
        RatioCase{"no battery backing", 0, 100, 100, 0, 0, 0, 0, 25, 75, true, "ATTR_VALUE_CACHE_RATIO_100_0",
                  "ATTR_VALUE_CACHE_RATIO_100_0"},
        RatioCase{"percentages", 1, 100, 0, 0, 0, 0, 100, 0, 0, true, "ATTR_VALUE_CACHE_RATIO_0_100", "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"no sizes", 1, 100, 0, 0, 0, 50, 49, 0, 0, true, "ATTR_VALUE_CACHE_RATIO_100_0", "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"local rounding", 1, 1000, 0, 333, 667, 0, 0, 0, 0, true, "ATTR_VALUE_CACHE_RATIO_35_65",
                  "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"local rounding down", 1, 1000, 0, 120, 880, 0, 0, 0, 0, true, "ATTR_VALUE_CACHE_RATIO_10_90",
                  "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"storage system tenths", 1, 1000, 0, 333, 0, 0, 0, 0, 0, false, "ATTR_VALUE_CACHE_RATIO_30_70",
                  "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"storage system nine tenths", 1, 1000, 0, 999, 0, 0, 0, 0, 0, false, "ATTR_VALUE_CACHE_RATIO_90_10",
                  "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"a zero total falls back to the default", 1, 0, 0, 10, 10, 0, 0, 30, 70, true, "ATTR_VALUE_CACHE_RATIO_100_0",
                  "ATTR_VALUE_CACHE_RATIO_100_0"},
        RatioCase{"a zero total of a storage system", 1, 0, 1, 10, 10, 0, 0, 30, 70, false, "ATTR_VALUE_CACHE_RATIO_30_70",
                  "ATTR_VALUE_CACHE_RATIO_30_70"},
        RatioCase{"a read part above the total falls back", 1, 100, 0, 150, 0, 0, 0, 0, 0, false,
                  "ATTR_VALUE_CACHE_RATIO_50_50", "ATTR_VALUE_CACHE_RATIO_50_50"},
        RatioCase{"a local part above the total falls back", 1, 100, 0, 10, 150, 0, 0, 40, 60, true,
                  "ATTR_VALUE_CACHE_RATIO_40_60", "ATTR_VALUE_CACHE_RATIO_40_60"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
