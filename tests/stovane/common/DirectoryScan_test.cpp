#include "common/DirectoryScan.h"

#include <gtest/gtest.h>

#include "support/ScratchHostIo.h"

namespace {

using Common::scanDirectory;
using Names = std::list<std::string>;

class DirectoryScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"sdb", "fd0", "Zeta", "usb-b", "usb-a", "xusb-c", "fd0x"})
            host.createFile(std::string("/dev/") + name);
    }

    TestSupport::ScratchHostIo host;
};

TEST_F(DirectoryScanTest, KeepsMatchingNamesInByteOrder)
{
    struct Case {
        const char* pattern;
        Names expected;
    };
    const Case cases[] = {
        {"^usb-", {"usb-a", "usb-b"}},
        {"usb-", {"usb-a", "usb-b", "xusb-c"}},
        {"^fd0$", {"fd0"}},
        {"^[A-Z]", {"Zeta"}},
        {"^\\.", {".", ".."}},
        {"", {".", "..", "Zeta", "fd0", "fd0x", "sdb", "usb-a", "usb-b", "xusb-c"}},
        {"a+", {}}, // basic expressions: + is an ordinary character
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanDirectory("/dev/", c.pattern), c.expected) << c.pattern;
}

TEST_F(DirectoryScanTest, FailuresGiveAnEmptyList)
{
    EXPECT_TRUE(scanDirectory("/dev/", "[").empty());
    EXPECT_TRUE(scanDirectory("/absent/", "").empty());
}

} // namespace
