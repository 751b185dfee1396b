#include "common/SystemEV.h"

#include <gtest/gtest.h>

#include "FakeSystemEVLibrary.h"

namespace {

TEST(SystemEVTest, NoAccessBeforeTheLibraryIsBound)
{
    std::uint8_t buffer[4] = {};
    std::uint32_t length = sizeof buffer;
    EXPECT_FALSE(Common::isEVAccessSupported());
    EXPECT_FALSE(Common::readEV("TQHORD", buffer, &length));
    EXPECT_FALSE(Common::writeEV("TQHORD", buffer, &length));
}

TEST(SystemEVTest, UnsupportedAccessCallsNothing)
{
    FakeSystemEVLibrary library;
    library.supported = false;
    library.variables["TQHORD"] = {1, 2};
    std::uint8_t buffer[4] = {};
    std::uint32_t length = sizeof buffer;
    EXPECT_FALSE(Common::isEVAccessSupported());
    EXPECT_FALSE(Common::readEV("TQHORD", buffer, &length));
    EXPECT_FALSE(Common::writeEV("TQHORD", buffer, &length));
    EXPECT_EQ(library.controlCalls, 0);
}

TEST(SystemEVTest, ReadReportsTheBytesActuallyRead)
{
    FakeSystemEVLibrary library;
    library.variables["TQHIPL"] = {5, 3, 9};
    std::uint8_t buffer[16] = {};
    std::uint32_t length = sizeof buffer;
    ASSERT_TRUE(Common::readEV("TQHIPL", buffer, &length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(buffer[2], 9);
    EXPECT_EQ(library.lastControlCode, ReveVad::ControlCode::systemEVRequest);
    EXPECT_EQ(library.lastRequestSize, sizeof(ReveVad::REVEVAD_SYSTEM_EV_REQUEST));
}

TEST(SystemEVTest, LengthStaysWhenTheLibraryDoesNotReportIt)
{
    FakeSystemEVLibrary library;
    library.reportsLength = false;
    library.variables["TQHIPL"] = {5, 3, 9};
    std::uint8_t buffer[16] = {};
    std::uint32_t length = sizeof buffer;
    ASSERT_TRUE(Common::readEV("TQHIPL", buffer, &length));
    EXPECT_EQ(length, 16u);
}

TEST(SystemEVTest, FailedReadKeepsTheLength)
{
    FakeSystemEVLibrary library;
    std::uint8_t buffer[16] = {};
    std::uint32_t length = sizeof buffer;
    EXPECT_FALSE(Common::readEV("TQHORD", buffer, &length));
    EXPECT_EQ(length, 16u);
}

TEST(SystemEVTest, WriteSendsLengthBytes)
{
    FakeSystemEVLibrary library;
    const std::uint8_t bytes[] = {7, 8, 9, 10};
    std::uint32_t length = 3;
    ASSERT_TRUE(Common::writeEV("TQHRRAC", bytes, &length));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].name, "TQHRRAC");
    EXPECT_EQ(library.writes[0].bytes, (FakeSystemEVLibrary::Bytes{7, 8, 9}));

    library.writesFail = true;
    EXPECT_FALSE(Common::writeEV("TQHRRAC", bytes, &length));
}

} // namespace
