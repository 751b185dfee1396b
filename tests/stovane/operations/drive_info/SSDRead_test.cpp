/*
 * Runs ReadSSDInfo against simulated solid-state drives and checks the wear attributes it leaves
 * on the drive object. SATA drives are answered from a map of ATA logs and SAS drives from SCSI
 * log pages; in both, the read first fetches the list of what the drive offers and then only the
 * entries it needs from that list. Both kinds share one wear data layout, so the estimate's edge
 * cases run through the SATA path alone. The stub's scsi handler and the interface attribute have
 * to be in place before the operation is performed.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/drive_info/ReadSSDInfo.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;
using Operations::ReadSSDInfo;
using namespace ReadsTest;

constexpr IMHandle DRIVE_HANDLE = 0x6003;

// The wear log or page: power-on hours, hundredths of a percent used, the log-full marker.
Bytes wearData(std::size_t size, std::uint16_t hours, std::uint16_t used, std::uint16_t full = 0)
{
    // The size must be at least 30, since the last byte written is at offset 29 and the index is
    // not checked. The tests use 512 bytes for an ATA log and 260 for a SAS page, with the same
    // offsets in both.
    Bytes data(size, 0);
    // Stores the high byte first: 1234 is 0x04D2, so 0x04 goes to offset 26 and 0xD2 to offset 27.
    const auto putBigEndian = [&](std::size_t offset, std::uint16_t value) {
        data[offset] = static_cast<std::uint8_t>(value >> 8);
        data[offset + 1] = static_cast<std::uint8_t>(value);
    };
    putBigEndian(18, hours);
    putBigEndian(26, used);
    putBigEndian(28, full);
    return data;
}

StubReply withData(const Bytes& data)
{
    StubReply reply;
    reply.data = data;
    return reply;
}

// An ATA drive's logs: the directory lists the logs it has, by log address.
struct AtaLogs {
    // The keys decide what the directory lists, log 0 included. The bytes stored under log 0 are
    // never sent, because its reply is built from the keys.
    std::map<std::uint8_t, Bytes> logs;
    bool directoryFails = false;
    bool wearLogFails = false;

    std::optional<StubReply> answer(std::uint8_t log) const
    {
        // These are the SCSI sense key for an illegal request and the additional code for an
        // invalid field in the command, as a drive reports a log it will not return.
        if ((log == 0 && directoryFails) || (log == 0xB6 && wearLogFails))
            return StubReply::checkCondition(5, 0x24);
        if (log == 0) {
            // The directory has one two-byte entry per log address, low byte first, so 512 bytes
            // cover all 256 addresses. Log 0xB6 is marked at offset 364 and log 0xFF at offset
            // 510; a nonzero entry means the log exists.
            Bytes directory(512, 0);
            for (const auto& [address, data] : logs)
                directory[2 * address] = 1;
            return withData(directory);
        }
        // An address that is not in the map gets a zeroed log rather than an error, so failures
        // come only from the two flags.
        const auto found = logs.find(log);
        return withData(found != logs.end() ? found->second : Bytes(512, 0));
    }
};

// A SATA solid-state drive on a plain host adapter, read by the information manager.
struct PlainAdapterDrive {
    // The handler captures this, so the object must stay where it was built; a copy would keep
    // answering from the original's logs.
    PlainAdapterDrive()
    {
        drive = SchemaTest::Attach(*root, Common::shared_ptr<Schema::NonVantisPhysicalDrive>(new Schema::NonVantisPhysicalDrive(DRIVE_HANDLE)));
        publish(*drive, Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SATA_SSD);
        stub.scsi = [this](IMHandle handle, const Bytes& cdb) -> std::optional<StubReply> {
            EXPECT_EQ(handle, DRIVE_HANDLE);
            // The log address is taken from byte 10 here and byte 9 must be 1, whereas the command
            // sent behind an array controller has them in bytes 8 and 6.
            EXPECT_EQ(cdb[14], 0x2F);
            EXPECT_EQ(cdb[9], 1);
            return logs.answer(cdb[10]);
        };
    }

    Core::OperationReturn read() { return ReadsTest::perform(*drive, new ReadSSDInfo); }

    ControllerStub stub;
    AtaLogs logs;
    // Initialized before the constructor body runs, which attaches the drive to it.
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::NonVantisPhysicalDrive> drive;
};

TEST(SSDRead, ASataDriveBehindAnArrayControllerIsReadThroughPassThrough)
{
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addPhysicalDrive(3, DRIVE_HANDLE);
    publish(*drive, Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SATA_SSD);
    AtaLogs logs;
    // After 1000 hours at 12.34 percent used, the whole life is about 8103.7 hours. That leaves
    // 7103.7 hours or 295.99 days, cut to 295. The marker 0xFFFE is one below the value that
    // reports a full log.
    logs.logs = {{0x00, Bytes(512, 0)}, {0x30, Bytes(512, 0)}, {0xB6, wearData(512, 1000, 1234, 0xFFFE)}};
    stub.scsi = [&](IMHandle handle, const Bytes& cdb) -> std::optional<StubReply> {
        EXPECT_EQ(handle, DRIVE_HANDLE);
        // 0x85 is the SCSI ATA PASS-THROUGH (16) command; byte 6 holds the sector count and byte 8
        // the low address byte, which carries the log address.
        EXPECT_EQ(cdb[0], 0x85);
        EXPECT_EQ(cdb[6], 1);
        return logs.answer(cdb[8]);
    };
    EXPECT_TRUE(ReadsTest::perform(*drive, new ReadSSDInfo).IsSuccess());
    EXPECT_EQ(ReadsTest::privateText(*drive, Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST), "00 30 b6 ");
    expectAttributes(*drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                              {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "1000"},
                              {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.340000"},
                              {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "295"},
                              {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE},
                              {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE},
                              {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_FALSE}});
    // One command for the directory and one for the wear log. Log 0x30 is listed but not fetched.
    EXPECT_EQ(stub.scsiSent.size(), 2U);
}

// The wear estimate from hours and use.
struct WearCase {
    const char* name;
    std::uint16_t hours;
    // 10000 stands for fully used, and a drive may report more, as the case with 10500 does.
    std::uint16_t used;
    std::uint16_t full;
    // Lists just the attributes that matter to the case; ABSENT demands that the attribute was not
    // published.
    Expected expected;
};

void PrintTo(const WearCase& c, std::ostream* out) { *out << c.name; }

class WearEstimate : public ::testing::TestWithParam<WearCase> {};

// Only the wear log is in the map, so the directory offers nothing else and the outcome depends on
// the three numbers of the case.
TEST_P(WearEstimate, GivesDaysAndWarnings)
{
    const WearCase& c = GetParam();
    PlainAdapterDrive setup;
    setup.logs.logs = {{0xB6, wearData(512, c.hours, c.used, c.full)}};
    setup.read();
    expectAttributes(*setup.drive, c.expected);
}

// Remaining days are hours times the unused share over the used share, divided by 24 and cut to a
// whole number. 1000 hours at 96 percent leave 41.7 hours, so 1 day; 20 hours at 0.01 percent
// leave 8332.5 days, so 8332. Use above 100 percent gives 0 days, not a negative number. Exactly 2
// percent left already gives the 2 percent warning. With zero use or zero hours there is no
// estimate, but the use itself is still published.
INSTANTIATE_TEST_SUITE_P(
    SSDRead, WearEstimate,
    ::testing::Values(
        WearCase{"FivePercentLeft", 1000, 9600, 0xFFFF,
                 {{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "96.000000"},
                  {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "1"},
                  {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE},
                  {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT},
                  {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_TRUE}}},
        WearCase{"TwoPercentLeft", 1000, 9800, 0,
                 {{Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT}}},
        WearCase{"WornBeyondItsEndurance", 1000, 10500, 0,
                 {{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "105.000000"},
                  {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "0"},
                  {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE},
                  {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT}}},
        WearCase{"FarFromWearingOut", 20, 1, 0,
                 {{Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "8332"},
                  {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE}}},
        WearCase{"UnusedHasNoEstimate", 1000, 0, 0,
                 {{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "0.000000"},
                  {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, ABSENT},
                  {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, ABSENT},
                  {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, ABSENT}}},
        WearCase{"NoHoursNoEstimate", 0, 5000, 0,
                 {{Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "0"},
                  {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "50.000000"},
                  {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, ABSENT}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SSDRead, WithoutTheWearLogOnlyTheListAndNotSupported)
{
    PlainAdapterDrive setup;
    // Empty contents are enough, because only the addresses reach the directory.
    setup.logs.logs = {{0x00, {}}, {0x10, {}}};
    setup.read();
    EXPECT_EQ(ReadsTest::privateText(*setup.drive, Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST), "00 10 ");
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_FALSE},
                                    {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, ABSENT}});
    // Log 0xB6 is not listed, so no second command goes out.
    EXPECT_EQ(setup.stub.scsiSent.size(), 1U);
}

// The directory lists the wear log but reading it is rejected; the drive then ends up as not
// supported, just as if the log were not listed.
TEST(SSDRead, AFailedWearLogReadIsNotSupported)
{
    PlainAdapterDrive setup;
    setup.logs.logs = {{0xB6, wearData(512, 1, 1)}};
    setup.logs.wearLogFails = true;
    setup.read();
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_FALSE},
                                    {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, ABSENT}});
}

// Without a directory the support attribute is missing altogether, which differs from the explicit
// false given when the directory is readable but the wear log is not. The operation still
// succeeds.
TEST(SSDRead, AFailedDirectoryPublishesNothing)
{
    PlainAdapterDrive setup;
    setup.logs.directoryFails = true;
    EXPECT_TRUE(setup.read().IsSuccess());
    EXPECT_FALSE(setup.drive->HasPrivateAttribute(Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST));
    EXPECT_FALSE(setup.drive->HasAttribute(Names::ATTR_NAME_EXINFO_SUPPORTED));
}

TEST(SSDRead, AFullDirectoryListsEveryLog)
{
    PlainAdapterDrive setup;
    // The counter is wider than a byte because a std::uint8_t would wrap to 0 after 255 and the
    // loop would not end.
    for (unsigned log = 0; log < 256; ++log)
        setup.logs.logs[static_cast<std::uint8_t>(log)] = Bytes(512, 0);
    setup.read();
    const std::optional<std::string> list = ReadsTest::privateText(*setup.drive, Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST);
    // Stops the test here if there is no list, since the next lines dereference it.
    ASSERT_TRUE(list);
    // Each log takes two hex digits and a space, so 256 logs make 768 characters and the last
    // entry starts at 765.
    EXPECT_EQ(list->size(), 768U);
    EXPECT_EQ(list->substr(765), "ff ");
}

// A SAS solid-state drive's log pages.
struct ScsiPages {
    std::vector<std::uint8_t> supported;
    Bytes wear;
    Bytes exception;
    Bytes cycles;
    bool wearFails = false;

    std::optional<StubReply> answer(const Bytes& cdb) const
    {
        // 0x4D is the SCSI LOG SENSE command. Byte 2 holds the page code in its low six bits and
        // the page control in the top two; bytes 5 and 6 hold the parameter pointer, high byte
        // first.
        EXPECT_EQ(cdb[0], 0x4D);
        const std::uint8_t page = cdb[2];
        const std::uint16_t pointer = static_cast<std::uint16_t>(cdb[5] << 8 | cdb[6]);
        if (page == 0x00) {
            // A four-byte header comes before the page codes. Only the low byte of the length is
            // filled in, so the list can hold up to 255 codes.
            Bytes list(4 + supported.size(), 0);
            list[3] = static_cast<std::uint8_t>(supported.size());
            std::copy(supported.begin(), supported.end(), list.begin() + 4);
            return withData(list);
        }
        // 0x76 is page 0x36 with the page control bits set to 01, which is why the supported list
        // names 0x36 while the request carries 0x76.
        if (page == 0x76)
            return wearFails ? StubReply::checkCondition(5, 0x24) : withData(wear);
        // Every other page is answered as the exceptions page. It is read in two parts, and the
        // parameter pointer tells them apart: 4 asks for the power cycles, any other value for the
        // exception itself.
        return withData(pointer == 4 ? cycles : exception);
    }
};

struct SasDrive {
    // As the handler reads pages through this, a test can fill them in after construction, but the
    // object must not be copied or moved.
    SasDrive()
    {
        drive = tree.addPhysicalDrive(3, DRIVE_HANDLE);
        publish(*drive, Names::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INTERFACE_SAS_SSD);
        stub.scsi = [this](IMHandle, const Bytes& cdb) { return pages.answer(cdb); };
    }

    ControllerStub stub;
    DriveTree tree;
    ScsiPages pages;
    Common::shared_ptr<Schema::PhysicalDrive> drive;
};

// Bytes that are not named stay zero. Each offset must be below size, as the index is not checked.
Bytes parameterBytes(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    Bytes data(size, 0);
    for (const auto& [offset, value] : bytes)
        data[offset] = value;
    return data;
}

TEST(SSDRead, ASasDriveIsReadThroughItsLogPages)
{
    SasDrive setup;
    setup.pages.supported = {0x00, 0x2F, 0x36};
    setup.pages.wear = wearData(260, 2000, 2000);
    // The pair 0x5D, 0x73 at offsets 8 and 9 is what sets the wear-out trip; the next test shows
    // that 0x5D with another second byte does not.
    setup.pages.exception = parameterBytes(16, {{8, 0x5D}, {9, 0x73}});
    // The four bytes from offset 8 form one number, high byte first: 0x00000102 is 258. The wear
    // page gives 2000 hours at 20 percent, so 8000 hours remain, or 333 whole days.
    setup.pages.cycles = parameterBytes(12, {{8, 0x00}, {9, 0x00}, {10, 0x01}, {11, 0x02}});
    EXPECT_TRUE(ReadsTest::perform(*setup.drive, new ReadSSDInfo).IsSuccess());
    EXPECT_EQ(ReadsTest::privateText(*setup.drive, Names::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST), "00 2f 36 ");
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                                    {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "2000"},
                                    {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "20.000000"},
                                    {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "333"},
                                    {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                                     Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE},
                                    {Names::ATTR_NAME_EXINFO_POWER_CYCLES, "258"}});
}

// Support is judged by the wear page alone, so it is false here even though the trip flag and the
// power cycles are published from page 0x2F.
TEST(SSDRead, WithoutTheWearPageTheExceptionsPageIsStillRead)
{
    SasDrive setup;
    setup.pages.supported = {0x00, 0x2F};
    setup.pages.exception = parameterBytes(16, {{8, 0x5D}, {9, 0x10}});
    // A leading 0x80 makes 0x80000000, which is published as a signed 32-bit number and so comes
    // out negative.
    setup.pages.cycles = parameterBytes(12, {{8, 0x80}});
    ReadsTest::perform(*setup.drive, new ReadSSDInfo);
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_FALSE},
                                    {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, ABSENT},
                                    {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                                     Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_FALSE},
                                    {Names::ATTR_NAME_EXINFO_POWER_CYCLES, "-2147483648"}});
}

TEST(SSDRead, AFailedWearPageIsNotSupportedAndNoExceptionsWithoutTheirPage)
{
    SasDrive setup;
    setup.pages.supported = {0x00, 0x36};
    setup.pages.wearFails = true;
    ReadsTest::perform(*setup.drive, new ReadSSDInfo);
    expectAttributes(*setup.drive, {{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_FALSE},
                                    {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT, ABSENT},
                                    {Names::ATTR_NAME_EXINFO_POWER_CYCLES, ABSENT}});
    // The page list and the rejected wear page. Page 0x2F is not listed, so neither of its two
    // parts is requested.
    EXPECT_EQ(setup.stub.scsiSent.size(), 2U);
}

// Checks two separate barriers: the filter refuses the drive with a reason, and the operation,
// when performed regardless, succeeds without sending a command.
TEST(SSDRead, RotatingDrivesAreNotOfferedTheReadAndNotReadWhenVisited)
{
    ControllerStub stub;
    DriveTree tree;
    auto drive = tree.addPhysicalDrive(3, DRIVE_HANDLE);
    ReadSSDInfo operation;
    const Common::shared_ptr<Core::Filter> filter = operation.GetFilter();
    for (const char* interface : {Names::ATTR_VALUE_INTERFACE_SAS, Names::ATTR_VALUE_INTERFACE_SATA}) {
        // The same drive object is reused, and publishing again replaces its interface, so the
        // filter has to look at the current value on each call.
        publish(*drive, Names::ATTR_NAME_INTERFACE, interface);
        const Core::FilterReturn answer = filter->Apply(drive);
        EXPECT_FALSE(answer.m_available);
        EXPECT_EQ(textOf(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
                  Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        EXPECT_TRUE(ReadsTest::perform(*drive, new ReadSSDInfo).IsSuccess());
    }
    EXPECT_TRUE(stub.scsiSent.empty());
    // Only the filter is asked here, as no handler is set to answer a real read.
    for (const char* interface : {Names::ATTR_VALUE_INTERFACE_SAS_SSD, Names::ATTR_VALUE_INTERFACE_SATA_SSD}) {
        publish(*drive, Names::ATTR_NAME_INTERFACE, interface);
        EXPECT_TRUE(filter->Apply(drive).m_available);
    }
}

} // namespace
