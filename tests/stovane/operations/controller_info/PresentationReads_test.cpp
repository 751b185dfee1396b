/*
 * Checks the texts that the presentation reads derive from attributes already published on a
 * device, and the folding of product IDs into canonical ones. Most tests call a static function
 * directly on a parentless device built by plainWith; where the answer depends on a controller
 * above the device, they attach it to a ControllerTree instead. The last test runs two reads
 * through PerformOperation and looks at what they publish.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "interface/ControllerReadNames.h"
#include "interface/HardwareSettings.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "operations/controller_info/CanonicalProductId.h"
#include "operations/controller_info/PresentationReads.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Presentation = Interface::PresentationMod;
namespace Settings = Interface::HardwareSettings;
using Operations::ReadArrayControllerPresentation;
using Operations::ReadArrayPresentation;
using Operations::ReadHostBusAdapterPresentation;
using Operations::ReadPhysicalDrivePresentation;
using Operations::ReadSEPPresentation;
using Operations::ReadStorageEnclosurePresentation;
using Operations::ReadStorageSystemPresentation;
using ReadsTest::ControllerTree;
using ReadsTest::publish;
using ReadsTest::textOf;

using Device = Common::shared_ptr<Core::Device>;

// The device has no ancestors, and an empty list gives one without attributes, which is how the
// tests reach the fallbacks for missing input.
Device plainWith(std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    Device device = SchemaTest::Make<SchemaTest::Plain>("device");
    for (const auto& [name, value] : attributes)
        publish(*device, name, value);
    return device;
}

// The letters form a number system without a zero, so the quotient of each division by 26 is
// reduced by one before the next letter. For 701 the remainder 25 gives Z and the quotient 26
// becomes 25, again Z. For 702 the remainder 0 gives A and 27 becomes 26, which is AA, so the
// label is AAA.
TEST(ArrayLabel, LettersCountOnFromAToZThenAA)
{
    const struct {
        const char* number;
        const char* label;
    } cases[] = {{"0", "A"}, {"25", "Z"}, {"26", "AA"}, {"27", "AB"}, {"51", "AZ"}, {"52", "BA"}, {"701", "ZZ"}, {"702", "AAA"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadArrayPresentation::getArrayLabel(plainWith({{Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER, c.number}})),
                  c.label)
            << c.number;
    EXPECT_EQ(ReadArrayPresentation::getArrayLabel(plainWith({})), "");
}

// A listed name keeps its own text wherever the controller is. Otherwise a remote location gives
// Zoq, and a local, unknown or missing one gives Vantis. Case matters: the lower-case spelling of
// a listed name counts as unlisted.
TEST(ControllerDisplayName, TheTableWinsOverTheLocationWhichChoosesTheDefault)
{
    const struct {
        const char* name;
        const char* location;
        const char* display;
    } cases[] = {
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, Names::ATTR_VALUE_LOCATION_REMOTE, "Vantis Tuvell"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, Names::ATTR_VALUE_LOCATION_LOCAL, "Vantis Bramolen SAS"},
        {"ATTR_VALUE_CONTROLLER_NAME_UNLISTED", Names::ATTR_VALUE_LOCATION_REMOTE, "Zoq"},
        {"ATTR_VALUE_CONTROLLER_NAME_UNLISTED", Names::ATTR_VALUE_LOCATION_LOCAL, "Vantis"},
        {"attr_value_controller_name_tuvell", nullptr, "Vantis"},
        {nullptr, Names::ATTR_VALUE_LOCATION_REMOTE, "Zoq"},
        {nullptr, "ATTR_VALUE_LOCATION_ELSEWHERE", "Vantis"},
    };
    for (const auto& c : cases) {
        Device controller = plainWith({});
        if (c.name != nullptr)
            publish(*controller, Names::ATTR_NAME_CONTROLLER_NAME, c.name);
        if (c.location != nullptr)
            publish(*controller, Names::ATTR_NAME_LOCATION, c.location);
        EXPECT_EQ(ReadArrayControllerPresentation::getMarketingName(controller), c.display);
        // The read for failed controllers must give the same names, so a change to the rule has to
        // hold for both.
        EXPECT_EQ(Operations::ReadFailedArrayControllerPresentation::getMarketingName(controller), c.display);
    }
}

// An unlisted name and a missing one both end at the product line alone.
TEST(StorageSystemDisplayName, ListedNamesAndTheProductLine)
{
    namespace System = Interface::StorageMod::StorageSystem;
    EXPECT_EQ(ReadStorageSystemPresentation::getMarketingName(
                  plainWith({{System::ATTR_NAME_STORAGE_SYSTEM_NAME, System::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL}})),
              "Zoq Trivane EL");
    EXPECT_EQ(ReadStorageSystemPresentation::getMarketingName(plainWith({{System::ATTR_NAME_STORAGE_SYSTEM_NAME, "OTHER"}})), "Zoq");
    EXPECT_EQ(ReadStorageSystemPresentation::getMarketingName(plainWith({})), "Zoq");
}

// A listed subsystem ID hides the description. One number higher, 361758789, is not listed, so the
// description is used; with neither a listed ID nor a description the general name remains.
TEST(AdapterDisplayName, SubsystemIdThenDescriptionThenTheDefault)
{
    const char* subsystemId = Interface::StorageMod::HostBusAdapter::ATTR_NAME_SUBSYSTEM_ID;
    const char* description = Interface::StorageMod::NonVantisController::ATTR_NAME_CONTROLLER_DESCRIPTION;
    EXPECT_EQ(ReadHostBusAdapterPresentation::getMarketingName(plainWith({{subsystemId, "361758788"}, {description, "Other"}})),
              "Tarsel SC08e Host Bus Adapter");
    EXPECT_EQ(ReadHostBusAdapterPresentation::getMarketingName(plainWith({{subsystemId, "361758789"}, {description, "Other"}})),
              "Other");
    EXPECT_EQ(ReadHostBusAdapterPresentation::getMarketingName(plainWith({{subsystemId, "0d15900041"}})), "Host Bus Adapter");
    EXPECT_EQ(ReadHostBusAdapterPresentation::getMarketingName(plainWith({{description, "Plain SATA"}})), "Plain SATA");
    EXPECT_EQ(ReadHostBusAdapterPresentation::getMarketingName(plainWith({{description, ""}})), "");
}

// Similar-looking text does not match a listed ID and falls back to SEP, just as a missing ID
// does.
TEST(SEPDisplayName, WholeProductIdsOnly)
{
    const char* productId = Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID;
    EXPECT_EQ(ReadSEPPresentation::getMarketingName(plainWith({{productId, Settings::SEP_PRODUCT_ID_BACKPLANE}})), "Backplane SEP");
    EXPECT_EQ(ReadSEPPresentation::getMarketingName(plainWith({{productId, "TARSEL BP SEP"}})), "SEP");
    EXPECT_EQ(ReadSEPPresentation::getMarketingName(plainWith({})), "SEP");
}

// The device's own ID is tried before its canonical form. An ID that neither lookup knows and a
// missing ID share the general name.
TEST(EnclosureDisplayName, OwnProductIdThenTheCanonicalOne)
{
    const char* productId = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    EXPECT_EQ(ReadStorageEnclosurePresentation::getMarketingName(plainWith({{productId, Settings::ENCLOSURE_PRODUCT_ID_DRIVE_CAGE}})),
              "Drive Cage");
    EXPECT_EQ(ReadStorageEnclosurePresentation::getMarketingName(plainWith({{productId, "D2600 ENC SAS   "}})), "D2600 Disk Enclosure");
    EXPECT_EQ(ReadStorageEnclosurePresentation::getMarketingName(plainWith({{productId, "NOT LISTED      "}})), "Storage Enclosure");
    EXPECT_EQ(ReadStorageEnclosurePresentation::getMarketingName(plainWith({})), "Storage Enclosure");
}

// Padding is part of the comparison: VELMAR 12 LFF B folds with its trailing blank, at 16
// characters, and comes back unchanged without it, at 15.
TEST(CanonicalProductId, FoldsKnownIdsAndLeavesOthers)
{
    const char* productId = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    EXPECT_EQ(Operations::getCanonicalProductId(plainWith({})), "");
    EXPECT_EQ(Operations::getCanonicalProductId(plainWith({{productId, "VELMAR 12 LFF B "}})), Settings::PRODUCT_ID_VELMAR);
    EXPECT_EQ(Operations::getCanonicalProductId(plainWith({{productId, "QUENDIX 25 SFF A"}})), Settings::PRODUCT_ID_QUENDIX);
    EXPECT_EQ(Operations::getCanonicalProductId(plainWith({{productId, "VELMAR 12 LFF B"}})), "VELMAR 12 LFF B");
    EXPECT_EQ(Operations::getCanonicalProductId(plainWith({{productId, "SOMETHING ELSE  "}})), "SOMETHING ELSE  ");
}

// The prefixes IE and EE fold to the internal and external expander IDs when the controller above
// has the ZOQ_KESTOV family and is not BRAMOLEN_SAS. The other rows get their ID back unchanged,
// even the one with VELMAR after its prefix.
TEST(CanonicalProductId, ExpandersFoldBelowKestovControllersOtherThanBramolen)
{
    const struct {
        const char* name;
        const char* family;
        const char* productId;
        const char* canonical;
    } cases[] = {
        {Names::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, "IE SOME EXPANDER",
         Settings::PRODUCT_ID_IDP_INTERNAL_EXPANDER},
        {Names::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, "EE SOME EXPANDER",
         Settings::PRODUCT_ID_IDP_EXTERNAL_EXPANDER},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, "IE SOME EXPANDER",
         "IE SOME EXPANDER"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, "IE SOME EXPANDER",
         "IE SOME EXPANDER"},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, "IE VELMAR 12 LFF",
         "IE VELMAR 12 LFF"},
    };
    for (const auto& c : cases) {
        ControllerTree tree(c.name);
        tree.controller->PublishPrivateAttribute(
            Core::PrivateAttribute(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(Common::string(c.family))));
        // The expander sits two levels below the controller, so the lookup has to climb past the
        // enclosure to find the name and family.
        auto enclosure = SchemaTest::Attach(*tree.controller, SchemaTest::Make<SchemaTest::Plain>("box"));
        auto expander = SchemaTest::Attach(*enclosure, SchemaTest::Make<SchemaTest::Plain>("expander"));
        publish(*expander, Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID, c.productId);
        EXPECT_EQ(Operations::getCanonicalProductId(expander), c.canonical) << c.name << " " << c.productId;
    }
}

TEST(CanonicalProductId, CallsFromManyThreadsAreServedOneAtATime)
{
    Device device = plainWith({{Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID, "D2700 ENC G2    "}});
    std::vector<std::thread> threads;
    // Sized before the threads start, so the elements stay in place and each thread writes to its
    // own without a lock.
    std::vector<std::string> results(8);
    // i is captured by value, since the loop goes on changing it while the threads run.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = Operations::getCanonicalProductId(device).c_str(); });
    // The results may be read only after the joins, and destroying a std::thread that is still
    // joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& result : results)
        EXPECT_EQ(result, Settings::PRODUCT_ID_MORSKAL);
}

// 143374738 is a table entry with its own result; one block more misses the table and takes the
// computed rule, which gives multiples of ten in these rows, such as 20 for 10. Text that is no
// number, and 1e999, which is beyond the range of double, give the same 10 as a total of 0.
TEST(MarketingBlocks, TableEntriesAndTheComputedRule)
{
    const char* totalBlocks = Interface::StorageMod::PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS;
    const struct {
        const char* total;
        const char* marketing;
    } cases[] = {{"143374738", "150994948"}, {"143374739", "153930960"}, {"10", "20"}, {"1", "10"},
                 {"0", "10"},                {"nonsense", "10"},          {"1e999", "10"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadPhysicalDrivePresentation::getMarketingBlocks(plainWith({{totalBlocks, c.total}})), c.marketing) << c.total;
    EXPECT_EQ(ReadPhysicalDrivePresentation::getMarketingBlocks(plainWith({})), "");
}

// A hint needs a Tuvell controller, box 0 and bay 6 or 7 together. The box is compared as text, so
// 00 is not box 0. Failing any of these gives the none value.
TEST(LocationHint, OnlyBays6And7OfBox0OnTuvellControllers)
{
    namespace Drive = Interface::StorageMod::PhysicalDrive;
    const struct {
        const char* controller;
        const char* box;
        const char* bay;
        const char* hint;
    } cases[] = {
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "0", "6", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY},
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "0", "7", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY},
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "0", "5", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE},
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "1", "6", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE},
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "00", "6", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE},
        {Names::ATTR_VALUE_CONTROLLER_NAME_TUVELL, "0", nullptr, Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE},
        {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, "0", "6", Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE},
    };
    for (const auto& c : cases) {
        ControllerTree tree(c.controller);
        auto cage = SchemaTest::Attach(*tree.controller, SchemaTest::Make<SchemaTest::Plain>("cage"));
        auto drive = SchemaTest::Attach(*cage, SchemaTest::Make<SchemaTest::Plain>("drive"));
        publish(*drive, Drive::ATTR_NAME_BOX, c.box);
        if (c.bay != nullptr)
            publish(*drive, Drive::ATTR_NAME_BAY, c.bay);
        // A null bay must not be streamed as a string, so a dash takes its place.
        EXPECT_EQ(ReadPhysicalDrivePresentation::getLocationHint(drive), c.hint) << c.box << ":" << (c.bay ? c.bay : "-");
    }
    // Box and bay qualify here, but no controller stands above the drive, so the hint is none.
    auto orphan = plainWith({{Drive::ATTR_NAME_BOX, "0"}, {Drive::ATTR_NAME_BAY, "6"}});
    EXPECT_EQ(ReadPhysicalDrivePresentation::getLocationHint(orphan), Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE);
}

// Run as operations, the reads leave their results on the device itself, so the texts are checked
// there after PerformOperation reports success.
TEST(PresentationReads, ThePhysicalDriveReadPublishesBothTextsAndEveryReadSucceeds)
{
    ControllerTree tree;
    auto drive = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(0x99, 3, 0)));
    publish(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS, "143374738");
    Common::shared_ptr<Core::DeviceOperation> operation(new ReadPhysicalDrivePresentation);
    EXPECT_TRUE(drive->PerformOperation(operation).IsSuccess());
    EXPECT_EQ(textOf(*drive, Presentation::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS), "150994948");
    // The default tree has a Beltorn controller, as its marketing name below shows, so the hint is
    // published as none rather than left out.
    EXPECT_EQ(textOf(*drive, Presentation::PhysicalDrive::ATTR_NAME_LOCATION_HINT),
              Presentation::PhysicalDrive::ATTR_VALUE_LOCATION_HINT_NONE);
    Common::shared_ptr<Core::DeviceOperation> controllerRead(new ReadArrayControllerPresentation);
    EXPECT_TRUE(tree.controller->PerformOperation(controllerRead).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Presentation::ArrayController::ATTR_NAME_MARKETING_NAME), "Vantis Beltorn");
    EXPECT_EQ(controllerRead->GetFlags(), 7U);
    EXPECT_EQ(controllerRead->GetName(), Presentation::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_PRESENTATION);
}

} // namespace
