#include <gtest/gtest.h>

#include "core/MAVEModSwitches.h"

namespace {

TEST(ModuleSwitchesTest, BothSwitchesAreOffBeforeInitialisation)
{
    EXPECT_FALSE(Interface::MAVEMod::IsDebugXMLFileEnabled());
    EXPECT_FALSE(Interface::MAVEMod::IsProfilingEnabled());
}

TEST(ModuleSwitchesTest, VersionIs6_2_25_0)
{
    EXPECT_EQ(Interface::MAVEMod::GetMajorVersion(), 6);
    EXPECT_EQ(Interface::MAVEMod::GetMinorVersion(), 2);
    EXPECT_EQ(Interface::MAVEMod::GetBuildNumber(), 25);
    EXPECT_EQ(Interface::MAVEMod::GetRevisionNumber(), 0);
    EXPECT_EQ(Interface::MAVEMod::GetVersionText(), "6.2.25.0");
}

}  // namespace
