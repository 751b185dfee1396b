#include "common/SystemEV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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

// A variable longer than the buffer fills the buffer and not one byte after it: guard bytes
// follow the buffer and must keep their value.
TEST(SystemEVTest, ReadNeverWritesPastTheBuffer)
{
    constexpr std::uint8_t GUARD = 0xA5;
    FakeSystemEVLibrary library;
    library.variables["TQHORD"] = FakeSystemEVLibrary::Bytes(32, 0x11);
    for (const std::uint32_t room : {0u, 1u, 7u, 8u}) {
        struct {
            std::uint8_t value[8];
            std::uint8_t guard[8];
        } memory{};
        std::fill(std::begin(memory.guard), std::end(memory.guard), GUARD);
        std::uint32_t length = room;
        ASSERT_TRUE(Common::readEV("TQHORD", memory.value, &length)) << room;
        EXPECT_EQ(length, room);
        EXPECT_EQ(std::count(std::begin(memory.value), std::end(memory.value), 0x11), static_cast<long>(room));
        EXPECT_EQ(std::count(std::begin(memory.guard), std::end(memory.guard), GUARD), 8) << room;
        EXPECT_EQ(library.largestReadLength, room);
        library.largestReadLength = 0;
    }
}

} // namespace
