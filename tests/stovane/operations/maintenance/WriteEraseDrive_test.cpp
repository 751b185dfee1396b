/*
 * Checks the erase operation from two sides: on which drives its filter offers it, with the reason
 * for each refusal, and which commands and words it sends when performed. Physical drives are
 * added to the tree directly, while tests on logical drives begin with eraseableLogicalDrive,
 * whose result passes the filter, and then change one thing. A physical drive needs only the erase
 * state read and the erase posted; a logical drive has its configuration rewritten first. The
 * patterns offered are checked separately, through the operation's capabilities.
 */
#include "EraseTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "operations/maintenance/WriteEraseDrive.h"

namespace {

using namespace EraseTest;

namespace Cap = Interface::MAVEMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// One reason shared by several states: a failed drive, a running erase and a completed one, the
// last on logical drives too.
constexpr const char* NOT_ERASEABLE = Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS;

// A null pattern leaves the argument out altogether, which the operation reports differently from
// an argument whose value it does not know.
Core::OperationReturn erase(Core::Device& drive, const char* pattern)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteEraseDrive);
    if (pattern != nullptr) {
        setArgument(*operation, DriveNames::ATTR_NAME_ERASE_PATTERN, pattern);
    }
    return run(drive, operation);
}

// Asks the filter only, so a refusal can be checked without performing the erase.
std::string availability(const Common::shared_ptr<Core::Device>& device)
{
    Operations::WriteEraseDrive operation;
    return answerOf(operation.GetFilter()->Apply(device));
}

// A logical drive of the array that may be erased: the last deletable one, free of the
// operating system.
Common::shared_ptr<Schema::LogicalDrive> eraseableLogicalDrive(EraseTree& tree, std::uint16_t number)
{
    // Spare 5 is set in the configuration record alone, as 0x20 in the first byte of both spare
    // maps. The test of the rewritten record relies on it: without a spare there, cleared maps
    // would prove nothing.
    auto drive = tree.addLogicalDrive(number, LogicalNames::ATTR_VALUE_RAID_5, {5});
    publish(*drive, LogicalNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
    publish(*drive, LogicalNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, LogicalNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    publish(*drive, LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    // The array has to name the same number as the drive's own attribute above; if they differ,
    // the drive counts as not the last one and is refused.
    publish(*tree.array, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, std::to_string(number).c_str());
    return drive;
}

TEST(WriteEraseDrive, APhysicalDrivesWordCarriesThePatternsCode)
{
    struct Case {
        const char* pattern;
        std::uint16_t word;
    };
    // Bit 0 is set in every word and the rest tells the patterns apart: the first five words are
    // 0x20 apart (0x0001, 0x0021 up to 0x0081), the last three 0x08 apart (0x0081, 0x0089,
    // 0x0091).
    const Case cases[] = {
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_1, 0x0001},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_2, 0x0021},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_3, 0x0041},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_4, 0x0061},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, 0x0081},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, 0x0089},
        {DriveNames::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, 0x0091},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        EXPECT_EQ(text(erase(*drive, c.pattern), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS) << c.pattern;
        // The list is compared whole, so a physical drive's erase must neither read nor write a
        // configuration, and the erase state must be read before the erase is posted.
        EXPECT_EQ(tree.stub.opcodes(), (std::vector<std::uint8_t>{SENSE_ERASE_STATE, ERASE_DRIVE})) << c.pattern;
        EXPECT_EQ(tree.requestWords(64, 128), EraseTree::onlyWord(128, 9, c.word)) << c.pattern;
        // The words of the logical drives follow those of the physical drives in the same request
        // and must stay zero, or the request would name a logical drive as well.
        EXPECT_EQ(tree.requestWords(320, 32), std::vector<std::uint16_t>(32, 0)) << c.pattern;
    }
}

