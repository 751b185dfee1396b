#include "cli/target/CommandTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using TargetTest::DevicePtr;
namespace StorageMod = Interface::StorageMod;
using Labels = std::vector<std::string>;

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
        {"controller slot=4", {}, "\n"
                                  "Error: The controller identified by \"slot=4\" was not detected.\n"
                                  "\n"},
        {"controller slot=5", {},
         "\n"
         "Error: The controller identified by \"slot=5\" is in a failed state and no\n"
         "       further information can be obtained.\n"
         "\n"},
        {"controller all", {"c1", "c2", "c3", "r1", "r2", "f5"}, ""},
        {"controller nonvt", {"nv"}, ""},
        {"controller serialnumber=p1", {"c1"}, ""},
        {"controller serialnumber=r2", {"r2"}, ""},
        {"controller serialnumber=p9", {}, "\n"
                                           "Error: The controller identified by \"serialnumber=p9\" was not detected.\n"
                                           "\n"},
        {"controller wwn=5001438000ABCDEF", {"r1", "r2"}, ""},
        {"controller wwn=500143800001a1b2", {"r1"}, ""},
        {"controller wwn=1234", {}, "\n"
                                    "Error: The controller identified by \"wwn=1234\" was not detected.\n"
                                    "\n"},
        {"controller chassisname=\"Lab C\"", {"r1"}, ""},
        {"controller chassisname=Lab", {}, "\n"
                                           "Error: The controller identified by \"chassisname=Lab\" was not detected.\n"
                                           "\n"},
        {"controller ctrlpath=9:1", {"r1"}, ""},
        {"controller ctrlpath=9", {}, "\nError: Expecting \"ctrlpath=#:#\"\n\n"},
        {"controller ctrlpath=1:2:3", {}, "\nError: Expecting \"ctrlpath=#:#\"\n\n"},
        {"controller ctrlpath=8:1", {},
         "\n"
         "Error: The controller identified by \"ctrlpath=8:1\" was not detected. There was \n"
         "       no host bus adapter found in \"slot 8\".\n"
         "\n"},
        {"controller ctrlpath=9:2", {},
         "\n"
         "Error: The controller identified by \"ctrlpath=9:2\" was not detected. There was \n"
         "       no device found connected to \"host bus adapter port 2\".\n"
         "\n"},
        {"controller chassisserialnumber=CSN1", {"r1", "r2"}, ""},
        {"controller chassisserialnumber=CSN2", {}, "\n"
                                                    "Error: The controller identified by \"chassisserialnumber=CSN2\" was not\n"
                                                    "       detected.\n"
                                                    "\n"},
        {"controller iocabinet=1 iobay=2 iochassis=3", {"c3"}, ""},
        {"controller iocabinet=1 iobay=2 iochassis=4", {}, "\n"
                                                           "Error: The controller identified by \"iocabinet=1\" was not detected.\n"
                                                           "\n"},
    });
}

TEST_F(TargetResolutionTest, ArrayTargets)
{
    expectCases({
        {"controller slot=1 array A", {"A"}, ""},
        {"controller slot=1 array all", {"A", "B"}, ""},
        {"controller slot=2 array all", {}, "\n"
                                            "Error: Controller identified by \"slot=2\" does not contain any arrays.\n"
                                            "\n"},
        {"controller slot=1 array Z", {},
         "\n"
         "Error: Controller identified by \"slot=1\" does not have an array identified by\n"
         "       \"Z\".\n"
         "\n"},
        {"controller serialnumber=r1 array all", {"C"}, ""},
        {"controller slot=1 array A disk 1", {},
         "\n"
         "Error: Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for\n"
         "       more details.\n"
         "\n"},
        {"controller slot=1 array all logicaldrive 1", {},
         "\n"
         "Error: After specifying a wildcard, you cannot specify any further devices in\n"
         "       the target.\n"
         "\n"},
    });
}

