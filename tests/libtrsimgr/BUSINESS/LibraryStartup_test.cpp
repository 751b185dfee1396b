#include <atomic>
#include <list>

#include <gtest/gtest.h>

#include "libtrsimgr/BUSINESS/LibraryStartup.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "support/ScratchHostIo.h"

using namespace ReveVad;

namespace {

std::atomic<int> driversDeleted{0};

// A driver node whose success the test chooses through its class type.
template <std::uint32_t classType, bool succeeds>
struct StandInDriver : RequestChainNode, ReadOp<void, ClassTypeStruct>, ReadOp<void, std::string> {
    explicit StandInDriver(bool& ok) : RequestChainNode({}, OperatingSystem::OsInterface::instance()->self()) { ok = succeeds; }
    ~StandInDriver() override { ++driversDeleted; }
    std::uint32_t read(void*, ClassTypeStruct* value) override
    {
        value->classType = classType;
        return Result::success;
    }
    std::uint32_t read(void*, std::string* text) override
    {
        *text = "driver " + std::to_string(classType);
        return Result::success;
    }
};

} // namespace

TEST(LibraryStartup, DriversThatFailAreLeftOutAndDeleted)
{
    OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance);
    driversDeleted = 0;
    std::list<ManageableDevice*> discoverers;
    LibraryStartup::addDiscoverers(
        LibraryStartup::DriverList<StandInDriver<2, true>, StandInDriver<3, false>, StandInDriver<1, true>>(), discoverers);
    EXPECT_EQ(driversDeleted, 1);
    ASSERT_EQ(discoverers.size(), 2u);
    EXPECT_EQ(discoverers.front()->classType(), 2u);
    EXPECT_EQ(discoverers.front()->identifier(), "driver 2");
    EXPECT_EQ(discoverers.front()->objectType(), ObjectType::none);
    EXPECT_EQ(discoverers.back()->classType(), 1u);
    for (ManageableDevice* discoverer : discoverers)
        delete discoverer;
    EXPECT_EQ(driversDeleted, 3);
}

TEST(LibraryStartup, ASwitchIsOnWhenItsValueBeginsWithTheCharacter)
{
    TestSupport::ScratchHostIo host;
    host.environment = {{"ONE", "1"}, {"TEN", "10"}, {"ZERO", "0"}, {"WORD", "yes"}, {"EMPTY", ""}};
    struct Case {
        const char* name;
        bool on;
    };
    for (const Case& c : {Case{"ONE", true}, Case{"TEN", true}, Case{"ZERO", false}, Case{"WORD", false},
                          Case{"EMPTY", false}, Case{"MISSING", false}})
        EXPECT_EQ(LibraryStartup::isEVFound(c.name, "1"), c.on) << c.name;
}
