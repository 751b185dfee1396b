#include "cli/target/CommandTarget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/output/TextWrap.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigurationReadNames.h"
#include "interface/ControllerReadNames.h"
#include "operations/framework/UnreadInformation.h"
#include "support/PrivateLockFolder.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/TargetTestTree.h"

namespace {

// The report of a controller that did not answer, named by its target words.
std::string unanswered(const std::string& selector)
{
    return "\nError: An error occurred when communicating to the controller specified by\n       \"" + selector +
           ".\" Check hardware and connections.\n\n";
}

using namespace TargetTest;
using Labels = std::vector<std::string>;
namespace Locking = Interface::ConfigMod::StorageSystem;

// The explanations of the refused controllers, as the shell lays them out.
const std::string FIRMWARE_REFUSAL =
    "FIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a known \n"
    "                           potential for data loss that can occur while\n"
    "                           executing a surface analysis scan. This controller\n"
    "                           cannot be configured until the firmware is upgraded \n"
    "                           to version 2.08 or later. The affected controllers\n"
    "                           are the Waldrimont models running firmware version\n"
    "                           2.04.";
const std::string APPLICATION_REFUSAL =
    "APPLICATION UPGRADE REQUIRED: This controller has been configured with a more\n"
    "                              recent version of software.\n"
    "                              To prevent data loss, configuration changes to\n"
    "                              this controller are not allowed.\n"
    "                              Please upgrade to the latest version to be able\n"
    "                              to continue to configure this controller.";
const std::string CACHE_REFUSALS[] = {
    "CACHE STATUS PROBLEM DETECTED: The cache on this controller has a problem.\n"
    "                               To prevent data loss, configuration changes to\n"
    "                               this controller are not allowed.\n"
    "                               Please replace the cache to be able to continue \n"
    "                               to configure this controller.",
    "CACHE STATUS PROBLEM DETECTED: The controller is disabled because the cache\n"
    "                               module is not attached. Please re-attach the\n"
    "                               cache module to re-enable the controller.",
    "CACHE STATUS PROBLEM DETECTED: Incompatible Cache Module attached to this\n"
    "                               controller. Access to all storage connected to\n"
    "                               this controller has been disabled. Replace the\n"
    "                               Cache Module to re-enable all storage.",
};
const std::string RAID5_WARNING =
    "\n"
    "Warning: RAID 5 Logical Volume detected without a cache module. Performance\n"
    "         will be degraded.\n"
    "\n";

std::string refusal(const std::string& controller, const std::string& explanation)
{
    return "\n[show " + controller + "]\n" + explanation + "\n\n";
}

class TargetAccessCheckTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
    }

    Labels resolve(CTarget& target, const std::string& text, bool changesConfiguration)
    {
        target.setTarget(text, TargetList{}, false, changesConfiguration, changesConfiguration ? "modify" : "show");
        return labels(target.m_devices);
    }

    Labels resolve(const std::string& text, bool changesConfiguration = false)
    {
        CTarget target(&std::cout);
        return resolve(target, text, changesConfiguration);
    }

private:
    TestSupport::PrivateLockFolder m_locks;
};

TEST_F(TargetAccessCheckTest, StandbyControllersAndSecondPathsAreLeftOut)
{
    addLocalController(root, "c1", "1", "P1");
    publish(*addLocalController(root, "c2", "2", "P2"), Controller::ATTR_NAME_REDUNDANT_STATE,
            Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY);
    addLocalController(root, "c3", "3", "P1");
    for (const char* box : {"CSN1", "CSN2"}) {
        addController(addStorageSystem(root, box, box, {}), std::string("r") + box,
                      {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"},
                       {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE}});
    }
    EXPECT_EQ(resolve("controller all"), (Labels{"c1", "c3", "rCSN1"}));
    EXPECT_EQ(resolve("controller slot=2"), Labels{});
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: The controller identified by \"slot=2\" was not detected.\n"
                            "\n");
}