TEST_F(TargetResolutionTest, LogicalDriveTargets)
{
    expectCases({
        {"controller slot=1 logicaldrive all", {"ld1", "ld2", "ld3"}, ""},
        {"controller slot=1 logicaldrive 1", {"ld1"}, ""},
        {"controller slot=1 logicaldrive 03", {"ld3"}, ""},
        {"controller slot=1 logicaldrive 0", {},
         "\n"
         "Error: The specified device does not have a logicaldrive identified by \"0\"\n"
         "\n"},
        {"controller slot=1 logicaldrive 1a", {"c1"}, "\nError: Invalid parameters. \"logicaldrive 1a\"\n\n"},
        {"controller slot=1 logicaldrive 1-3", {"c1"}, "\nError: Invalid parameters. \"logicaldrive 1-3\"\n\n"},
        {"controller slot=1 array B logicaldrive all", {"ld3"}, ""},
        {"controller serialnumber=r1 logicaldrive all", {"ld4"}, ""},
        {"controller slot=1 logicaldrive 1 2 show", {}, "\nError: Syntax error at \"logicaldrive\"\n\n"},
        {"controller slot=2 logicaldrive 9", {"v2"}, ""},
        {"controller slot=2 logicaldrive 09", {},
         "\n"
         "Error: The specified device does not have a logicaldrive identified by \"09\"\n"
         "\n"},
        {"controller slot=2 logicaldrive all", {}, "\n"
                                                   "Error: The specified device does not have any logical drives.\n"
                                                   "\n"},
    });
}

// Logical drives whose identifiers are not known (their identify read gave nothing) are
// different volumes: each stays a target of "all".
TEST_F(TargetResolutionTest, LogicalDrivesWithoutIdentifiersAreEachTargets)
{
    for (const DevicePtr& drive : {machine->ld2, machine->ld3})
        drive->UnpublishAttribute(StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    expectCases({{"controller slot=1 logicaldrive all", {"ld1", "ld2", "ld3"}, ""}});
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
    expectCases({{"controller slot=2 logicaldrive all", {}, "\n"
                                                            "Error: The specified device does not have any logical drives.\n"
                                                            "\n"}});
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
        {"controller slot=1 physicaldrive 1I:1:9", {}, "\n"
                                                       "Error: The specified controller does not have any physical drives identified by\n"
                                                       "       '1I:1:9'\n"
                                                       "\n"},
        {"controller slot=1 physicaldrive 1:2", {}, "\n"
                                                    "Error: The specified controller does not have any physical drives identified by\n"
                                                    "       '1:2'\n"
                                                    "\n"},
        {"controller slot=1 ssdphysicaldrive 1I:1:1", {}, "\n"
                                                          "Error: The specified controller does not have any SSD physical drives\n"
                                                          "       identified by '1I:1:1'\n"
                                                          "\n"},
        {"controller slot=1 ssdphysicaldrive 1I:1:3", {"b1"}, ""},
        {"controller slot=1 array A physicaldrive all", {"a1", "a2", "sp"}, ""},
        {"controller slot=1 array B ssdphysicaldrive all", {"b1"}, ""},
        {"controller slot=1 array A physicaldrive allunassigned", {}, "\n"
                                                                      "Error: The specified controller does not have any physical drives identified by\n"
                                                                      "       'allunassigned'\n"
                                                                      "\n"},
        {"controller slot=1 array A physicaldrive 1I:1:3", {}, "\n"
                                                               "Error: The specified controller does not have any physical drives identified by\n"
                                                               "       '1I:1:3'\n"
                                                               "\n"},
        {"controller slot=1 array A physicaldrive 1I:1:2", {"a2"}, ""},
        {"controller slot=2 physicaldrive 1:2", {"x2"}, ""},
        {"controller slot=2 physicaldrive 1I:1:2", {}, "\n"
                                                       "Error: The specified controller does not have any physical drives identified by\n"
                                                       "       '1I:1:2'\n"
                                                       "\n"},
        {"controller slot=3 physicaldrive 1:5", {"y1"}, ""},
        {"controller slot=3 physicaldrive x:5", {}, "\n"
                                                    "Error: The specified controller does not have any physical drives identified by\n"
                                                    "       'x:5'\n"
                                                    "\n"},
        {"controller serialnumber=r1 physicaldrive all", {"z1"}, ""},
        {"controller serialnumber=r2 physicaldrive 1i:1:1", {"z1"}, ""},
        {"controller slot=2 ssdphysicaldrive all", {},
         "\n"
         "Error: The specified controller does not have any SSD physical drives on it.\n"
         "\n"},
        {"controller slot=3 physicaldrive all", {"y1"}, ""},
    });
}

