/*
 * Checks the listing, the error text and the error code that showSSP gives for a storage system,
 * its initiators and the logical drives presented to them. SetUp joins two logical drives to
 * initiators through access associations; a test then changes one condition, calls showSSP and
 * compares. The listing is collected with takePrinted and the error text with takeOutput, so a
 * message that lands in the wrong stream fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"
#include "support/RefusalTexts.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;
namespace Initiator = Interface::StorageMod::Initiator;

// An initiator whose presentation is incomplete is refused as an unsupported operation.
const std::string INCOMPLETE_INITIATOR = TestSupport::UNSUPPORTED;

class ShowSSPTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        publish(*machine->ss, StorageMod::StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, "ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH");
        first = addInitiator(machine->ss, "i1");
        publishAll(*first, {{Initiator::ATTR_NAME_INITIATOR_ID, "500143800000A0B1"},
                            {Initiator::ATTR_NAME_CONNECTION_NAME, "backup"},
                            {Initiator::ATTR_NAME_LOCATION, "ATTR_VALUE_LOCATION_LOCAL"},
                            {Names::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_ONLINE"},
                            {Initiator::ATTR_NAME_HOST_MODE, "Windows"}});
        second = addInitiator(machine->ss, "i2");
        // The second initiator has an empty connection name and no host mode, gaps that the first
        // one does not have, yet it still counts as complete enough to be listed.
        publishAll(*second, {{Initiator::ATTR_NAME_INITIATOR_ID, "500143800000A0B2"},
                             {Initiator::ATTR_NAME_CONNECTION_NAME, ""},
                             {Initiator::ATTR_NAME_LOCATION, "ATTR_VALUE_LOCATION_REMOTE"},
                             {Names::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OFFLINE"}});
        // The adapter's id is that of the second initiator in lower case, a0b2 against A0B2. ld5
        // is associated with this adapter and not with the second initiator itself, so its place
        // in the listing depends on how ids are compared.
        caseOnly = addHostBusAdapter(root, "h3", "3");
        publish(*caseOnly, Initiator::ATTR_NAME_INITIATOR_ID, "500143800000a0b2");
        ld5 = addLogicalDrive(machine->arrayC, "ld5", 1, "600508B1001C0005");
        associate(machine->ld4, StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS, {first});
        associate(ld5, StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS, {caseOnly, first});
    }

    std::unique_ptr<Machine> machine;
    DevicePtr first, second, caseOnly, ld5;
};

TEST_F(ShowSSPTest, EachInitiatorListsTheLogicalDrivesPresentedToItWhileSspIsOn)
{
    publish(*machine->ss, Interface::StorageMod::StorageSystem::ATTR_NAME_SSP_STATE, Interface::StorageMod::StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED);
    show().showSSP(machine->ss);
    EXPECT_EQ(takePrinted(), expectedOutput("ssp-enabled.txt"));
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(ShowSSPTest, WithoutSspNoLogicalDriveIsListed)
{
    publish(*machine->ss, Interface::StorageMod::StorageSystem::ATTR_NAME_SSP_STATE, "ATTR_VALUE_SSP_STATE_DISABLED");
    show().showSSP(machine->ss);
    EXPECT_EQ(takePrinted().find("masked"), std::string::npos);
}

TEST_F(ShowSSPTest, AnIncompleteInitiatorIsReportedAndTheNextOneShown)
{
    // One absent attribute makes the initiator incomplete. It yields the refusal text and error
    // code 1, but the second initiator must still be listed.
    first->UnpublishAttribute(Common::string(Initiator::ATTR_NAME_LOCATION));
    show().showSSP(machine->ss);
    EXPECT_EQ(takeOutput(), INCOMPLETE_INITIATOR);
    EXPECT_EQ(takePrinted(), expectedOutput("ssp-second-initiator.txt"));
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

TEST_F(ShowSSPTest, AControllerOutsideAStorageSystemOrOneWithoutInitiatorsHasNoSspInformation)
{
    show().showSSP(machine->c1);
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: There is no ssp information available for this device.\n"
                            "\n");
    // With both initiators gone the storage system gets the same message as the controller above.
    // The last check proves that neither call printed part of a listing.
    for (const DevicePtr& initiator : {first, second}) {
        machine->ss->RemoveChild(initiator);
    }
    show().showSSP(machine->ss);
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: There is no ssp information available for this device.\n"
                            "\n");
    EXPECT_EQ(takePrinted(), "");
}

} // namespace
