#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "support/AdapterMachine.h"
#include "support/SimulatedMachine.h"

// A host-status fault fails the SG_IO requests of its command at the host adapter: nothing
// runs, nothing moves, the host status says why; other commands and the controller's
// passthrough go through.
namespace {

TEST(HostStatusFaultTest, SgIoAnswersTheInjectedHostStatus)
{
    TestSupport::SimulatedMachine machine(
        TestSupport::smallMachine(R"(, "faults": [{"kind": "host", "controller": 0, "scsiCommand": "0x12", "hostStatus": 1}])"));
    const TestSupport::GenericCommand failed = TestSupport::sendGeneric("/dev/sda", {0x12, 1, 0x83, 0, 96, 0}, 96);
    ASSERT_EQ(failed.result, 0);
    EXPECT_EQ(failed.header.host_status, 1);
    EXPECT_EQ(failed.header.status, 0);
    EXPECT_EQ(failed.header.driver_status, 0);
    EXPECT_EQ(failed.header.sb_len_wr, 0);
    EXPECT_EQ(failed.header.resid, 96);
    EXPECT_NE(failed.header.info & SG_INFO_CHECK, 0u);
    EXPECT_EQ(failed.data[8], 0);
    const TestSupport::GenericCommand capacity = TestSupport::sendGeneric("/dev/sda", {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
    ASSERT_EQ(capacity.result, 0);
    EXPECT_EQ(capacity.header.host_status, 0);
    EXPECT_EQ(capacity.header.resid, 0);
    const TestSupport::Passthrough inquiry = TestSupport::sendPassthrough({0x12, 0, 0, 0, 36, 0}, std::vector<std::uint8_t>(36), false);
    ASSERT_EQ(inquiry.result, 0);
    EXPECT_EQ(inquiry.record.dataLength, 36);
}

} // namespace