TEST_F(TargetAccessCheckTest, ControllersThatMustNotBeUsedAreRefusedWithTheirReason)
{
    struct Case {
        const char* state;
        std::string explanation;
        bool CTarget::*flag;
    };
    const Case cases[] = {
        {Controller::ATTR_VALUE_CONTROLLER_STATE_WALDRIMONT_204_FIRMWARE_NEEDS_UPGRADE,
         FIRMWARE_REFUSAL, &CTarget::m_controllerRefused},
        {Controller::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION,
         APPLICATION_REFUSAL,
         &CTarget::m_applicationUpgradeRequired},
        {Controller::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_YPK_MODE,
         CACHE_REFUSALS[1], &CTarget::m_cacheProblem},
        {Controller::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED,
         CACHE_REFUSALS[2], &CTarget::m_cacheProblem},
    };
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    for (const Case& item : cases) {
        publish(*controller, Controller::ATTR_NAME_CONTROLLER_STATE, item.state);
        CTarget target(&std::cout);
        EXPECT_EQ(resolve(target, "controller slot=1", false), Labels{}) << item.state;
        EXPECT_EQ(takeOutput(), refusal("c1", item.explanation)) << item.state;
        EXPECT_TRUE(target.*item.flag) << item.state;
        EXPECT_FALSE(target.noControllerRefused()) << item.state;
        EXPECT_EQ(CError::m_nErrorCode, 0) << item.state;
    }
}

// The cache problem state refuses only while the cache state is known and not a dirty
// disabled cache.
TEST_F(TargetAccessCheckTest, TheCacheProblemNeedsAKnownCacheState)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    publish(*controller, Controller::ATTR_NAME_CONTROLLER_STATE, Controller::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_EQ(resolve("controller slot=1"), Labels{"c1"});
    publish(*controller, Controller::ATTR_NAME_CACHE_STATE, Controller::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_QUOLVE_CACHE);
    EXPECT_EQ(resolve("controller slot=1"), Labels{"c1"});
    EXPECT_EQ(takeOutput(), "");
    publish(*controller, Controller::ATTR_NAME_CACHE_STATE, "ATTR_VALUE_CACHE_STATE_FAILED");
    EXPECT_EQ(resolve("controller slot=1"), Labels{});
    EXPECT_EQ(takeOutput(),
              "\n[show c1]\n" + CACHE_REFUSALS[0] + "\n\n");
}

// A controller whose cache status could not be read, or whose storage system's could not, may
// have a cache problem: a change is refused, naming the read, and a view goes on.
TEST_F(TargetAccessCheckTest, AnUnreadCacheStatusRefusesAChangeAndNamesTheRead)
{
    const std::string unread = TestSupport::incompleteOverUnreadRead(
        "Could not read the cache status (controller command 0xC1: the reply was cut short)");
    const ControllerNode local = addLocalController(root, "c1", "1", "P1");
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1", {});
    const std::pair<Core::Device*, const char*> cases[] = {{local.get(), "controller slot=1"},
                                                           {storageSystem.get(), "controller chassisserialnumber=CSN1"}};
    for (const auto& [marked, text] : cases) {
        Operations::markUnread(*marked, 0xC1, Operations::ReadFault::CUT_SHORT);
        CTarget target(&std::cout);
        EXPECT_EQ(resolve(target, text, true), Labels{}) << text;
        EXPECT_EQ(takeOutput(), unread) << text;
        EXPECT_EQ(CError::m_nErrorCode, 1) << text;
        EXPECT_FALSE(target.noControllerRefused()) << text;
        CError::m_nErrorCode = 0;
        EXPECT_EQ(resolve(text).size(), 1u) << text;
        EXPECT_EQ(takeOutput(), "") << text;
        EXPECT_EQ(CError::m_nErrorCode, 0) << text;
    }
}

