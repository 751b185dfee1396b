// The controller features a machine file can name beyond the first ones: each sets its bits,
// and only those, in the identify-controller reply, and the controller behaves as the
// capability says where the program counts on it (its expansion memory, its flash-backed
// cache, no parity RAID). The reader takes every name and writes it back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::Passthrough;
using TestSupport::legacyRead;

// A controller with a 512 MiB cache, batteries and three unassigned drives, reporting
// the features of the list.
std::string machineWith(const std::string& features, const std::string& cache = R"({"size": "512 MiB"})")
{
    return R"({"controllers": [{
    "model": "Vantis Quorvel", "family": "legacy", "slot": 2, "serialNumber": "FEATURES1", "firmware": "6.60",
    "features": [)" + features + R"(], "cache": )" + cache + R"(, "battery": {"count": 2, "status": "ok"},
    "drives": [
      {"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 2, "size": "300 GB", "type": "sas", "serialNumber": "D2", "model": "TARSEL DG0300"},
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"}
    ]}]})";
}

template <class Record>
Record recordOf(const Passthrough& sent)
{
    Record record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

std::vector<std::uint8_t> identifyReply()
{
    const Passthrough sent = legacyRead(0x11, 0, sizeof(IDENTIFY_CONTROLLER));
    EXPECT_EQ(sent.commandStatus(), 0);
    return sent.data;
}

// A byte of the identify reply and the bits a feature sets in it.
struct FlagByte {
    std::size_t offset;
    std::uint8_t mask;
};

struct FeatureCase {
    const char* name;
    std::vector<FlagByte> bytes;
};

constexpr std::size_t CONTROLLER_FLAGS = 41;
constexpr std::size_t VLQ_SUPPORT = 117;
constexpr std::size_t FEATURES = 118;
constexpr std::size_t ACTIVE_ROM_STATUS = 133;
constexpr std::size_t MORE_FLAGS = 145;
constexpr std::size_t YET_MORE_FLAGS = 184;
constexpr std::size_t EVEN_MORE_FLAGS = 268;

// Where the program reads each capability: the byte and its mask.
const FeatureCase NEW_FEATURES[] = {
    {"roamingSpares", {{EVEN_MORE_FLAGS + 2, 0x04}}},
    {"enhancedRapidParityInitialization", {{EVEN_MORE_FLAGS + 2, 0x80}}},
    {"tofu", {{EVEN_MORE_FLAGS, 0x80}}},
    {"noParityRaid", {{YET_MORE_FLAGS, 0x01}}},
    {"multipleParityGroups", {{YET_MORE_FLAGS, 0x10}}},
    {"minimumMemoryRaid", {{YET_MORE_FLAGS, 0x20}}},
    {"ncq", {{YET_MORE_FLAGS + 1, 0x02}}},
    {"alternateCacheAlgorithm", {{YET_MORE_FLAGS + 1, 0x04}}},
    {"alternateSurfaceDelayAlgorithm", {{YET_MORE_FLAGS + 1, 0x08}}},
    {"alternatePreferredPathAlgorithm", {{YET_MORE_FLAGS + 1, 0x10}}},
    {"noDriveWriteCache", {{YET_MORE_FLAGS + 1, 0x40}}},
    {"zoning", {{YET_MORE_FLAGS + 2, 0x08}}},
    {"expansionAbility", {{YET_MORE_FLAGS + 2, 0x40}}},
    {"flashBackedCache", {{YET_MORE_FLAGS + 3, 0x80}}},
    {"nWayMirroring", {{FEATURES + 5, 0x01}}},
    {"raid1Adm", {{FEATURES + 5, 0x02}}},
    {"scheduledSurfaceAnalysis", {{FEATURES + 1, 0x01}}},
    {"raid50", {{FEATURES + 1, 0x04}}},
    {"raid60", {{FEATURES + 1, 0x10}}},
    {"dualDomain", {{FEATURES + 1, 0x40}}},
    {"lunProfiling", {{FEATURES + 4, 0x10}}},
    {"vlq", {{VLQ_SUPPORT, 0xC0}}},
    {"largeLogicalDrives", {{MORE_FLAGS, 0x80}}},
    {"largeExpandSteps", {{CONTROLLER_FLAGS, 0x04}}},
    {"bigDriveMaps", {{CONTROLLER_FLAGS, 0x80}}},
    {"noRecoveryRom", {{ACTIVE_ROM_STATUS, 0x10}}},
};

TEST(ControllerFeatures, EachSetsItsIdentifyBitsAndNoOthers)
{
    std::vector<std::uint8_t> plain;
    {
        TestSupport::SimulatedMachine machine{machineWith("")};
        plain = identifyReply();
    }
    for (const FeatureCase& feature : NEW_FEATURES) {
        TestSupport::SimulatedMachine machine{machineWith("\"" + std::string(feature.name) + "\"")};
        const std::vector<std::uint8_t> reported = identifyReply();
        ASSERT_EQ(reported.size(), plain.size()) << feature.name;
        std::vector<std::uint8_t> expected(plain.size(), 0);
        for (const FlagByte& byte : feature.bytes)
            expected[byte.offset] = byte.mask;
        for (std::size_t offset = 0; offset < plain.size(); ++offset)
            EXPECT_EQ(reported[offset] ^ plain[offset], expected[offset]) << feature.name << " at byte " << offset;
    }
}

TEST(ControllerFeatures, TheReaderTakesEveryNameAndWritesItBack)
{
    std::string names;
    for (const FeatureCase& feature : NEW_FEATURES)
        names += std::string(names.empty() ? "" : ", ") + "\"" + feature.name + "\"";
    const Simulator::MachineReadResult first = Simulator::readMachine(machineWith(names), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.machine.controllers[0].health.features.size(), std::size(NEW_FEATURES));
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult second = Simulator::readMachine(written, "m.json");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.machine.controllers[0].health.features, first.machine.controllers[0].health.features);
    EXPECT_EQ(Simulator::writeMachine(second.machine), written);
}

