#include "commands/StructureDictionary.h"
#include "commands/StructureView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Until the structure dump registers the proxies, no basic type has one.
class ViewsBeforeProxyRegistration : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
    }
};

TEST_F(ViewsBeforeProxyRegistration, ShowBasicTypesAsUnknownBytes)
{
    std::vector<unsigned char> buffer(512, 0);
    buffer[1] = 0x78;
    buffer[2] = 0x56;
    buffer[3] = 0x34;
    buffer[4] = 0x12;
    const StructureView view("IDENTIFY_CONTROLLER", buffer.data());
    Common::string typeName;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    bool isStructure = true;
    view.getMemberInfo("dwConfigurationSignature", typeName, size, offset, isStructure);
    EXPECT_EQ(std::string(typeName.view()), "[unknown]");
    EXPECT_FALSE(isStructure);
    EXPECT_EQ(std::string(view.getMemberValueString("dwConfigurationSignature").view()), "0x78 0x56 0x34 0x12");
}

TEST_F(ViewsBeforeProxyRegistration, StillKnowNestedStructures)
{
    const StructureView view("SENSE_BUS_PARAMETERS", nullptr);
    Common::string typeName;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    bool isStructure = false;
    view.getMemberInfo("alarmData", typeName, size, offset, isStructure);
    EXPECT_EQ(std::string(typeName.view()), "ALARM_STRUCTURE");
    EXPECT_TRUE(isStructure);
    EXPECT_EQ(offset, 107u);
}

} // namespace