// A drive word names one drive: a range or a list of addresses names none, even where every
// address in it names a drive, and the message quotes the word as it was given.
TEST_F(TargetResolutionTest, PhysicalDriveRangesAndListsNameNoDrive)
{
    expectCases({
        {"controller slot=1 physicaldrive 1i:1:1-1i:1:3", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       '1i:1:1-1i:1:3'\n"
                                                              "\n"},
        {"controller slot=1 physicaldrive 1I:1:1-1I:1:40", {}, "\n"
                                                               "Error: The specified controller does not have any physical drives identified by\n"
                                                               "       '1I:1:1-1I:1:40'\n"
                                                               "\n"},
        {"controller slot=1 physicaldrive 1I:1:1,2I:1:5", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       '1I:1:1,2I:1:5'\n"
                                                              "\n"},
        {"controller slot=1 physicaldrive 1I:1:2,1I:1:1-1I:1:2", {}, "\n"
                                                                     "Error: The specified controller does not have any physical drives identified by\n"
                                                                     "       '1I:1:2,1I:1:1-1I:1:2'\n"
                                                                     "\n"},
        {"controller slot=1 physicaldrive 1I:1:1,1I:1:9", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       '1I:1:1,1I:1:9'\n"
                                                              "\n"},
        {"controller slot=1 physicaldrive 1I:1:8-1I:1:9", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       '1I:1:8-1I:1:9'\n"
                                                              "\n"},
        {"controller slot=1 ssdphysicaldrive 1I:1:1-2I:1:35", {}, "\n"
                                                                  "Error: The specified controller does not have any SSD physical drives\n"
                                                                  "       identified by '1I:1:1-2I:1:35'\n"
                                                                  "\n"},
        {"controller slot=2 physicaldrive 1:1-1:2", {}, "\n"
                                                        "Error: The specified controller does not have any physical drives identified by\n"
                                                        "       '1:1-1:2'\n"
                                                        "\n"},
        {"controller slot=2 physicaldrive 1:1,1:2", {}, "\n"
                                                        "Error: The specified controller does not have any physical drives identified by\n"
                                                        "       '1:1,1:2'\n"
                                                        "\n"},
        {"controller slot=1 physicaldrive 1I:1:3-1I:1:1", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       '1I:1:3-1I:1:1'\n"
                                                              "\n"},
        {"controller slot=1 physicaldrive 1I:1:1-1I:1:2-1I:1:3", {}, "\n"
                                                                     "Error: The specified controller does not have any physical drives identified by\n"
                                                                     "       '1I:1:1-1I:1:2-1I:1:3'\n"
                                                                     "\n"},
        {"controller slot=1 physicaldrive 1I:1:1", {"a1"}, ""},
        {"controller slot=2 physicaldrive 1:2", {"x2"}, ""},
    });
}

TEST_F(TargetResolutionTest, AControllerWithoutDrives)
{
    TargetTest::addLocalController(root, "c4", "4", "P4");
    expectCases({
        {"controller slot=4 physicaldrive all", {}, "\n"
                                                    "Error: The specified controller does not have any physical drives on it.\n"
                                                    "\n"},
        {"controller slot=4 physicaldrive allunassigned", {}, "\n"
                                                              "Error: The specified controller does not have any physical drives identified by\n"
                                                              "       'allunassigned'\n"
                                                              "\n"},
        {"controller slot=4 ssdphysicaldrive 1I:1:1", {}, "\n"
                                                          "Error: The specified controller does not have any SSD physical drives\n"
                                                          "       identified by '1I:1:1'\n"
                                                          "\n"},
    });
}

