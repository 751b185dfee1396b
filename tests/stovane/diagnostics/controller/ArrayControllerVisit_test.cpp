#include "ControllerVisitFixture.h"

#include <algorithm>

namespace ControllerVisitTest {
namespace {

constexpr char LOCAL_RECORDS[] = "IDENTIFY_CONTROLLER\nCACHE_CONFIG_STATUS\nCONTROLLER_PARAMETERS\n"
                                 "MAINTENANCE_OPERATION\nMNP_STATUS\nSENSE_MNP_VIOLATIONS\nSUBSYSTEM_PARAMETERS\n"
                                 "SURFACE_STATUS\nSENSE_EXPANSION_ABILITY\n";
constexpr char ZOQ_KESTOV_RECORDS[] = "IDENTIFY_CONTROLLER\nCACHE_CONFIG_STATUS\nCONTROLLER_PARAMETERS\n"
                                      "MAINTENANCE_OPERATION\nSUBSYSTEM_PARAMETERS\nSURFACE_STATUS\n"
                                      "SENSE_EXPANSION_ABILITY\nREDUNDANT_CONTROLLER_PARAMETERS\n"
                                      "HOST_MODE_ATTRIBUTES\nHOST_MODE_ELEMENTS\n";
constexpr char REMOTE_RECORDS[] = "IDENTIFY_CONTROLLER\nREDUNDANT_CONTROLLER_PARAMETERS\nLOGGED_IN_DEVICES_BUFFER\n";
constexpr char INQUIRY_RECORDS[] = "VPD_PAGE_80\nVPD_PAGE_83\n";

// The structure names of a visit's records, without the error marks.
std::string plainNames(const DumpRecord& record)
{
    std::string names = childNames(record);
    names.erase(std::remove(names.begin(), names.end(), '!'), names.end());
    return names;
}

TEST_F(ControllerVisit, EachPathGivesItsRecordsInOrder)
{
    const std::string kestov = ZOQ_KESTOV_RECORDS;
    const struct {
        const char* title;
        const char* location;
        const char* name;
        const char* family;
        const char* erase;
        std::string records;
    } cases[] = {
        {"local", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr, nullptr,
         std::string(LOCAL_RECORDS) + INQUIRY_RECORDS},
        {"local, other family", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
         "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", nullptr, std::string(LOCAL_RECORDS) + INQUIRY_RECORDS},
        {"local, erase", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr,
         Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE,
         std::string(LOCAL_RECORDS) + "ERASE_STATE\n" + INQUIRY_RECORDS},
        {"local, erase false", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
         nullptr, Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_FALSE, std::string(LOCAL_RECORDS) + INQUIRY_RECORDS},
        {"kestov", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, nullptr,
         kestov + "LOGGED_IN_DEVICES_BUFFER\n" + INQUIRY_RECORDS},
        {"kestov, SAS name", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS,
         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE,
         kestov + "SSP2_ACLENTRIES\nLOGGED_IN_DEVICES_BUFFER\nERASE_STATE\n" + INQUIRY_RECORDS},
        {"kestov, no name", Controller::ATTR_VALUE_LOCATION_LOCAL, nullptr,
         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, nullptr,
         kestov + "LOGGED_IN_DEVICES_BUFFER\n" + INQUIRY_RECORDS},
        {"remote", Controller::ATTR_VALUE_LOCATION_REMOTE, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV, Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE,
         std::string(REMOTE_RECORDS) + "ERASE_STATE\n" + INQUIRY_RECORDS},
        {"no location", nullptr, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr, nullptr,
         std::string(REMOTE_RECORDS) + INQUIRY_RECORDS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        makeController(c.location, c.name);
        if (c.family != nullptr) {
            setFamily(c.family);
        }
        if (c.erase != nullptr) {
            setEraseSupport(c.erase);
        }
        // The access list shows a record only when the controller refuses the probe.
        stub.scsi = [](IMHandle, const Bytes&) { return std::optional(StubReply::checkCondition(5, 0x24)); };
        const Core::OperationReturn result = read.visit(*tree->controller);
        EXPECT_TRUE(result.IsSuccess());
        const DumpRecord record = recordOf(result);
        ASSERT_TRUE(record);
        EXPECT_EQ(plainNames(record), c.records);
        EXPECT_EQ(TestSupport::keyOf(record, Records::ATTR_NAME_TYPE), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    }
}

// Whatever fails, the visit succeeds and lists the error records of its path in order.
TEST_F(ControllerVisit, EveryCommandFailingGivesOnlyErrorRecords)
{
    makeController();
    for (unsigned opcode = 0; opcode < 256; ++opcode) {
        fail(static_cast<std::uint8_t>(opcode));
    }
    stub.scsi = [](IMHandle, const Bytes&) { return std::optional(StubReply::checkCondition(5, 0x24)); };
    const Core::OperationReturn result = read.visit(*tree->controller);
    EXPECT_TRUE(result.IsSuccess());
    const std::string names = childNames(recordOf(result));
    EXPECT_EQ(names, "IDENTIFY_CONTROLLER!\nCACHE_CONFIG_STATUS!\nCONTROLLER_PARAMETERS!\nMAINTENANCE_OPERATION!\n"
                     "MNP_STATUS!\nSENSE_MNP_VIOLATIONS!\nSUBSYSTEM_PARAMETERS!\nSURFACE_STATUS!\n"
                     "SENSE_EXPANSION_ABILITY!\nVPD_PAGE_80!\nVPD_PAGE_83!\n");
}

TEST_F(ControllerVisit, AFailedIdentifyStillRunsTheRestButNoNvramRead)
{
    makeController();
    fail(IDENTIFY);
    const DumpRecord record = visit();
    EXPECT_EQ(childNames(record).substr(0, 21), "IDENTIFY_CONTROLLER!\n");
    EXPECT_EQ(plainNames(record), std::string(LOCAL_RECORDS) + INQUIRY_RECORDS);
    EXPECT_TRUE(stub.sentWith(LOCAL_NVRAM).empty());
}

// A reply shorter than the fixed part leaves the rest of the buffer zero: the sections read
// only what is there and the visit ends.
TEST_F(ControllerVisit, AShortIdentifyReplyIsDecodedAsZeros)
{
    makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 32, 200);
    answer(IDENTIFY, Bytes{0x01, 0x00});
    const DumpRecord identify = structure("IDENTIFY_CONTROLLER");
    EXPECT_EQ(TestSupport::memberChildrenText(identify, "dwDrivePresentMap"), "");
    EXPECT_EQ(TestSupport::memberChildrenText(identify, "bControllerStatus"),
              "BIT_POSITION META_VALUE=CONTROLLER_STATUS>ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL VALUE=0\n");
}

} // namespace
} // namespace ControllerVisitTest
