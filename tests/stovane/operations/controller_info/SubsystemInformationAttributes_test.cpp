#include <gtest/gtest.h>

#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using ReadsTest::ControllerTree;
using ReadsTest::privateText;
using ReadsTest::textOf;

SUBSYSTEM_PARAMETERS subsystemReply()
{
    SUBSYSTEM_PARAMETERS reply{};
    const std::uint8_t portName[8] = {0x50, 0x01, 0x43, 0x80, 0x12, 0x34, 0x56, 0x78};
    std::memcpy(reply.bPortName, portName, 8);
    std::memcpy(reply.sControllerSerialNumber, "PBKUD0BRH1A2B3", 14);
    reply.bInternalPortCount = 4;
    reply.bExternalPortCount = 2;
    reply.bControllerTemperature = 51;
    reply.bCacheModuleTemperature = 42;
    reply.bSupercapTemperature = 30;
    reply.wCacheModuleDataWidth = 72;
    reply.wCacheModuleXferRate = 1333;
    reply.dwTotalStructureLength = 1600;
    std::memcpy(reply.sHBAFirmwareRev, "3.10", 4);
    return reply;
}

void makeSas(Schema::ArrayController& controller)
{
    IDENTIFY_CONTROLLER identify{};
    identify.bMoreControllerFlags = 0x20;
    controller.setIdentifyFlags(identify);
}

void setFamily(Schema::ArrayController& controller, const char* family)
{
    controller.PublishPrivateAttribute(
        Core::PrivateAttribute(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(Common::string(family))));
}

TEST(SubsystemInformation, ALocalControllerWithoutSasGetsItsSerialNumbersOnly)
{
    ControllerTree tree;
    Operations::ReadArrayControllerInfo::publishSubsystemInformationAttributes(*tree.controller, ReadsTest::bytesOf(subsystemReply()));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_SERIAL_NUMBER), "PBKUD0BRH1A2B3");
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_WWN_PORT));
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_PORTS));
    EXPECT_FALSE(tree.controller->HasPrivateAttribute(Names::ATTR_NAME_CONTROLLER_TEMPERATURE));
}

TEST(SubsystemInformation, ARemoteControllerGetsItsPortNameUnlessItIsAllZero)
{
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_REMOTE);
    Operations::ReadArrayControllerInfo::publishSubsystemInformationAttributes(*tree.controller, ReadsTest::bytesOf(subsystemReply()));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_WWN_PORT), "5001438012345678");
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_PORTS));
    ControllerTree zero(Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_REMOTE);
    SUBSYSTEM_PARAMETERS reply = subsystemReply();
    std::memset(reply.bPortName, 0, 8);
    Operations::ReadArrayControllerInfo::publishSubsystemInformationAttributes(*zero.controller, ReadsTest::bytesOf(reply));
    EXPECT_FALSE(zero.controller->HasAttribute(Names::ATTR_NAME_WWN_PORT));
}

TEST(SubsystemInformation, ASasControllerOfTheTemperatureFamiliesGetsPortsAndTemperatures)
{
    ControllerTree tree;
    makeSas(*tree.controller);
    setFamily(*tree.controller, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN);
    Operations::ReadArrayControllerInfo::publishSubsystemInformationAttributes(*tree.controller, ReadsTest::bytesOf(subsystemReply()));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_PORTS_INTERNAL), "4");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_PORTS_EXTERNAL), "2");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_PORTS), "6");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_CONTROLLER_TEMPERATURE), "51");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_CACHE_MODULE_TEMPERATURE), "42");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_SUPERCAP_TEMPERATURE), "30");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH), "72");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE), "1333");
    EXPECT_FALSE(tree.controller->HasPrivateAttribute(Names::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV));
}

TEST(SubsystemInformation, TheFilledLengthDecidesTheCacheModuleValuesAndThePortSumIsEightBits)
{
    ControllerTree tree;
    makeSas(*tree.controller);
    setFamily(*tree.controller, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE);
    SUBSYSTEM_PARAMETERS reply = subsystemReply();
    reply.dwTotalStructureLength = 1258;
    reply.bInternalPortCount = 200;
    reply.bExternalPortCount = 100;
    Operations::ReadArrayControllerInfo::publishSubsystemInformationAttributes(*tree.controller, ReadsTest::bytesOf(reply));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH), "72");
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_PORTS), "44");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV), "3.10");
    EXPECT_EQ(privateText(*tree.controller, Names::ATTR_NAME_QUOLVE_HBA_MODE_OPTION_ROM_REV), "");
}

} // namespace
