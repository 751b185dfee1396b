#include "cli/CommandTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TargetTestMachine.h"
#include "cli/CMFacade.h"

namespace {

using TargetTest::DevicePtr;
using TargetTest::error;
namespace StorageMod = Interface::StorageMod;
using Labels = std::vector<std::string>;

std::string notDetected(const std::string& specifier)
{
    return error("The controller identified by \"" + specifier + "\" was not detected.");
}

std::string noDrives(const std::string& word, bool solidState = false)
{
    return error(std::string("The specified controller does not have any") + (solidState ? " SSD" : "") +
                 " physical drives identified by '" + word + "'");
}

struct Case {
    const char* target;
    Labels devices;
    std::string output;
};

class TargetResolutionTest : public TargetTest::TreeFixture {
protected:
    // Resolves the target of a show command; the devices, and the output in `output`.
    Labels resolve(const char* text, bool changesConfiguration = false, const char* commandWord = "show")
    {
        CError::m_nErrorCode = 0;
        CTarget target(&std::cout);
        target.setTarget(text, TargetList{}, false, changesConfiguration, commandWord);
        TargetList devices;
        target.getDevices(devices);
        return TargetTest::labels(devices);
    }

    void expectCases(const std::vector<Case>& cases)
    {
        for (const Case& item : cases) {
            EXPECT_EQ(resolve(item.target), item.devices) << item.target;
            EXPECT_EQ(takeOutput(), item.output) << item.target;
            EXPECT_EQ(CError::m_nErrorCode, item.output.empty() ? 0 : 1) << item.target;
        }
    }

    void SetUp() override
    {
        TargetTest::TreeFixture::SetUp();
        machine = std::make_unique<TargetTest::Machine>(root);
    }

