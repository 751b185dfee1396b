#include <gtest/gtest.h>

#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/HardwareSettings.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ControllerParameterAttributes.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/controller_info/SurfaceAnalysisAttributes.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using ReadsTest::Bytes;
using ReadsTest::ControllerTree;
using ReadsTest::privateText;
using ReadsTest::textOf;

IDENTIFY_CONTROLLER identifyWith(std::uint8_t logicalDrives)
{
    IDENTIFY_CONTROLLER identify{};
    identify.bConfiguredLogicalDrives = logicalDrives;
    return identify;
}

// A Sense Surface Status reply with a settings block at the given offset (0: none).
Bytes surfaceReply(std::uint16_t delay, std::uint32_t settingsOffset, std::uint32_t options, std::uint16_t priority)
{
    SURFACE_STATUS surface{};
    surface.wSurfaceDelay = delay;
    surface.dwOffsetToControllerSurfaceAnalysis = settingsOffset;
    Bytes bytes = ReadsTest::bytesOf(surface);
    if (settingsOffset != 0 && settingsOffset + sizeof(SURFACE_ANALYSIS_SETTINGS) <= bytes.size()) {
        SURFACE_ANALYSIS_SETTINGS settings{};
        settings.dwOptions = options;
        settings.wSurfaceAnalysisPriority = priority;
        for (unsigned day = 0; day < 7; ++day) {
            settings.bExpectedIdleTimeStart[day] = static_cast<std::uint8_t>(day + 1);
            settings.bExpectedIdleTimeDuration[day] = static_cast<std::uint8_t>(10 + day);
        }
        std::memcpy(bytes.data() + settingsOffset, &settings, sizeof settings);
    }
    return bytes;
}

void enableScheduledAnalysis(Schema::ArrayController& controller)
{
    Operations::Publish::privateFlag(controller, Names::FLAG_SAE_ENABLED, true);
}

struct SurfaceCase {
    const char* what;
    bool scheduled;
    std::uint8_t logicalDrives;
    std::uint16_t delay;
    std::uint32_t settingsOffset;
    std::uint32_t options;
    std::uint16_t priority;
    std::optional<std::string> publishedPriority;
    bool schedule;
    std::optional<std::string> delayExtended;
    std::optional<std::string> delayText;
    std::optional<std::string> aggressive;
};

void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << c.what; }

class SurfaceAnalysisTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceAnalysisTest, PublishesPriorityScheduleAndDelay)
{
    const SurfaceCase& c = GetParam();
    ControllerTree tree;
    if (c.scheduled)
        enableScheduledAnalysis(*tree.controller);
    Operations::publishSurfaceAnalysisAttributes(*tree.controller, ReadsTest::bytesOf(identifyWith(c.logicalDrives)),
                                                 surfaceReply(c.delay, c.settingsOffset, c.options, c.priority));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY), c.publishedPriority) << c.what;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SUNDAY_SCHEDULE_START),
              c.schedule ? std::optional<std::string>("1") : std::nullopt)
        << c.what;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SATURDAY_SCHEDULE_DURATION),
              c.schedule ? std::optional<std::string>("16") : std::nullopt)
        << c.what;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), c.delayExtended) << c.what;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY), c.delayText) << c.what;
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE), c.aggressive) << c.what;
}

const char* AGGRESSIVE = Names::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE;
const char* CALM = Names::ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE;