// Sense Expansion Ability: with the feature the controller lends transformations its whole
// cache, in KiB, and says the size applies; without it neither.
TEST(ControllerFeatures, TheExpansionMemoryIsTheCache)
{
    const struct {
        const char* features;
        std::uint32_t flags;
        std::uint32_t memory;
    } cases[] = {{R"("expansionAbility")", 0x10, 512 * 1024}, {"", 0, 0}};
    for (const auto& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith(c.features)};
        const Passthrough sent = legacyRead(0x59, 0, sizeof(SENSE_EXPANSION_ABILITY));
        ASSERT_EQ(sent.commandStatus(), 0) << c.features;
        const auto reply = recordOf<SENSE_EXPANSION_ABILITY>(sent);
        EXPECT_EQ(reply.dwSupportFlags, c.flags) << c.features;
        EXPECT_EQ(reply.dwExpansionMemorySize, c.memory) << c.features;
    }
}

// The cache flags: a flash-backed cache has its flash memory installed (bit 16) unless the
// module is detached (bit 17); any other cache reports neither.
TEST(ControllerFeatures, AFlashBackedCacheHasItsFlashInstalled)
{
    constexpr std::uint32_t INSTALLED = 1U << 16;
    constexpr std::uint32_t DETACHED = 1U << 17;
    const struct {
        const char* features;
        const char* cache;
        std::uint32_t flash;
    } cases[] = {{R"("flashBackedCache")", R"({"size": "512 MiB"})", INSTALLED},
                 {R"("flashBackedCache")", R"({"size": "512 MiB", "flashDetached": true})", DETACHED},
                 {"", R"({"size": "512 MiB"})", 0},
                 {"", R"({"size": "512 MiB", "flashDetached": true})", DETACHED}};
    for (const auto& c : cases) {
        TestSupport::SimulatedMachine machine{machineWith(c.features, c.cache)};
        const auto cache = recordOf<CACHE_CONFIG_STATUS>(legacyRead(0xC1, 0, sizeof(CACHE_CONFIG_STATUS)));
        EXPECT_EQ(cache.dwCacheFlags & (INSTALLED | DETACHED), c.flash) << c.features << " " << c.cache;
        EXPECT_EQ(cache.dwCacheFlags & 1U, 1U) << "the cache runs";
    }
}

// A three-drive record of the fault-tolerance mode, 1 GB long.
std::vector<std::uint8_t> threeDriveRecord(std::uint16_t mode)
{
    LOGICAL_DRIVE_CONFIG config{};
    config.wAssignedDrives = 3;
    config.wFaultToleranceMode = mode;
    config.bDataDistributionMode = 2;
    config.logicalDriveParamTable.wMaxCylinders = 0xFFFF;
    config.qwBigBlocksInLogicalDrive = 1953125;
    config.wDistribution = 512;
    config.pbBigDriveAssignmentMap[0] = 0x07;
    std::vector<std::uint8_t> data(sizeof config);
    std::memcpy(data.data(), &config, sizeof config);
    return data;
}

// A controller without parity RAID refuses a parity level and leaves the file as it was; a
// mirrored level it takes.
TEST(ControllerFeatures, WithoutParityRaidAParityLevelIsRefused)
{
    constexpr std::uint16_t RAID5_MODE = 3;
    constexpr std::uint16_t RAID1ADM_MODE = 6;
    TestSupport::SimulatedMachine machine{machineWith(R"("noParityRaid")")};
    const std::string before = machine.fileText();
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 0, threeDriveRecord(RAID5_MODE)).commandStatus(), 4);
    EXPECT_EQ(machine.fileText(), before);
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 0, threeDriveRecord(RAID1ADM_MODE)).commandStatus(), 0);
    EXPECT_NE(machine.fileText(), before);

    TestSupport::SimulatedMachine withParity{machineWith("")};
    EXPECT_EQ(TestSupport::legacyWrite(0x51, 0, threeDriveRecord(RAID5_MODE)).commandStatus(), 0);
}

} // namespace
