/*
 * Checks the view of a storage enclosure processor and of an expander, both shown through
 * showSEPOrExpander. The one-line forms print what the device already holds, while the detail of a
 * processor first runs two read operations on it and then refreshes it. The fixture scripts those
 * reads to publish attributes, so the printed values show whether they ran. The journal records
 * the operations in order and is compared along with the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/ConfigModNames.h"
#include "schema/Expander.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace SEP = Interface::StorageMod::SEP;
namespace SEPReads = Interface::ConfigMod::SEP;
namespace Names = DriveViewNames;

// The processor s1 comes from the Machine, and the expander is added under enclosure e2. The
// processor's own port 1E differs from its active path port 2E, and the expander's box 2 from its
// active path box 7, so the output tells which of each pair was used.
class ShowSEPTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        processor = machine->s1;
        // Scripted operations can only be added through the scripted type. The pointer refers to
        // the device held by processor and owns nothing; the cast gives null if s1 is not of that
        // type.
        scripted = dynamic_cast<Scripted<Schema::SEP>*>(processor.get());
        publishAll(*processor, {{SEP::ATTR_NAME_WWID, "5001438000AB0001"},
                                {SEP::ATTR_NAME_PORT, "1E"},
                                {SEP::ATTR_NAME_ACTIVE_PATH_PORT, "2E"},
                                {Drive::ATTR_NAME_BOX, "2"},
                                {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK},
                                {SEP::ATTR_NAME_FIRMWARE_REVISION, "0131"},
                                {Names::ATTR_NAME_ASIC_REVISION, "B"},
                                {SEP::ATTR_NAME_VENDOR_ID, "VANTIS"},
                                {SEP::ATTR_NAME_SEP_VERSION, "(1) 0131"},
                                {SEP::ATTR_NAME_POWER_CONVERTER_BOX_VERSION, "2.0"}});
        expander = attach(machine->e2,
                          new Scripted<Schema::Expander>("x", Schema::PassThru::Address{0u, 0x4000u, 0u}),
                          {{SEP::ATTR_NAME_DEVICE_NUMBER, "251"},
                           {SEP::ATTR_NAME_WWID, "5001438000AB0002"},
                           {Names::ATTR_NAME_ASIC_REVISION, "C"},
                           {SEP::ATTR_NAME_ACTIVE_PATH_PORT, "2E"},
                           {SEP::ATTR_NAME_ACTIVE_PATH_BOX, "7"},
                           {Drive::ATTR_NAME_BOX, "2"}});
    }

    // The configuration-mode read publishes both modes; the zoning read switches zoning on.
    void offerReads(bool modeReadSucceeds)
    {
        // The flag is captured by value because the operation runs later, during the show, when
        // offerReads has already returned.
        scripted->addOperation(action(SEPReads::OPERATION_READ_SEP_CONFIGURATION_MODE, [modeReadSucceeds](Core::Device& device) {
            if (!modeReadSucceeds) {
                return failure();
            }
            // The two modes get different values, so exchanging the current and the stored mode
            // would be noticed.
            publish(device, SEP::ATTR_NAME_CURRENT_CONFIGURATION_MODE, SEP::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_3);
            publish(device, SEP::ATTR_NAME_NVRAM_CONFIGURATION_MODE, SEP::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5);
            return Core::OperationReturn();
        }));
        scripted->addOperation(action(SEPReads::OPERATION_READ_SEP_ZONING, [](Core::Device& device) {
            publish(device, Names::ATTR_NAME_ENABLE_SEP_ZONING, "ATTR_VALUE_ENABLE_SEP_ZONING_TRUE");
            return Core::OperationReturn();
        }));
    }

    std::unique_ptr<Machine> machine;
    DevicePtr processor;
    Scripted<Schema::SEP>* scripted = nullptr;
    DevicePtr expander;
};

TEST_F(ShowSEPTest, TheOneLineFormsShowNumberWwidAndTheActivePathPortAndBox)
{
    CShowOp showOp = show();
    showOp.showSEPOrExpander(processor);
    showOp.showSEPOrExpander(expander);
    // This is the device behind processor, so the third line shows the same processor again, now
    // with an empty WWID.
    publish(*machine->s1, SEP::ATTR_NAME_WWID, "");
    showOp.showSEPOrExpander(processor);
    EXPECT_EQ(takePrinted(), expectedOutput("sep-one-line.txt"));
    // The one-line forms must not start any operation on the device.
    EXPECT_TRUE(takeJournal().empty());
}

TEST_F(ShowSEPTest, TheDetailReadsTheModesAndTheZoningAndRefreshesAfterTheZoningRead)
{
    offerReads(true);
    show(detailed()).showSEPOrExpander(processor);
    EXPECT_EQ(takePrinted(), expectedOutput("sep-detail.txt"));
    // The order is part of the check: the configuration mode is read first, then the zoning, and
    // the refresh of s1 comes last so that it follows both reads.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"OPERATION_READ_SEP_CONFIGURATION_MODE@s1",
                                                       "OPERATION_READ_SEP_ZONING@s1", "Plain s1"}));
}

TEST_F(ShowSEPTest, AFailedModeReadLeavesOutTheModesEvenWhenTheDeviceStillHasThem)
{
    offerReads(false);
    // A mode is already on the device before the show. Since the read fails, this old value must
    // not be printed as if it were current.
    publish(*processor, SEP::ATTR_NAME_CURRENT_CONFIGURATION_MODE, SEP::ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1);
    show(detailed()).showSEPOrExpander(processor);
    const std::string printed = takePrinted();
    EXPECT_EQ(printed.find("Configuration Mode"), std::string::npos);
    // The zoning line proves that the failed mode read does not stop the zoning read after it.
    EXPECT_NE(printed.find("      SEP Zoning: on\n"), std::string::npos);
}

TEST_F(ShowSEPTest, AnExpanderShowsNoHardwareRevisionAndReadsNothing)
{
    // The fixture publishes an ASIC revision on the expander, so its absence from the detail is a
    // choice of the view and not a lack of data.
    show(detailed()).showSEPOrExpander(expander);
    EXPECT_EQ(takePrinted(), expectedOutput("expander-detail.txt"));
    // Unlike the processor, the expander is shown in detail from its published attributes alone,
    // so the journal stays empty.
    EXPECT_TRUE(takeJournal().empty());
}

} // namespace