INSTANTIATE_TEST_SUITE_P(
    Settings, SurfaceAnalysisTest,
    ::testing::Values(
        SurfaceCase{"no scheduled analysis", false, 2, 35, 512, 1, 64, std::nullopt, false, "35", "3", CALM},
        SurfaceCase{"aggressive", false, 2, 1, 0, 0, 0, std::nullopt, false, "1", "0", AGGRESSIVE},
        SurfaceCase{"no delay", false, 2, 0, 0, 0, 0, std::nullopt, false, "0", "0", CALM},
        SurfaceCase{"no settings block", true, 2, 35, 0, 1, 64, std::nullopt, false, "35", "3", CALM},
        SurfaceCase{"medium with schedule", true, 2, 35, 512, 1, 64, Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_MEDIUM, true, "35",
                    "3", CALM},
        SurfaceCase{"other code is idle with schedule", true, 2, 35, 512, 1, 2, Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE, true,
                    "35", "3", CALM},
        SurfaceCase{"disabled alone", true, 2, 35, 512, 1, 0, Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED, false, std::nullopt,
                    std::nullopt, std::nullopt},
        SurfaceCase{"no logical drive is idle", true, 0, 35, 512, 1, 0, Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE, false, "35",
                    "3", CALM},
        SurfaceCase{"a block past the reply counts as none", true, 2, 35, 1530, 1, 64, std::nullopt, false, "35", "3", CALM},
        SurfaceCase{"an offset far outside the reply counts as none", true, 2, 35, 0xFFFFFFF0, 1, 64, std::nullopt, false, "35", "3",
                    CALM}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SurfaceAnalysisAttributes, ABlockEndingExactlyAtTheReplyEndIsRead)
{
    ControllerTree tree;
    enableScheduledAnalysis(*tree.controller);
    Bytes surface = surfaceReply(35, 0, 0, 0);
    const std::uint32_t offset = 1536 - 23;
    std::memcpy(surface.data() + offsetof(SURFACE_STATUS, dwOffsetToControllerSurfaceAnalysis), &offset, 4);
    surface[offset] = 1;
    surface[offset + 4] = 118;
    surface[offset + 22] = 9;
    Operations::publishSurfaceAnalysisAttributes(*tree.controller, ReadsTest::bytesOf(identifyWith(1)), surface);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_PRIORITY), Names::ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SATURDAY_SCHEDULE_DURATION), "9");
}

TEST(SurfaceAnalysisAttributes, ControllersWithoutSurfaceAnalysisLoseTheOldValuesAndGetNothing)
{
    ControllerTree tree;
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "9");
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "90");
    IDENTIFY_CONTROLLER identify = identifyWith(2);
    identify.dwYetMoreControllerFlags = 1U << 11;
    Operations::publishSurfaceAnalysisAttributes(*tree.controller, ReadsTest::bytesOf(identify), surfaceReply(35, 0, 0, 0));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED), "90");
}

// Controller parameters: the rows and their conditions.
struct ParameterCase {
    const char* what;
    std::uint8_t logicalDrives;
    bool vod;
    std::function<void(CONTROLLER_PARAMETERS&, IDENTIFY_CONTROLLER&)> change;
    const char* attribute;
    bool isPrivate;
    std::optional<std::string> expected;
    const char* location = Names::ATTR_VALUE_LOCATION_LOCAL;
    const char* productId = "";
};

void PrintTo(const ParameterCase& c, std::ostream* out) { *out << c.what; }

class ControllerParameterTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ControllerParameterTest, PublishesTheSettings)
{
    const ParameterCase& c = GetParam();
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, c.location);
    if (c.vod)
        Operations::Publish::privateFlag(*tree.controller, Names::FLAG_VOD_SUPPORTED, true);
    CONTROLLER_PARAMETERS parameters{};
    IDENTIFY_CONTROLLER identify = identifyWith(c.logicalDrives);
    c.change(parameters, identify);
    Operations::publishControllerParameterAttributes(*tree.controller, ReadsTest::bytesOf(identify), ReadsTest::bytesOf(parameters),
                                                     c.productId);
    EXPECT_EQ(c.isPrivate ? privateText(*tree.controller, c.attribute) : textOf(*tree.controller, c.attribute), c.expected)
        << c.what;
}

const auto unchanged = [](CONTROLLER_PARAMETERS&, IDENTIFY_CONTROLLER&) {};
const auto writeCacheOffered = [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER& i) {
    i.bMoreControllerFlags = 0x20;
    p.bDriveConfigurationFlags = 0x01;
};
const auto writeCacheSuppressed = [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER& i) {
    i.bMoreControllerFlags = 0x20;
    i.dwYetMoreControllerFlags = 1U << 14;
    p.bDriveConfigurationFlags = 0x01;
};

