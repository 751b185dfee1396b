/*
 * Checks the state a CTarget carries between calls: its device entries with their re-enumeration
 * marks, its words, its error reports and its storage system locks. The tests write some members
 * directly to set up a state, call one operation and read the members back. Output and journal are
 * taken between steps, so that a later check sees only what the step before it caused. The error
 * code is static and outlives a target, which is why some steps set or clear it by hand.
 */
#include "cli/target/CommandTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PrivateLockFolder.h"
#include "tests/stovane/cli/TargetTestTree.h"

namespace {

using namespace TargetTest;
using Labels = std::vector<std::string>;

class TargetRecordTest : public TreeFixture {
protected:
    TargetEntry entry(const DevicePtr& device, bool reenumerated) { return TargetEntry{device, reenumerated}; }

    // The flags come out in list order, so they can be read side by side with the labels of the
    // same list.
    std::vector<bool> marks(const TargetList& entries)
    {
        std::vector<bool> flags;
        for (const TargetEntry& item : entries) {
            flags.push_back(item.reenumerated);
        }
        return flags;
    }
};

// A device handed back keeps the mark of its old entry (the later of two); no device is
// taken once an error is recorded.
TEST_F(TargetRecordTest, ReplacingTheDeviceListKeepsTheMarks)
{
    const DevicePtr first = addLocalController(root, "c1", "1", "P1");
    const DevicePtr second = addLocalController(root, "c2", "2", "P2");
    CTarget target(&std::cout);
    CTarget::DeviceList found;
    // The devices are found in the opposite order to the old entries, which shows that the result
    // follows the found list: c2 comes first, with false from its later entry, then c1 with true.
    found.push_back(second);
    found.push_back(first);
    TargetList devices{entry(first, true), entry(second, true), entry(second, false)};
    target.replaceDevices(found, devices);
    EXPECT_EQ(labels(devices), (Labels{"c2", "c1"}));
    EXPECT_EQ(marks(devices), (std::vector<bool>{false, true}));

    target.replaceDevices(CTarget::DeviceList(), devices);
    EXPECT_TRUE(devices.empty());

    // The same two found devices are passed again, so the empty result can only come from the
    // recorded error.
    CError::m_nErrorCode = 1;
    devices = {entry(first, true)};
    target.replaceDevices(found, devices);
    EXPECT_TRUE(devices.empty());
}

TEST_F(TargetRecordTest, WordsAndParts)
{
    CTarget target(&std::cout);
    // The words stop before the command, so "show config" is dropped. The second split starts
    // afresh and does not append, and runs of spaces yield no empty words.
    target.m_targetText = "controller all show config";
    target.splitTargetWords();
    EXPECT_EQ(target.m_targetWords, (Labels{"controller", "all"}));
    target.m_targetText = "controller  slot=1   array A";
    target.splitTargetWords();
    EXPECT_EQ(target.m_targetWords, (Labels{"controller", "slot=1", "array", "A"}));

    using Parts = std::pair<std::string, std::string>;
    EXPECT_EQ(CTarget::splitAt("slot=3", "="), (Parts{"slot", "3"}));
    EXPECT_EQ(CTarget::splitAt("slot", "="), (Parts{"slot", ""}));
    // The second part ends at the next separator, so "=B" is lost; a value containing the
    // separator does not survive the split.
    EXPECT_EQ(CTarget::splitAt("chassisname=A=B", "="), (Parts{"chassisname", "A"}));
    EXPECT_EQ(CTarget::splitAt("", "="), (Parts{"", ""}));
    EXPECT_EQ(CTarget::splitAt("=x", "="), (Parts{"", "x"}));
}

TEST_F(TargetRecordTest, ReportingAnErrorByCondition)
{
    // The condition is handed back as the result, so a caller can test and report in one
    // expression. Only a true condition prints and sets the error code.
    CTarget target(&std::cout);
    EXPECT_FALSE(target.reportErrorIf(false, "nothing"));
    EXPECT_EQ(takeOutput(), "");
    EXPECT_TRUE(target.reportErrorIf(true, "something"));
    EXPECT_EQ(takeOutput(), "\nError: something\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// A copy shares the devices, owns no lock and re-enumerates the whole tree; an assignment
// keeps the destination's own selector and locks.
TEST_F(TargetRecordTest, CopiesAndAssignments)
{
    // Declared before the targets and therefore destroyed after them.
    const TestSupport::PrivateLockFolder locks;
    const StorageSystemNode storageSystem = addStorageSystem(root, "ss", "CSN1", {});
    // The serial number is stored as "R1" and asked for as "r1", and the controller is still
    // found.
    addController(storageSystem, "r1", {{Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "R1"}});
    addBoxLock(storageSystem);
    CTarget source(&std::cout);
    source.setTarget("controller serialnumber=r1", TargetList{}, false, true, "modify");
    // These two are set to tell apart what a copy takes over: the cache problem is carried along,
    // the array label starts empty.
    source.m_arrayLabel = "A";
    source.m_cacheProblem = true;
    ASSERT_EQ(labels(source.m_lockedStorageSystems), Labels{"ss"});
    // Drops the events of the resolution above, so that the next journal holds only the rescan
    // made by the copy.
    takeJournal();
    {
        const CTarget copy(source);
        EXPECT_EQ(takeJournal(), Labels{"TopLevel root"});
        EXPECT_EQ(labels(copy.m_devices), Labels{"r1"});
        EXPECT_EQ(marks(copy.m_devices), std::vector<bool>{true});
        EXPECT_EQ(copy.m_targetWords, source.m_targetWords);
        EXPECT_EQ(copy.m_targetText, source.m_targetText);
        EXPECT_TRUE(copy.m_cacheProblem);
        EXPECT_TRUE(copy.m_controllerSelector.empty());
        EXPECT_TRUE(copy.m_arrayLabel.empty());
        EXPECT_TRUE(copy.m_controllers.empty());
        EXPECT_TRUE(copy.m_lockedStorageSystems.empty());
        EXPECT_FALSE(copy.m_changesConfiguration);
    }
    // The copy is gone by now, and neither its later use nor its destruction left an event.
    EXPECT_EQ(takeJournal(), Labels{});

    CTarget other(&std::cout);
    other.m_controllerSelector = "slot=9";
    other = source;
    // Assigning a target to itself must not lose its devices. Unlike copying, assignment does not
    // rescan, as the empty journal below shows.
    other = other;
    EXPECT_EQ(labels(other.m_devices), Labels{"r1"});
    EXPECT_EQ(other.m_controllerSelector, "slot=9");
    EXPECT_TRUE(other.m_lockedStorageSystems.empty());
    EXPECT_FALSE(other.noControllerRefused());
    EXPECT_EQ(takeJournal(), Labels{});
    // The source still holds the lock, since neither the copy nor the assignment took it over.
    source.unlockStorageSystems();
}

// The target keeps the devices it was handed while its words are refused, and a refusal
// stays on the record.
TEST_F(TargetRecordTest, SettingATarget)
{
    const DevicePtr controller = addLocalController(root, "c1", "1", "P1");
    CTarget target(&std::cout);
    target.setTarget("array A show", TargetList{entry(controller, true)}, true, false, "show");
    EXPECT_EQ(labels(target.m_devices), Labels{"c1"});
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                            "\n");
    EXPECT_TRUE(target.m_printer.m_enabled);
    // The target's entries are added behind those already in the caller's list, even for the same
    // device: the caller's false stays first and the target's true follows.
    TargetList devices{entry(controller, false)};
    target.getDevices(devices);
    EXPECT_EQ(marks(devices), (std::vector<bool>{false, true}));
    EXPECT_TRUE(target.noControllerRefused());
    target.m_applicationUpgradeRequired = true;
    // The refusal above set the shared code, which would otherwise still stand when the next
    // target is set.
    CError::m_nErrorCode = 0;
    target.setTarget("controller slot=1", TargetList{}, false, false, "show");
    EXPECT_FALSE(target.noControllerRefused());
}

} // namespace