    std::unique_ptr<TargetTest::Machine> machine;
};

TEST_F(TargetResolutionTest, ControllerSpecifiers)
{
    expectCases({
        {"controller slot=1", {"c1"}, ""},
        {"controller slot=4", {}, notDetected("slot=4")},
        {"controller slot=5", {},
         error("The controller identified by \"slot=5\" is in a failed state and no further information can be "
               "obtained.")},
        {"controller all", {"c1", "c2", "c3", "r1", "r2", "f5"}, ""},
        {"controller nonvt", {"nv"}, ""},
        {"controller serialnumber=p1", {"c1"}, ""},
        {"controller serialnumber=r2", {"r2"}, ""},
        {"controller serialnumber=p9", {}, notDetected("serialnumber=p9")},
        {"controller wwn=5001438000ABCDEF", {"r1", "r2"}, ""},
        {"controller wwn=500143800001a1b2", {"r1"}, ""},
        {"controller wwn=1234", {}, notDetected("wwn=1234")},
        {"controller chassisname=\"Lab C\"", {"r1"}, ""},
        {"controller chassisname=Lab", {}, notDetected("chassisname=Lab")},
        {"controller ctrlpath=9:1", {"r1"}, ""},
        {"controller ctrlpath=9", {}, error("Expecting \"ctrlpath=#:#\"")},
        {"controller ctrlpath=1:2:3", {}, error("Expecting \"ctrlpath=#:#\"")},
        {"controller ctrlpath=8:1", {},
         error("The controller identified by \"ctrlpath=8:1\" was not detected. There was no host bus adapter "
               "found in \"slot 8\".")},
        {"controller ctrlpath=9:2", {},
         error("The controller identified by \"ctrlpath=9:2\" was not detected. There was no device found "
               "connected to \"host bus adapter port 2\".")},
        {"controller chassisserialnumber=CSN1", {"r1", "r2"}, ""},
        {"controller chassisserialnumber=CSN2", {}, notDetected("chassisserialnumber=CSN2")},
        {"controller iocabinet=1 iobay=2 iochassis=3", {"c3"}, ""},
        {"controller iocabinet=1 iobay=2 iochassis=4", {}, notDetected("iocabinet=1")},
    });
}

TEST_F(TargetResolutionTest, ArrayTargets)
{
    expectCases({
        {"controller slot=1 array A", {"A"}, ""},
        {"controller slot=1 array all", {"A", "B"}, ""},
        {"controller slot=2 array all", {}, error("Controller identified by \"slot=2\" does not contain any arrays.")},
        {"controller slot=1 array Z", {},
         error("Controller identified by \"slot=1\" does not have an array identified by \"Z\".")},
        {"controller serialnumber=r1 array all", {"C"}, ""},
        {"controller slot=1 array A disk 1", {},
         error("Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for more details.")},
        {"controller slot=1 array all logicaldrive 1", {},
         error("After specifying a wildcard, you cannot specify any further devices in the target.")},
    });
}

TEST_F(TargetResolutionTest, LogicalDriveTargets)
{
    expectCases({
        {"controller slot=1 logicaldrive all", {"ld1", "ld2", "ld3"}, ""},
        {"controller slot=1 logicaldrive 1", {"ld1"}, ""},
        {"controller slot=1 logicaldrive 03", {"ld3"}, ""},
        {"controller slot=1 logicaldrive 0", {},
         error("The specified device does not have a logicaldrive identified by \"0\"")},
        {"controller slot=1 logicaldrive 1a", {"c1"}, error("Invalid parameters. \"logicaldrive 1a\"")},
        {"controller slot=1 logicaldrive 1-3", {"c1"}, error("Invalid parameters. \"logicaldrive 1-3\"")},
        {"controller slot=1 array B logicaldrive all", {"ld3"}, ""},
        {"controller serialnumber=r1 logicaldrive all", {"ld4"}, ""},
        {"controller slot=1 logicaldrive 1 2 show", {}, error("Syntax error at \"logicaldrive\"")},
        {"controller slot=2 logicaldrive 9", {"v2"}, ""},
        {"controller slot=2 logicaldrive 09", {},
         error("The specified device does not have a logicaldrive identified by \"09\"")},
        {"controller slot=2 logicaldrive all", {}, error("The specified device does not have any logical drives.")},
    });
}

// In embedded mode the remote volumes join "all", each volume once.
TEST_F(TargetResolutionTest, EmbeddedModeAddsTheRemoteVolumes)
{
    setenv("ZAMCLI", "TRUE", 1);
    expectCases({
        {"controller slot=1 logicaldrive all", {"ld1", "ld2", "ld3"}, ""},
        {"controller slot=2 logicaldrive all", {"v2"}, ""},
    });
    setenv("ZAMCLI", "true", 1);
    expectCases({{"controller slot=2 logicaldrive all", {}, error("The specified device does not have any logical drives.")}});
    unsetenv("ZAMCLI");
}

TEST_F(TargetResolutionTest, PhysicalDriveTargets)
{
    expectCases({
        {"controller slot=1 physicaldrive all", {"sp", "u1", "u2", "a1", "a2", "b1", "b2"}, ""},
        {"controller slot=1 physicaldrive allunassigned", {"u1", "u2"}, ""},
        {"controller slot=1 ssdphysicaldrive all", {"u1", "b1"}, ""},
        {"controller slot=1 ssdphysicaldrive allunassigned", {"u1"}, ""},
        {"controller slot=1 physicaldrive 1i:1:2", {"a2"}, ""},
        {"controller slot=1 physicaldrive 1I:1:9", {}, noDrives("1I:1:9")},
        {"controller slot=1 physicaldrive 1:2", {}, noDrives("1:2")},
        {"controller slot=1 ssdphysicaldrive 1I:1:1", {}, noDrives("1I:1:1", true)},
        {"controller slot=1 ssdphysicaldrive 1I:1:3", {"b1"}, ""},
        {"controller slot=1 array A physicaldrive all", {"a1", "a2", "sp"}, ""},
        {"controller slot=1 array B ssdphysicaldrive all", {"b1"}, ""},
        {"controller slot=1 array A physicaldrive allunassigned", {}, noDrives("allunassigned")},
        {"controller slot=1 array A physicaldrive 1I:1:3", {}, noDrives("1I:1:3")},
        {"controller slot=1 array A physicaldrive 1I:1:2", {"a2"}, ""},
        {"controller slot=2 physicaldrive 1:2", {"x2"}, ""},
        {"controller slot=2 physicaldrive 1I:1:2", {}, noDrives("1I:1:2")},
        {"controller slot=3 physicaldrive 1:5", {"y1"}, ""},
        {"controller slot=3 physicaldrive x:5", {}, noDrives("x:5")},
        {"controller serialnumber=r1 physicaldrive all", {"z1"}, ""},
        {"controller serialnumber=r2 physicaldrive 1i:1:1", {"z1"}, ""},
        {"controller slot=2 ssdphysicaldrive all", {},
         error("The specified controller does not have any SSD physical drives on it.")},
        {"controller slot=3 physicaldrive all", {"y1"}, ""},
    });
}

// A drive word names one drive: a range or a list of addresses names none, even where every
// address in it names a drive, and the message quotes the word as it was given.
TEST_F(TargetResolutionTest, PhysicalDriveRangesAndListsNameNoDrive)
{
    expectCases({
        {"controller slot=1 physicaldrive 1i:1:1-1i:1:3", {}, noDrives("1i:1:1-1i:1:3")},
        {"controller slot=1 physicaldrive 1I:1:1-1I:1:40", {}, noDrives("1I:1:1-1I:1:40")},
        {"controller slot=1 physicaldrive 1I:1:1,2I:1:5", {}, noDrives("1I:1:1,2I:1:5")},
        {"controller slot=1 physicaldrive 1I:1:2,1I:1:1-1I:1:2", {}, noDrives("1I:1:2,1I:1:1-1I:1:2")},
        {"controller slot=1 physicaldrive 1I:1:1,1I:1:9", {}, noDrives("1I:1:1,1I:1:9")},
        {"controller slot=1 physicaldrive 1I:1:8-1I:1:9", {}, noDrives("1I:1:8-1I:1:9")},
        {"controller slot=1 ssdphysicaldrive 1I:1:1-2I:1:35", {}, noDrives("1I:1:1-2I:1:35", true)},
        {"controller slot=2 physicaldrive 1:1-1:2", {}, noDrives("1:1-1:2")},
        {"controller slot=2 physicaldrive 1:1,1:2", {}, noDrives("1:1,1:2")},
        {"controller slot=1 physicaldrive 1I:1:3-1I:1:1", {}, noDrives("1I:1:3-1I:1:1")},
        {"controller slot=1 physicaldrive 1I:1:1-1I:1:2-1I:1:3", {}, noDrives("1I:1:1-1I:1:2-1I:1:3")},
        {"controller slot=1 physicaldrive 1I:1:1", {"a1"}, ""},
        {"controller slot=2 physicaldrive 1:2", {"x2"}, ""},
    });
}

TEST_F(TargetResolutionTest, AControllerWithoutDrives)
{
    TargetTest::addLocalController(root, "c4", "4", "P4");
    expectCases({
        {"controller slot=4 physicaldrive all", {}, error("The specified controller does not have any physical drives on it.")},
        {"controller slot=4 physicaldrive allunassigned", {}, noDrives("allunassigned")},
        {"controller slot=4 ssdphysicaldrive 1I:1:1", {}, noDrives("1I:1:1", true)},
    });
}

TEST_F(TargetResolutionTest, TapeDriveTargets)
{
    const std::string onlyAll =
        error("<controller> td all show [detail] is currently the only syntax supported for targeting tape drives.");
    expectCases({
        {"controller slot=1 tapedrive all", {"t1"}, ""},
        {"controller slot=1 tapedrive 1", {"c1"}, onlyAll},
        {"controller slot=2 tapedrive all", {},
         error("The specified controller does not have any tape drives identified by 'all'")},
        {"controller serialnumber=r1 tapedrive all", {"t2"}, ""},
    });
}

TEST_F(TargetResolutionTest, EnclosureTargets)
{
    const auto notFound = [](const std::string& word) {
        return error("The specified device does not have a Storage Enclosure identified by \"" + word + "\"");
    };
    expectCases({
        {"controller slot=1 enclosure all", {"e1", "e2"}, ""},
        {"controller slot=1 enclosure 1e:1", {"e1"}, ""},
        {"controller slot=1 enclosure 1e::1", {"e1"}, ""},
        {"controller slot=1 enclosure 2", {"e2"}, ""},
        {"controller slot=1 enclosure 2:", {"e2"}, ""},
        {"controller slot=1 enclosure 1", {}, notFound("1")},
        {"controller slot=1 enclosure 01", {}, notFound("01")},
        {"controller slot=1 enclosure 2e:2", {}, notFound("2E:2")},
        {"controller slot=1 enclosure box=2", {}, notFound("BOX=2")},
        {"controller slot=1 enclosure serialnumber=enc100", {"e1"}, ""},
        {"controller slot=1 enclosure serialnumber=enc200x", {"e2"}, ""},
        {"controller slot=1 enclosure serialnumber=enc100=x", {"e1"}, ""},
        {"controller slot=1 enclosure serialnumber=100", {}, notFound("SERIALNUMBER=100")},
        {"controller slot=1 enclosure serialnumber=", {}, notFound("SERIALNUMBER=")},
        {"controller slot=2 enclosure all", {}, error("The specified device does not have any storage enclosures.")},
        {"controller serialnumber=r1 enclosure all", {"e3"}, ""},
    });
}

// Enclosure processors are discovered on demand, each time; only those that offer a
// configuration write after their refresh are targets.
TEST_F(TargetResolutionTest, SEPTargets)
{
    namespace Writes = Interface::ConfigMod::SEP;
    using TargetTest::Scripted;
    const auto configurable = [](const char* write) {
        return [write](Scripted<Schema::SEP>& sep) {
            if (!sep.HasOperation(write)) {
                sep.addOperation(TargetTest::action(write));
            }
        };
    };
    const auto discover =
        TargetTest::action(StorageMod::StorageEnclosure::OPERATION_DISCOVER_SEPS, [&](Core::Device& enclosure) {
            auto* zoning = new Scripted<Schema::SEP>("s2", std::uint16_t{251});
            zoning->script = configurable(Writes::OPERATION_WRITE_SET_SEP_ZONING);
            TargetTest::attach(enclosure.GetSharedPtr(), zoning,
                               {{StorageMod::SEP::ATTR_NAME_PRODUCT_ID, "VANTIS SAS ENC A"}});
            TargetTest::attach(enclosure.GetSharedPtr(), new Scripted<Schema::SEP>("s3", std::uint16_t{252}), {});
            return Core::OperationReturn();
        });
    static_cast<Scripted<Schema::StorageEnclosure>&>(*machine->e1).addOperation(discover);
    static_cast<Scripted<Schema::SEP>&>(*machine->s1).script = configurable(Writes::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE);
    const auto notFound = [](const std::string& word) {
        return error("The specified device does not have a SEP identified by \"" + word + "\"");
    };
    expectCases({
        {"controller slot=1 sep all", {"s1"}, ""},
        {"controller slot=1 zoningsep all", {"s2", "s1"}, ""},
        {"controller slot=1 sep 2-5-0", {"s1"}, ""},
        {"controller slot=1 zoningsep 251", {"s2"}, ""},
        {"controller slot=1 sep 251", {}, notFound("251")},
        {"controller slot=1 sep 0250", {}, notFound("0250")},
        {"controller slot=1 zoningsep 2-5-2", {}, notFound("2-5-2")},
        {"controller slot=2 sep all", {}, error("The specified device does not have any configurable SEPs.")},
    });
    EXPECT_EQ(TargetTest::labels(CMFacade::getChildDevices(machine->e1, "")), (Labels{"s2", "s3"}));
}

// One controller resolves with its subtree re-enumerated and the entry marked; a wildcard
// rescans the top of the tree and marks nothing.
TEST_F(TargetResolutionTest, ReenumerationDuringResolution)
{
    CTarget target(&std::cout);
    target.setTarget("controller slot=1", TargetList{}, false, false, "show");
    EXPECT_EQ(takeJournal(), (Labels{"Application c1"}));
    ASSERT_EQ(target.m_devices.size(), 1u);
    EXPECT_TRUE(target.m_devices.front().reenumerated);

    target.setTarget("controller slot=1 logicaldrive 1", TargetList{}, false, false, "show");
    EXPECT_EQ(takeJournal(), (Labels{"Application c1"}));
    EXPECT_FALSE(target.m_devices.front().reenumerated);

    target.setTarget("controller serialnumber=r1", TargetList{}, false, false, "show");
    EXPECT_EQ(takeJournal(), (Labels{"Application ss"}));

    target.setTarget("controller all", TargetList{}, false, false, "show");
    EXPECT_EQ(takeJournal(), (Labels{"TopLevel root"}));
    for (const TargetEntry& entry : target.m_devices) {
        EXPECT_FALSE(entry.reenumerated);
    }
    EXPECT_EQ(takeOutput(), "");
}

// "all" for diag reports no missing controllers; the failed controllers follow the others.
TEST_F(TargetResolutionTest, AllOnAMachineWithoutControllers)
{
    CYUDModRoot::sm_pModroot = TargetTest::makeRoot();
    EXPECT_EQ(resolve("controller all"), Labels{});
    EXPECT_EQ(takeOutput(), error("No controllers detected."));
    EXPECT_EQ(resolve("controller all", false, "diag"), Labels{});
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// A recorded error stops every later resolution: its devices are not taken.
TEST_F(TargetResolutionTest, AnEarlierErrorLeavesTheTargetEmpty)
{
    CTarget target(&std::cout);
    CError::m_nErrorCode = 1;
    target.setTarget("controller slot=1", TargetList{}, false, false, "show");
    TargetList devices;
    target.getDevices(devices);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(takeOutput(), "");
}

// Words after the command word do not belong to the target; a quoted word is one word.
TEST_F(TargetResolutionTest, TheTargetWordsEndAtTheCommandWord)
{
    CTarget target(&std::cout);
    target.setTarget("controller chassisname=\"Lab C\" show config detail", TargetList{}, false, false, "show");
    EXPECT_EQ(target.m_targetWords, (Labels{"controller", "chassisname=Lab C"}));
    EXPECT_EQ(target.m_controllerSelector, "chassisname=Lab C");
    EXPECT_EQ(TargetTest::labels(target.m_devices), Labels{"r1"});
}

} // namespace