INSTANTIATE_TEST_SUITE_P(
    Rows, ControllerParameterTest,
    ::testing::Values(
        ParameterCase{"time-out", 1, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bPOSTPromptTimeout = 15; },
                      Names::ATTR_NAME_POST_PROMPT_TIMEOUT, false, "15"},
        ParameterCase{"no logical drive: medium expand", 0, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bExpandPriority = 200; },
                      Names::ATTR_NAME_EXPAND_PRIORITY, false, Names::ATTR_VALUE_EXPAND_PRIORITY_MEDIUM},
        ParameterCase{"rebuild 117", 1, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bRebuildPriority = 117; },
                      Names::ATTR_NAME_REBUILD_PRIORITY, false, Names::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM},
        ParameterCase{"rebuild 118", 1, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bRebuildPriority = 118; },
                      Names::ATTR_NAME_REBUILD_PRIORITY, false, Names::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
        ParameterCase{"rebuild 0", 1, false, unchanged, Names::ATTR_NAME_REBUILD_PRIORITY, false, Names::ATTR_VALUE_REBUILD_PRIORITY_LOW},
        ParameterCase{"no VOD, no queue depth", 1, false, unchanged, Names::ATTR_NAME_QUEUE_DEPTH, false, std::nullopt},
        ParameterCase{"automatic queue depth", 1, true, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.wQueueDepth = 0xFFFF; },
                      Names::ATTR_NAME_QUEUE_DEPTH, false, Names::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
        ParameterCase{"queue depth 8", 1, true, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.wQueueDepth = 8; },
                      Names::ATTR_NAME_QUEUE_DEPTH, false, Names::ATTR_VALUE_QUEUE_DEPTH_8},
        ParameterCase{"queue depth outside the table", 1, true, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.wQueueDepth = 64; },
                      Names::ATTR_NAME_QUEUE_DEPTH, false, std::nullopt},
        ParameterCase{"elevator", 1, true, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bElevatorState = 1; },
                      Names::ATTR_NAME_ELEVATOR_SORT, false, Names::ATTR_VALUE_ELEVATOR_SORT_DISABLED},
        ParameterCase{"degraded optimisation needs a drive", 0, true,
                      [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bControllerConfigurationFlags = 0x08; },
                      Names::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, false,
                      Names::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED},
        ParameterCase{"inconsistency repair", 1, true, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bControllerConfigurationFlags = 0x04; },
                      Names::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, false, Names::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED},
        ParameterCase{"drive write cache", 1, false, writeCacheOffered, Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE,
                      false, Interface::ConfigMod::ArrayController::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED},
        ParameterCase{"drive write cache without drives", 0, false, writeCacheOffered,
                      Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, false,
                      Interface::ConfigMod::ArrayController::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED},
        ParameterCase{"no drive write cache when remote", 1, false, writeCacheOffered,
                      Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, false, std::nullopt,
                      Names::ATTR_VALUE_LOCATION_REMOTE},
        ParameterCase{"no location is not remote", 1, false, writeCacheOffered,
                      Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, false,
                      Interface::ConfigMod::ArrayController::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, nullptr},
        ParameterCase{"suppressed drive write cache", 1, false, writeCacheSuppressed,
                      Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, false, std::nullopt},
        ParameterCase{"the Lorn Veska box keeps its drive write cache", 1, false, writeCacheSuppressed,
                      Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE, false,
                      Interface::ConfigMod::ArrayController::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, nullptr,
                      Interface::HardwareSettings::LORN_VESKA_PRODUCT_ID},
        ParameterCase{"coalescing off", 1, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bControllerConfigurationFlags = 0x80; },
                      Names::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, false, Names::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE},
        ParameterCase{"coalescing on", 1, false, unchanged, Names::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, false,
                      Names::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE},
        ParameterCase{"write buffering needs firmware", 1, false,
                      [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bControllerConfigurationFlags = 0x40; },
                      Names::ATTR_NAME_RAID1_WRITE_BUFFERING, false, std::nullopt},
        ParameterCase{"write buffering", 1, false,
                      [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER& i) {
                          p.bControllerConfigurationFlags = 0x40;
                          i.dwEvenMoreControllerFlags = 1U << 5;
                      },
                      Names::ATTR_NAME_RAID1_WRITE_BUFFERING, false, Names::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE},
        ParameterCase{"predictive spare rebuild",
                      1, false,
                      [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER& i) {
                          i.dwEvenMoreControllerFlags = 1U << 15;
                          p.bDriveConfigurationFlags = 0x80;
                      },
                      Names::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, true, Names::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED},
        ParameterCase{"RERAV errors", 1, false, [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER&) { p.bDriveConfigurationFlags = 0x40; },
                      Names::ATTR_NAME_FAIL_DRIVES_WITH_RERAV_ERRORS, false, Names::ATTR_VALUE_FAIL_DRIVES_WITH_RERAV_ERRORS_ENABLED},
        ParameterCase{"boot volume",
                      1, false,
                      [](CONTROLLER_PARAMETERS& p, IDENTIFY_CONTROLLER& i) {
                          i.dwYetMoreControllerFlags = 1U << 28;
                          p.sPrimaryBootLUN[0] = 0x60;
                          p.sPrimaryBootLUN[1] = 0x0A;
                      },
                      Names::ATTR_NAME_BOOT_VOLUME_PRIMARY, false, "600A" + std::string(28, '0')},
        ParameterCase{"no boot volumes", 1, false, unchanged, Names::ATTR_NAME_BOOT_VOLUME_SECONDARY, false, std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The wear of solid-state drives and the carriers' authentication that the drives' own identify
// replies carry follow the controller's identify reply alone: its controller parameters, which
// may not have been read, play no part.
TEST(ControllerParameterAttributes, TheDrivesReportFeaturesFollowTheIdentifyAlone)
{
    constexpr std::uint32_t GAS_GAUGE = 1U << 12;
    constexpr std::uint32_t AUTHENTICATION = 1U << 14;
    for (const std::uint32_t flags : {0U, GAS_GAUGE, AUTHENTICATION}) {
        ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_LOCAL);
        IDENTIFY_CONTROLLER identify = identifyWith(1);
        identify.dwEvenMoreControllerFlags = flags;
        Operations::publishDriveReportFeatures(*tree.controller, ReadsTest::bytesOf(identify));
        EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_GASGAUGE_SUPPORTED),
                  flags == GAS_GAUGE ? Names::ATTR_VALUE_GASGAUGE_SUPPORTED_TRUE : Names::ATTR_VALUE_GASGAUGE_SUPPORTED_FALSE)
            << flags;
        EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT),
                  flags == AUTHENTICATION ? Names::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE
                                          : Names::ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_FALSE)
            << flags;
    }
}