// A refusal is not reported again as a controller that was not found; the flags stay for
// the record's life.
TEST_F(TargetAccessCheckTest, ARefusedControllerIsNotReportedAsMissing)
{
    publish(*addLocalController(root, "c1", "1", "P1"), Controller::ATTR_NAME_CONTROLLER_STATE,
            Controller::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller all", false), Labels{});
    EXPECT_EQ(resolve(target, "controller slot=1 array A", false), Labels{});
    EXPECT_EQ(resolve(target, "controller slot=9", false), Labels{});
    const std::string output = takeOutput();
    EXPECT_EQ(output.find("Error:"), std::string::npos) << output;
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(TargetAccessCheckTest, AdvisoryWarningsDoNotRefuse)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    publish(*controller, Controller::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE,
            Controller::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE);
    EXPECT_EQ(resolve("controller slot=1"), Labels{"c1"});
    EXPECT_EQ(takeOutput(), RAID5_WARNING);
    EXPECT_EQ(resolve("controller slot=1", true), Labels{"c1"});
    EXPECT_EQ(takeOutput(), "");

    controller->PublishPrivateAttribute(Core::PrivateAttribute(
        Controller::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
        Common::Any(Common::string(Controller::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE))));
    EXPECT_EQ(resolve("controller slot=1", true), Labels{"c1"});
    const std::string output = takeOutput();
    EXPECT_EQ(output.rfind("\nFIRMWARE UPGRADE REQUIRED: A firmware update is recommended for this controller", 0), 0u)
        << output;
}

// Set target resolves quietly: its own printer is silent, the warnings are not.
TEST_F(TargetAccessCheckTest, AQuietResolutionStillWarns)
{
    publish(*addLocalController(root, "c1", "1", "P1"), Controller::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE,
            Controller::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE);
    CTarget target(&std::cout);
    target.setTarget("controller slot=1", TargetList{}, true, false, "");
    EXPECT_EQ(takeOutput(), RAID5_WARNING);
    EXPECT_TRUE(target.m_printer.m_enabled);
}

TEST_F(TargetAccessCheckTest, UnsupportedDrivesRefuseTheController)
{
    const ControllerNode controller = addLocalController(root, "c1", "1", "P1");
    publish(*controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS);
    for (std::uint16_t bay : {std::uint16_t{3}, std::uint16_t{7}}) {
        addDrive(controller, "d" + std::to_string(bay), bay, "1I", "2", std::to_string(bay),
                 Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, {{Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED}});
    }
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller slot=1", false), Labels{});
    const std::string message =
        "There are one or more unsupported drives that must be removed before you can\nuse this controller.";
    const std::string list = "Unsupported drives:\nBox 2   Bay 3\nBox 2   Bay 7\n";
    EXPECT_EQ(takeOutput(), refusal("c1", message + "\n\n\n" + list));
    EXPECT_TRUE(target.m_controllerRefused);
    EXPECT_EQ(takeJournal(), (Labels{"Application c1", "Application c1"}));
}

// A controller of a storage system found by a wildcard discovers the storage system's
// enclosures before the drives are looked at.
TEST_F(TargetAccessCheckTest, UnsupportedDrivesOfAStorageSystemAfterItsEnclosures)
{
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1",
                  {{Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS}});
    storageSystem->addOperation(action(Controller::OPERATION_DISCOVER_STORAGE_ENCLOSURES));
    addEnclosure(storageSystem, "e1", 1, "ENC1");
    EXPECT_EQ(resolve("controller all"), Labels{"r1"});
    EXPECT_EQ(takeJournal(),
              (Labels{"TopLevel root", "OPERATION_DISCOVER_STORAGE_ENCLOSURES@ss", "Plain e1"}));
    EXPECT_EQ(resolve("controller chassisserialnumber=CSN1"), Labels{"r1"});
    EXPECT_EQ(takeJournal(), (Labels{"Application ss"}));
}

TEST_F(TargetAccessCheckTest, AControllerThatDoesNotAnswerEmptiesTheTarget)
{
    addLocalController(root, "c1", "1", "P1");
    const ControllerNode silent = addLocalController(root, "c2", "2", "P2");
    silent->results.push_back(failure(Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR));
    static_cast<Root&>(*root).addOperation(action(StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK));
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller serialnumber=p2", false), Labels{});
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: An error occurred when communicating to the controller specified by\n"
                            "       \"serialnumber=p2.\" Check hardware and connections.\n"
                            "\n");
    EXPECT_TRUE(target.m_controllerRefused);
    EXPECT_EQ(takeJournal(), (Labels{"Application c2"}));

    EXPECT_EQ(resolve(target, "controller slot=1", false), Labels{});
    EXPECT_EQ(takeJournal(), Labels{});
}

