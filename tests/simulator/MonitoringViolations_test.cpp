#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "payload_layouts/MonitoringLayouts.h"
#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

constexpr std::uint8_t SENSE_MNP_VIOLATIONS_OPCODE = 0xA3;

SENSE_MNP_VIOLATIONS fixedPart(const Passthrough& sent)
{
    SENSE_MNP_VIOLATIONS reply{};
    std::memcpy(&reply, sent.data.data(), std::min(sizeof reply, sent.data.size()));
    return reply;
}

std::string sasMachine()
{
    std::string machine = TestSupport::smallMachine();
    const std::string legacy = "\"family\": \"legacy\"";
    machine.replace(machine.find(legacy), legacy.size(), "\"family\": \"sas\"");
    return machine;
}

TEST(MonitoringViolations, AnOlderControllerKeepsItsClearFlagsInTheFixedStructure)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const Passthrough sent = legacyRead(SENSE_MNP_VIOLATIONS_OPCODE, 0, 512);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    const SENSE_MNP_VIOLATIONS reply = fixedPart(sent);
    EXPECT_EQ(reply.wMaximumPhysicalDevicesSupported, 128);
    EXPECT_EQ(reply.wOffsetToExtendedThresholdViolationFlags, 0);
    EXPECT_EQ(reply.dwTotalStructureLength, 512u);
    EXPECT_EQ(reply.dwFixedStructureLength, 512u);
    for (std::uint8_t flag : reply.pbThresholdViolationFlags) {
        ASSERT_EQ(flag, 0);
    }
}

TEST(MonitoringViolations, ALargeControllerNamesAnExtendedAreaWithAFlagForEveryDrive)
{
    TestSupport::SimulatedMachine machine{sasMachine()};
    const SENSE_MNP_VIOLATIONS header = fixedPart(legacyRead(SENSE_MNP_VIOLATIONS_OPCODE, 0, 512));
    EXPECT_EQ(header.wMaximumPhysicalDevicesSupported, 256);
    const std::uint32_t area = header.wOffsetToExtendedThresholdViolationFlags;
    ASSERT_GE(area, offsetof(SENSE_MNP_VIOLATIONS, reserved));
    EXPECT_GE(header.dwTotalStructureLength, area + 256u);

    const Passthrough whole = legacyRead(SENSE_MNP_VIOLATIONS_OPCODE, 0, header.dwTotalStructureLength);
    ASSERT_EQ(whole.data.size(), header.dwTotalStructureLength);
    EXPECT_EQ(fixedPart(whole).wOffsetToExtendedThresholdViolationFlags, area);
    for (std::uint32_t drive = 0; drive < 256; ++drive) {
        ASSERT_EQ(whole.data[area + drive], 0) << drive;
    }
}

TEST(MonitoringViolations, AShortBufferGetsTheLeadingBytes)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const Passthrough sent = legacyRead(SENSE_MNP_VIOLATIONS_OPCODE, 0, 260);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.data[258] | sent.data[259] << 8, 128);
}

} // namespace