TEST(ControllerParameterAttributes, TheMonitoringDelayNeedsVODAndIsTheDefaultWithoutDrives)
{
    const struct {
        bool vod;
        std::uint8_t logicalDrives;
        std::optional<std::string> delay;
    } cases[] = {{false, 1, std::nullopt}, {true, 0, "60"}, {true, 1, "30"}};
    for (const auto& c : cases) {
        ControllerTree tree;
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_MNP_DELAY, "stale");
        if (c.vod)
            Operations::Publish::privateFlag(*tree.controller, Names::FLAG_VOD_SUPPORTED, true);
        MNP_STATUS status{};
        status.wMNPDelay = 30;
        Operations::publishMNPDelay(*tree.controller, ReadsTest::bytesOf(identifyWith(c.logicalDrives)), ReadsTest::bytesOf(status));
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_MNP_DELAY), c.delay);
    }
}

TEST(FormatHexBytes, TwoDigitsPerByteAndTheSeparatorBetween)
{
    const std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
    EXPECT_EQ(Operations::formatHexBytes(bytes, 3, ""), "000AFF");
    EXPECT_EQ(Operations::formatHexBytes(bytes, 3, ":"), "00:0A:FF");
    EXPECT_EQ(Operations::formatHexBytes(bytes, 0, ":"), "");
    EXPECT_EQ(Operations::formatHexBytes(bytes, -1, ":"), "");
}

} // namespace