TEST(WriteEraseDrive, AMissingOrUnknownPatternIsRefusedAndNothingIsSent)
{
    struct Case {
        const char* pattern;
        const char* status;
    };
    // No argument at all is reported as missing, and a value that is no pattern's name as invalid.
    // The first invalid one differs from the real names only in its last digit, so matching the
    // start of the name would not be enough.
    const Case cases[] = {
        {nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_ERASE_PATTERN_5", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"zero", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        const Core::OperationReturn result = erase(*drive, c.pattern);
        EXPECT_EQ(text(result, Result::ATTR_NAME_STATUS), c.status);
        // The refusal also names the argument concerned, in the missing case as in the invalid
        // ones.
        EXPECT_EQ(text(result, Result::ATTR_NAME_ARGUMENT_NAME), DriveNames::ATTR_NAME_ERASE_PATTERN);
        // Not even the erase state may have been read, so the pattern has to be checked before the
        // first command.
        EXPECT_TRUE(tree.stub.tolk.empty()) << (c.pattern != nullptr ? c.pattern : "missing");
    }
}

TEST(WriteEraseDrive, ALogicalDriveIsHiddenAndLosesItsSparesBeforeItsWordIsPosted)
{
    EraseTree tree({2});
    auto drive = eraseableLogicalDrive(tree, 2);
    // An ASSERT, because the checks below take the first configuration sent with at(0), which
    // would throw if there were none.
    ASSERT_EQ(text(erase(*drive, DriveNames::ATTR_VALUE_ERASE_PATTERN_2), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    // The configuration of unit 2 is read and written back before the erase state is read and the
    // erase posted. The last two go to unit 0, as the drive is chosen by its word in the request
    // and not by the unit.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/2", "51/2", "E5/0", "E4/0"}));
    const ReadsTest::Bytes record = tree.stub.sentWith(SET_CONFIGURATION).at(0).data;
    // Masked, so only this bit is checked and the other flags in the byte may have any value.
    EXPECT_EQ(record[BIOS_DISABLE_FLAG] & 0x02, 0x02);
    // Four bytes of the small map and sixteen of the big one, 32 and 128 drives. The record that
    // was read had 0x20 in the first byte of each, so these zeros come from the operation.
    for (std::size_t byte = 0; byte < 4; ++byte) {
        EXPECT_EQ(record[SMALL_SPARE_MAP + byte], 0) << byte;
    }
    for (std::size_t byte = 0; byte < 16; ++byte) {
        EXPECT_EQ(record[BIG_SPARE_MAP + byte], 0) << byte;
    }
    EXPECT_EQ(record[BIG_DATA_MAP], 0x07) << "the data drives stay";
    // Pattern 2 gives 0x0021 on a physical drive; a logical drive's word has bit 15 set as well,
    // hence 0x8021. It stands at index 2, the logical drive's number, and the physical drives'
    // words stay zero.
    EXPECT_EQ(tree.requestWords(320, 32), EraseTree::onlyWord(32, 2, 0x8021));
    EXPECT_EQ(tree.requestWords(64, 128), std::vector<std::uint16_t>(128, 0));
}

TEST(WriteEraseDrive, AFailedConfigurationReadPostsNoErase)
{
    EraseTree tree({2});
    auto drive = eraseableLogicalDrive(tree, 2);
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION);
    EXPECT_EQ(text(erase(*drive, DriveNames::ATTR_VALUE_ERASE_PATTERN_3), Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    // Compared with a successful erase, both writes are gone: 51 has no record to send back, and
    // E4 must not follow when the drive was not hidden. The erase state is still read after the
    // failure.
    EXPECT_EQ(tree.sent(), (std::vector<std::string>{"50/2", "E5/0"}));
}

// Walks two levels of the capabilities, the arguments and then the values of each, and joins them
// into one string. The comparison thus covers the order and the default as well as the set, as in
// "ATTR_VALUE_ERASE_PATTERN_2 default;".
std::string patternsOffered(const Common::shared_ptr<Core::Device>& device)
{
    Operations::WriteEraseDrive operation;
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(device);
    std::string offered;
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument) {
        for (auto value = (*argument)->BeginCapability(); value != (*argument)->EndCapability(); ++value) {
            offered += text(**value, DriveNames::ATTR_NAME_ERASE_PATTERN);
            offered += (*value)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? " default" : "";
            offered += ";";
        }
    }
    return offered;
}

TEST(WriteEraseDrive, TheSanitizeMethodsAreOfferedOnPhysicalDrivesThatSupportThem)
{
    // These three are expected in every case below, with pattern 2 as the default. Pattern 1 is
    // not among them, although performing the erase with it succeeds in the test of the words.
    const std::string overwritePatterns = "ATTR_VALUE_ERASE_PATTERN_2 default;ATTR_VALUE_ERASE_PATTERN_3;ATTR_VALUE_ERASE_PATTERN_4;";
    struct Case {
        bool logical;
        bool sanitize;
        std::vector<const Interface::FlagNames*> methods;
        std::string offered;
    };
    // A method is added only if the drive is physical, has the general sanitize flag and has the
    // method's own flag; the first two cases each lack one of these. In the last case block erase
    // is published first but offered second, so the order does not follow that of publishing.
    const Case cases[] = {
        {true, true, {&DriveNames::FLAG_SANITIZE_METHOD_OVERWRITE_SUPPORTED}, overwritePatterns},
        {false, false, {&DriveNames::FLAG_SANITIZE_METHOD_OVERWRITE_SUPPORTED}, overwritePatterns},
        {false, true, {&DriveNames::FLAG_SANITIZE_METHOD_OVERWRITE_SUPPORTED}, overwritePatterns + "ATTR_VALUE_ERASE_PATTERN_OVERWRITE;"},
        {false,
         true,
         {&DriveNames::FLAG_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, &DriveNames::FLAG_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED},
         overwritePatterns + "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE;ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE;"},
    };
    for (const Case& c : cases) {
        EraseTree tree({1});
        // Both branches are converted to the base pointer, since pointers to a logical and to a
        // physical drive have no common type for the conditional to choose.
        const Common::shared_ptr<Core::Device> device =
            c.logical ? Common::shared_ptr<Core::Device>(eraseableLogicalDrive(tree, 1)) : Common::shared_ptr<Core::Device>(tree.addDrive(9, "1000"));
        const std::vector<const Interface::FlagNames*> flags = c.sanitize
                                                                   ? std::vector<const Interface::FlagNames*>{&DriveNames::FLAG_SANITIZE_ERASE_SUPPORTED}
                                                                   : std::vector<const Interface::FlagNames*>{};
        for (const Interface::FlagNames* flag : flags) {
            // A flag's entry holds both the attribute's name and the value that means set, so the
            // loops need no pairs of their own.
            publish(*device, flag->name, flag->whenSet);
        }
        for (const Interface::FlagNames* method : c.methods) {
            publish(*device, method->name, method->whenSet);
        }
        EXPECT_EQ(patternsOffered(device), c.offered);
    }
}

TEST(WriteEraseDrive, PhysicalDrivesAreOfferedByTheirStatusAndTheirArrays)
{
    struct Case {
        const char* what;
        const char* status;
        const char* eraseStatus;
        const char* arrayType;
        const char* arrayStatus;
        std::string expected;
    };
    // A failed or aborted erase may be started again, while a running or completed one may not.
    // The rows with an array have an OK drive, so their refusals come from the array: its type for
    // the backup and the cache array, its status for the initializing one.
    const Case cases[] = {
        {"an OK drive", DriveNames::ATTR_VALUE_STATUS_OK, nullptr, nullptr, nullptr, AVAILABLE},
        {"a rebuilding drive", DriveNames::ATTR_VALUE_STATUS_REBUILDING, nullptr, nullptr, nullptr, AVAILABLE},
        {"a predictive failure", DriveNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, nullptr, nullptr, nullptr, AVAILABLE},
        {"a failed drive", LogicalNames::ATTR_VALUE_STATUS_FAILED, nullptr, nullptr, nullptr, NOT_ERASEABLE},
        {"a completed erase", DriveNames::ATTR_VALUE_STATUS_OK, LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED, nullptr, nullptr, NOT_ERASEABLE},
        {"a running erase", DriveNames::ATTR_VALUE_STATUS_OK, LogicalNames::ATTR_VALUE_ERASE_STATUS_ERASING, nullptr, nullptr, NOT_ERASEABLE},
        {"a failed erase", DriveNames::ATTR_VALUE_STATUS_OK, LogicalNames::ATTR_VALUE_ERASE_STATUS_FAILED, nullptr, nullptr, AVAILABLE},
        {"an aborted erase", DriveNames::ATTR_VALUE_STATUS_OK, LogicalNames::ATTR_VALUE_ERASE_STATUS_ABORTED, nullptr, nullptr, AVAILABLE},
        {"a data drive of a data array", DriveNames::ATTR_VALUE_STATUS_OK, nullptr, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA,
         ArrayNames::ATTR_VALUE_STATUS_OK, AVAILABLE},
        {"a data drive of a backup", DriveNames::ATTR_VALUE_STATUS_OK, nullptr, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP,
         ArrayNames::ATTR_VALUE_STATUS_OK, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a data drive of a cache array", DriveNames::ATTR_VALUE_STATUS_OK, nullptr, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE,
         ArrayNames::ATTR_VALUE_STATUS_OK, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a data drive of an initializing array", DriveNames::ATTR_VALUE_STATUS_OK, nullptr, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA,
         ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        // Published over the OK status that addDrive gave the drive.
        publish(*drive, DriveNames::ATTR_NAME_STATUS, c.status);
        if (c.eraseStatus != nullptr) {
            publish(*drive, LogicalNames::ATTR_NAME_ERASE_STATUS, c.eraseStatus);
        }
        if (c.arrayType != nullptr) {
            publish(*tree.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, c.arrayType);
            publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, c.arrayStatus);
            // Only the rows with an array type link the drive to the array; in the others it stays
            // unassigned and the array's state is left alone. The link runs from the drive to the
            // array, not back.
            SpareTree::associate(*drive, DriveNames::ASSOCIATION_DATA_DRIVE, tree.array);
        }
        EXPECT_EQ(availability(drive), c.expected) << c.what;
    }
}

TEST(WriteEraseDrive, TheControllerTestsComeFirst)
{
    struct Case {
        const char* what;
        bool remote;
        bool controllerOk;
        bool eraseSupported;
        std::string expected;
    };
    // Each row also fails every test that comes after its own: the remote drive has a controller
    // that is not OK and no erase support either. The reason expected is thus that of the earliest
    // test, and changing the order in the filter breaks a row.
    const Case cases[] = {
        {"a remote drive", true, false, false, Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"a controller not OK", false, false, false, Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"no drive erase", false, true, false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        EraseTree tree;
        auto drive = tree.addDrive(9, "1000");
        // A failed drive in every row, which alone would give NOT_ERASEABLE. None of the rows
        // expects that, so the drive's own status has to be tested after all three.
        publish(*drive, DriveNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
        if (c.remote) {
            publish(*drive, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE);
        }
        if (!c.controllerOk) {
            publish(*tree.tree.controller, ControllerNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED);
        }
        if (!c.eraseSupported) {
            privateFlag(*tree.tree.controller, ControllerNames::ATTR_NAME_DRIVE_ERASE_SUPPORTED, ControllerNames::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE);
        }
        EXPECT_EQ(availability(drive), c.expected) << c.what;
    }
}

TEST(WriteEraseDrive, LogicalDrivesAreOfferedOnlyWhenFreeHealthyAndLastOfTheirArray)
{
    struct Case {
        const char* what;
        const char* name;
        const char* value;
        std::string expected;
    };
    // Each row changes one attribute of a drive that would be available. For "not the last drive"
    // the drive's number becomes 0 while the array still names 1. A failed status and a queued
    // initialization are refused for different reasons, so the filter has to tell them apart.
    const Case cases[] = {
        {"the last deletable drive", nullptr, nullptr, AVAILABLE},
        {"a drive in use", LogicalNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, "ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE", Reason::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS},
        {"a failed drive", LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"a drive queued for rapid parity initialization", LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_RPI_QUEUED,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING},
        {"an erased drive", LogicalNames::ATTR_NAME_ERASE_STATUS, LogicalNames::ATTR_VALUE_ERASE_STATUS_COMPLETED, NOT_ERASEABLE},
        {"a cache drive", LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a backup", LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"not the last drive", LogicalNames::ATTR_NAME_DRIVE_NUMBER, "0", Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_LOGICAL_DRIVE_IN_ARRAY},
    };
    for (const Case& c : cases) {
        EraseTree tree({1});
        auto drive = eraseableLogicalDrive(tree, 1);
        // The first row has no attribute to change and shows that the starting point is available;
        // without it, the refusals could have some other cause.
        if (c.name != nullptr) {
            publish(*drive, c.name, c.value);
        }
        EXPECT_EQ(availability(drive), c.expected) << c.what;
    }
}

TEST(WriteEraseDrive, ALogicalDriveNotKnownToBeFreeOfTheOperatingSystemIsNotOffered)
{
    EraseTree tree({1});
    auto drive = eraseableLogicalDrive(tree, 1);
    // Takes away the value that said the drive is not in use. An absent attribute has to count as
    // in use, with the same reason as a drive known to be, since an erase must not rest on an
    // unknown.
    drive->UnpublishAttribute(LogicalNames::ATTR_NAME_DRIVE_IN_USE_BY_OS);
    EXPECT_EQ(availability(drive), Reason::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS);
}

TEST(WriteEraseDrive, ALogicalDriveOfAnArrayWithAFailedDriveIsNotOffered)
{
    EraseTree tree({1});
    auto drive = eraseableLogicalDrive(tree, 1);
    // The logical drive keeps its own OK status, so the refusal comes from the array's status
    // alone and gives the array's reason.
    publish(*tree.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE);
    EXPECT_EQ(availability(drive), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
}

} // namespace
