#include <gtest/gtest.h>

#include "common/RootUser.h"
#include "common/YUDCommon.h"
#include "support/ScratchHostIo.h"

namespace {

using Common::YUDCommon;
using Common::isRootUser;

TEST(RootUserTest, EffectiveUserDecides)
{
    TestSupport::ScratchHostIo host;
    host.effectiveUser = 0;
    EXPECT_TRUE(isRootUser());
    host.effectiveUser = 1000;
    EXPECT_FALSE(isRootUser());
}

// The switches are process-wide: each test puts back what it found.
class YUDCommonTest : public ::testing::Test {
protected:
    ~YUDCommonTest() override
    {
        YUDCommon::sm_offlineModeEnabled = m_offline;
        YUDCommon::sm_SEPDefaultDiscoveryDisabled = m_sepDiscoveryDisabled;
    }

private:
    const bool m_offline = YUDCommon::sm_offlineModeEnabled;
    const bool m_sepDiscoveryDisabled = YUDCommon::sm_SEPDefaultDiscoveryDisabled;
};

TEST_F(YUDCommonTest, SwitchesStartOffAndTurnOn)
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
