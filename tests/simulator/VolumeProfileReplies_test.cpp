/*
 * Sends the volume profile read to a simulated machine and checks the reply for drives it holds,
 * for one it does not hold, and for a buffer shorter than the profile. Each test makes its machine
 * first, because legacyRead takes none and needs one to answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::legacyRead;
using TestSupport::Passthrough;

constexpr std::uint8_t READ_VOLUME_PROFILE_DATA_OPCODE = 0xAD;
constexpr std::uint32_t PROFILE_BYTES = 24368;

TEST(VolumeProfileReplies, ALogicalDriveGetsAZeroProfileOfTheWholeLength)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    for (std::uint16_t drive : {0, 1}) {
        const Passthrough sent = legacyRead(READ_VOLUME_PROFILE_DATA_OPCODE, drive, PROFILE_BYTES);
        ASSERT_EQ(sent.result, 0);
        EXPECT_EQ(sent.commandStatus(), 0);
        ASSERT_EQ(sent.data.size(), PROFILE_BYTES);
        EXPECT_TRUE(std::all_of(sent.data.begin(), sent.data.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(VolumeProfileReplies, ALogicalDriveTheControllerDoesNotHoldIsRefusedAndNothingChanges)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const std::string before = machine.fileText();
    // Drives 0 and 1 answer in the test above; 7 is a number the small machine does not have.
    const Passthrough sent = legacyRead(READ_VOLUME_PROFILE_DATA_OPCODE, 7, PROFILE_BYTES);
    EXPECT_NE(sent.commandStatus(), 0);
    EXPECT_EQ(machine.fileText(), before);
}

TEST(VolumeProfileReplies, AShortBufferGetsTheLeadingBytes)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    // 512 of the 24368 bytes are asked for: a short buffer counts as success, and the reply is cut
    // to its size.
    const Passthrough sent = legacyRead(READ_VOLUME_PROFILE_DATA_OPCODE, 0, 512);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.commandStatus(), 0);
    EXPECT_EQ(sent.data.size(), 512u);
}

} // namespace
