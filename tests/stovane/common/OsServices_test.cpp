#include <gtest/gtest.h>

#include "common/RootUser.h"
#include "common/YUDCommon.h"
#include "support/ScratchHostIo.h"

namespace {

TEST(RootUserTest, EffectiveUserDecides)
{
    TestSupport::ScratchHostIo host;
    host.effectiveUser = 0;
    EXPECT_TRUE(isRootUser());
    host.effectiveUser = 1000;
    EXPECT_FALSE(isRootUser());
}

TEST(YUDCommonTest, SwitchesStartOffAndTurnOn)
{
    EXPECT_FALSE(YUDCommon::sm_offlineModeEnabled);
    EXPECT_FALSE(YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    YUDCommon::disableSEPDefaultDiscovery();
    EXPECT_TRUE(YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    EXPECT_FALSE(YUDCommon::sm_offlineModeEnabled);
    YUDCommon::enableOfflineMode();
    EXPECT_TRUE(YUDCommon::sm_offlineModeEnabled);
}

} // namespace