// A command on all controllers that only reads lists them as the rescan read them; the
// configuration view re-reads each controller it shows, goes on with those that answered and
// reports each one that did not when it is done, named as a target would name it alone. A
// command that changes the configuration re-reads them during the resolution, is stopped by
// the first that does not answer, and changes nothing.
TEST_F(TargetAccessCheckTest, AWildcardNamesEachControllerThatDoesNotAnswer)
{
    addLocalController(root, "c1", "1", "P1");
    addLocalController(root, "c2", "2", "P2")->results.push_back(failure(Result::ATTR_VALUE_STATUS_FAILURE));
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addController(storageSystem, "r2", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"}});
    storageSystem->results.push_back(failure(Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR));
    const std::string slot2 = unanswered("slot=2");
    const std::string chassis = unanswered("chassisserialnumber=CSN1");

    CTarget reading(&std::cout);
    EXPECT_EQ(resolve(reading, "controller all", false), (Labels{"c1", "c2", "r1", "r2"}));
    EXPECT_EQ(takeJournal(), Labels{"TopLevel root"});
    std::vector<bool> read;
    for (TargetEntry& entry : reading.m_devices) {
        read.push_back(reading.rereadController(entry));
    }
    EXPECT_EQ(read, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(takeJournal(), (Labels{"Application c1", "Application c2", "Application ss"}));
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(CError::getErrorCode(), 0);
    reading.reportUnreadControllers();
    EXPECT_EQ(takeOutput(), slot2 + chassis);
    EXPECT_EQ(CError::getErrorCode(), 1);
    reading.reportUnreadControllers();
    EXPECT_EQ(takeOutput(), "");

    CError::m_nErrorCode = 0;
    CTarget changing(&std::cout);
    EXPECT_EQ(resolve(changing, "controller all", true), Labels{});
    EXPECT_EQ(takeOutput(), slot2);
    EXPECT_TRUE(changing.m_controllers.empty());
}

// A controller whose own information reads alone failed was not read whole, but the devices
// behind it were: those are found by reads of their own, and the report gives them. A failed
// read that made a controller of this server Not OK (its failed conversation's state) kept it
// from discovering its enclosures and arrays; a storage system discovers its own all the same.
TEST_F(TargetAccessCheckTest, TheDevicesBehindAControllerWhoseInformationReadFailedAreReadWhole)
{
    const auto failedRead = [](const char* operation) {
        Core::OperationReturn result = failure();
        result.PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_NAME, Core::AttributeValue(operation)));
        return result;
    };
    const Core::OperationReturn informationRead = failedRead(Controller::OPERATION_READ_ARRAY_CONTROLLER_INFO);
    const Core::OperationReturn drivesRead = failedRead(Controller::OPERATION_DISCOVER_PHYSICAL_DRIVES);
    addLocalController(root, "c1", "1", "P1")->results.push_back(informationRead);
    const ControllerNode both = addLocalController(root, "c2", "2", "P2");
    both->results.push_back(informationRead);
    both->results.push_back(drivesRead);
    const ControllerNode madeNotOk = addLocalController(root, "c3", "3", "P3");
    madeNotOk->results.push_back(informationRead);
    madeNotOk->addControllerState(Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}})
        ->addControllerState(Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    storageSystem->results.push_back(informationRead);

    CTarget reading(&std::cout);
    EXPECT_EQ(resolve(reading, "controller all", false), (Labels{"c1", "c2", "c3", "r1"}));
    std::vector<bool> devicesRead;
    for (TargetEntry& entry : reading.m_devices) {
        EXPECT_FALSE(reading.rereadController(entry)) << labelOf(entry.device);
        devicesRead.push_back(reading.rereadDevicesBehind(entry));
    }
    EXPECT_EQ(devicesRead, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(takeJournal(),
              (Labels{"TopLevel root", "Application c1", "Application c2", "Application c3", "Application ss"}));
    reading.reportUnreadControllers();
    EXPECT_EQ(takeOutput(), unanswered("slot=1") + unanswered("slot=2") + unanswered("slot=3") +
                                unanswered("chassisserialnumber=CSN1"));
}

// The controllers the discovery could not identify are reported by a wildcard, after the
// others are shown or before anything is changed.
TEST_F(TargetAccessCheckTest, AWildcardReportsTheControllersThatCouldNotBeIdentified)
{
    addLocalController(root, "c1", "1", "P1");
    root->PublishPrivateAttribute(Core::PrivateAttribute(StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLERS,
                                                         Common::Any(Common::string("2"))));
    const std::string& unidentified = TestSupport::CONTROLLER_UNIDENTIFIED;
    CTarget reading(&std::cout);
    EXPECT_EQ(resolve(reading, "controller all", false), Labels{"c1"});
    reading.reportUnreadControllers();
    EXPECT_EQ(takeOutput(), unidentified + unidentified);

    CError::m_nErrorCode = 0;
    EXPECT_EQ(resolve("controller all", true), Labels{});
    EXPECT_EQ(takeOutput(), unidentified);
    CError::m_nErrorCode = 0;
    EXPECT_EQ(resolve("controller slot=1"), Labels{"c1"});
    EXPECT_EQ(takeOutput(), "");
}

// An unidentified controller whose slot the host tells is named by it; the remote controllers
// the storage-system discovery could not identify count with the others.
TEST_F(TargetAccessCheckTest, AWildcardNamesTheUnidentifiedControllersWhoseSlotIsKnown)
{
    addLocalController(root, "c1", "1", "P1");
    const auto publishPrivate = [this](const char* name, const char* value) {
        root->PublishPrivateAttribute(Core::PrivateAttribute(name, Common::Any(Common::string(value))));
    };
    publishPrivate(StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLERS, "2");
    publishPrivate(StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLER_SLOTS, "2,5b");
    publishPrivate(StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS, "1");
    const std::string& unidentified = TestSupport::CONTROLLER_UNIDENTIFIED;
    CTarget reading(&std::cout);
    EXPECT_EQ(resolve(reading, "controller all", false), Labels{"c1"});
    reading.reportUnreadControllers();
    EXPECT_EQ(takeOutput(), unanswered("slot=2") + unanswered("slot=5b") + unidentified);
    EXPECT_EQ(CError::getErrorCode(), 1);

    CError::m_nErrorCode = 0;
    EXPECT_EQ(resolve("controller slot=2"), Labels{});
    EXPECT_EQ(takeOutput(), "\nError: The controller identified by \"slot=2\" was not detected.\n\n" + unidentified);
}

// After a successful check the device library's debug capability is switched on.
TEST_F(TargetAccessCheckTest, TheDebugCapabilityIsWrittenAfterTheCheck)
{
    addLocalController(root, "c1", "1", "P1");
    static_cast<Root&>(*root).addOperation(action(StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK));
    EXPECT_EQ(resolve("controller slot=1"), Labels{"c1"});
    EXPECT_EQ(takeJournal(), (Labels{"Application c1",
                                     "OPERATION_WRITE_SET_CAPABILITY_MASK@root "
                                     "ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG=ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE",
                                     "Refresh root"}));
}

// The controllers that a second search or a wildcard finds pass the same checks as every
// other match.
TEST_F(TargetAccessCheckTest, EveryFoundControllerPassesTheChecks)
{
    publish(*addLocalController(root, "c7", "7", "P7  "), Controller::ATTR_NAME_CONTROLLER_STATE,
            Controller::ATTR_VALUE_CONTROLLER_STATE_WALDRIMONT_204_FIRMWARE_NEEDS_UPGRADE);
    EXPECT_EQ(resolve("controller serialnumber=p7"), Labels{});
    EXPECT_EQ(takeOutput(), refusal("c7", FIRMWARE_REFUSAL));

    addLocalController(root, "c8", "8", "P8 ");
    EXPECT_EQ(resolve("controller serialnumber=p8"), Labels{"c8"});
    takeJournal();
    EXPECT_EQ(resolve("controller serialnumber=p8"), Labels{"c8"});
    EXPECT_EQ(takeJournal(), (Labels{"Application c8"}));

    publish(*addFailedController(root, "f5", "5"), Controller::ATTR_NAME_REDUNDANT_STATE,
            Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY);
    addFailedController(root, "f6", "6");
    publish(*addNonVantisController(root, "nv1"), Controller::ATTR_NAME_REDUNDANT_STATE,
            Controller::ATTR_VALUE_REDUNDANT_STATE_STANDBY);
    addNonVantisController(root, "nv2");
    EXPECT_EQ(resolve("controller all"), (Labels{"c8", "f6"}));
    EXPECT_EQ(resolve("controller nonvt"), (Labels{"nv2"}));
    takeOutput();
}

// A read command never asks for a lock; a changing one takes the storage system's lock and
// records it at once.
TEST_F(TargetAccessCheckTest, OnlyAChangingCommandLocks)
{
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addBoxLock(storageSystem);
    EXPECT_EQ(resolve("controller serialnumber=r1"), Labels{"r1"});
    EXPECT_EQ(takeJournal(), (Labels{"Application ss"}));

    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller serialnumber=r1", true), Labels{"r1"});
    EXPECT_EQ(takeJournal(), (Labels{"OPERATION_WRITE_LOCK_STORAGE_SYSTEM@ss", "Application ss"}));
    EXPECT_EQ(labels(target.m_lockedStorageSystems), Labels{"ss"});
    target.lockStorageSystems();
    EXPECT_EQ(takeJournal(), Labels{});
    target.unlockStorageSystems();
    EXPECT_EQ(takeJournal(), (Labels{"TopLevel ss", "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss"}));
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
    EXPECT_EQ(takeOutput(), "");
}

// Another holder's lock is an error that empties the whole target; the locks taken for the
// other controllers are given back.
TEST_F(TargetAccessCheckTest, ABoxLockedByAnotherInstanceEmptiesTheTarget)
{
    const StorageSystemNode first = addStorageSystem(root, "ss1", "CSN1", {});
    addController(first, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addBoxLock(first);
    const StorageSystemNode second = addStorageSystem(root, "ss2", "CSN2", {});
    const ControllerNode r2 = addController(second, "r2", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"}});
    addBoxLock(second)->heldByOther = true;
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller all", true), Labels{});
    EXPECT_EQ(takeOutput(), "\nError: \"Unknown Controller\" is locked by another instance of ZAM.\n\n");
    EXPECT_EQ(takeJournal(),
              (Labels{"TopLevel root", "OPERATION_WRITE_LOCK_STORAGE_SYSTEM@ss1", "OPERATION_WRITE_LOCK_STORAGE_SYSTEM@ss2",
                      "TopLevel ss2", "TopLevel ss1", "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss1"}));
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
    EXPECT_TRUE(target.m_controllers.empty());
}

// A storage system whose lock is refused when the locks are taken again after the resolution
// (as the implicit target's release does) is reported once, not once for each of its
// controllers.
TEST_F(TargetAccessCheckTest, ALockRefusedAfterTheResolutionIsReportedOnceForItsStorageSystem)
{
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addController(storageSystem, "r2", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R2"}});
    const auto box = addBoxLock(storageSystem);
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller all", true), (Labels{"r1", "r2"}));
    target.unlockStorageSystems();
    takeJournal();
    box->heldByOther = true;
    target.lockStorageSystems();
    EXPECT_EQ(takeOutput(), "\nError: Unknown Controller is locked by another instance of ZAM.\n\n");
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
}

// A lock taken for a controller that a later check refuses is given back at once.
TEST_F(TargetAccessCheckTest, ARefusedControllerKeepsNoLock)
{
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    addController(storageSystem, "r1",
                  {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"},
                   {Controller::ATTR_NAME_CONTROLLER_STATE,
                    Controller::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION}});
    addBoxLock(storageSystem);
    CTarget target(&std::cout);
    EXPECT_EQ(resolve(target, "controller serialnumber=r1", true), Labels{});
    EXPECT_EQ(takeJournal(), (Labels{"OPERATION_WRITE_LOCK_STORAGE_SYSTEM@ss", "TopLevel ss",
                                     "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss"}));
    EXPECT_TRUE(target.m_lockedStorageSystems.empty());
    EXPECT_TRUE(storageSystem->HasAttributeAndIs(Locking::ATTR_NAME_LOCK_STATE, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE));
}

} // namespace