TEST_F(TargetResolutionTest, TapeDriveTargets)
{
    const std::string onlyAll =
        "\n"
        "Error: <controller> td all show [detail] is currently the only syntax supported\n"
        "       for targeting tape drives.\n"
        "\n";
    expectCases({
        {"controller slot=1 tapedrive all", {"t1"}, ""},
        {"controller slot=1 tapedrive 1", {"c1"}, onlyAll},
        {"controller slot=2 tapedrive all", {},
         "\n"
         "Error: The specified controller does not have any tape drives identified by\n"
         "       'all'\n"
         "\n"},
        {"controller serialnumber=r1 tapedrive all", {"t2"}, ""},
    });
}

TEST_F(TargetResolutionTest, EnclosureTargets)
{
    expectCases({
        {"controller slot=1 enclosure all", {"e1", "e2"}, ""},
        {"controller slot=1 enclosure 1e:1", {"e1"}, ""},
        {"controller slot=1 enclosure 1e::1", {"e1"}, ""},
        {"controller slot=1 enclosure 2", {"e2"}, ""},
        {"controller slot=1 enclosure 2:", {"e2"}, ""},
        {"controller slot=1 enclosure 1", {}, "\n"
                                              "Error: The specified device does not have a Storage Enclosure identified by \"1\"\n"
                                              "\n"},
        {"controller slot=1 enclosure 01", {}, "\n"
                                               "Error: The specified device does not have a Storage Enclosure identified by\n"
                                               "       \"01\"\n"
                                               "\n"},
        {"controller slot=1 enclosure 2e:2", {}, "\n"
                                                 "Error: The specified device does not have a Storage Enclosure identified by\n"
                                                 "       \"2E:2\"\n"
                                                 "\n"},
        {"controller slot=1 enclosure box=2", {}, "\n"
                                                  "Error: The specified device does not have a Storage Enclosure identified by\n"
                                                  "       \"BOX=2\"\n"
                                                  "\n"},
        {"controller slot=1 enclosure serialnumber=enc100", {"e1"}, ""},
        {"controller slot=1 enclosure serialnumber=enc200x", {"e2"}, ""},
        {"controller slot=1 enclosure serialnumber=enc100=x", {"e1"}, ""},
        {"controller slot=1 enclosure serialnumber=100", {}, "\n"
                                                             "Error: The specified device does not have a Storage Enclosure identified by\n"
                                                             "       \"SERIALNUMBER=100\"\n"
                                                             "\n"},
        {"controller slot=1 enclosure serialnumber=", {}, "\n"
                                                          "Error: The specified device does not have a Storage Enclosure identified by\n"
                                                          "       \"SERIALNUMBER=\"\n"
                                                          "\n"},
        {"controller slot=2 enclosure all", {}, "\n"
                                                "Error: The specified device does not have any storage enclosures.\n"
                                                "\n"},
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
    expectCases({
        {"controller slot=1 sep all", {"s1"}, ""},
        {"controller slot=1 zoningsep all", {"s2", "s1"}, ""},
        {"controller slot=1 sep 2-5-0", {"s1"}, ""},
        {"controller slot=1 zoningsep 251", {"s2"}, ""},
        {"controller slot=1 sep 251", {}, "\n"
                                          "Error: The specified device does not have a SEP identified by \"251\"\n"
                                          "\n"},
        {"controller slot=1 sep 0250", {}, "\n"
                                           "Error: The specified device does not have a SEP identified by \"0250\"\n"
                                           "\n"},
        {"controller slot=1 zoningsep 2-5-2", {}, "\n"
                                                  "Error: The specified device does not have a SEP identified by \"2-5-2\"\n"
                                                  "\n"},
        {"controller slot=2 sep all", {}, "\n"
                                          "Error: The specified device does not have any configurable SEPs.\n"
                                          "\n"},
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
    EXPECT_EQ(takeOutput(), "\nError: No controllers detected.\n\n");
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
