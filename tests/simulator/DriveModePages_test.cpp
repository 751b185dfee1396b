/*
 * Hands MODE SENSE command blocks straight to answerDriveModeSense, with no controller or machine
 * file between, and inspects the reply bytes. A test describes a drive by type and size, builds a
 * ten-byte command with modeSense10 and runs it through modeSense, which returns the outcome
 * together with the bytes transferred. The tests then cover the page list, the block descriptor,
 * the rotation rate, changeable values, truncation, invalid fields, and commands the function
 * declines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "simulator/devices/controllers/DriveModePages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Simulator::PhysicalDriveDescription drive(const std::string& type, std::uint64_t sizeBytes)
{
    Simulator::PhysicalDriveDescription described;
    described.type = type;
    described.sizeBytes = sizeBytes;
    return described;
}

// An empty outcome means the function did not take the command. In that case data keeps its full
// filler length, so look at outcome first.
struct Answer {
    std::optional<Simulator::CommandOutcome> outcome;
    Bytes data;
};

Answer modeSense(const Simulator::PhysicalDriveDescription& described, Bytes cdb, std::uint32_t area = 1024)
{
    Answer answer;
    // The filler is nonzero, so a byte the function counts as transferred but does not write would
    // not pass for a zero.
    answer.data.assign(area, 0xEE);
    // The command holds raw pointers into cdb and answer.data, so neither vector may be resized
    // until the call has returned.
    const Simulator::ScsiCommand command{cdb.data(), static_cast<unsigned>(cdb.size()), answer.data.data(), area, false};
    answer.outcome = Simulator::answerDriveModeSense(described, command);
    if (answer.outcome)
        answer.data.resize(answer.outcome->transferred);
    return answer;
}

Bytes modeSense10(std::uint8_t byte1, std::uint8_t pageByte, std::uint8_t subpage, std::uint16_t allocation = 0xFC00)
{
    return {0x5A, byte1, pageByte, subpage, 0, 0, 0, static_cast<std::uint8_t>(allocation >> 8),
            static_cast<std::uint8_t>(allocation), 0};
}

unsigned big16(const Bytes& bytes, std::size_t at) { return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]); }

// The page bytes 0 of each page after the header and block descriptors, as "01 04 ...".
std::string pageCodes(const Bytes& reply)
{
    std::string codes;
    // The first page follows the 8-byte header and the block descriptors, whose length is at byte
    // 6. With one 8-byte descriptor the walk starts at 16. A page's second byte excludes its own
    // two leading bytes, so a page with length 0x12 advances the walk by 20.
    for (std::size_t at = 8 + big16(reply, 6); at + 2 <= reply.size(); at += reply[at + 1] + 2u) {
        // Room for two hex digits, the space and the terminating null.
        char code[4];
        std::snprintf(code, sizeof code, "%02X ", reply[at]);
        codes += code;
    }
    return codes;
}

const Simulator::PhysicalDriveDescription SAS_DRIVE = drive("sas", 300ULL * 1000 * 1000 * 1000);

struct PageCase {
    const char* title;
    Bytes cdb;
    unsigned blockDescriptorLength;
    const char* pages;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.title; }

class DriveModeSense : public ::testing::TestWithParam<PageCase> {};

TEST_P(DriveModeSense, AnswersTheAskedPagesAfterTheHeader)
{
    const PageCase& c = GetParam();
    const Answer answer = modeSense(SAS_DRIVE, c.cdb);
    ASSERT_TRUE(answer.outcome) << c.title;
    EXPECT_EQ(answer.outcome->scsiStatus, 0) << c.title;
    ASSERT_GE(answer.data.size(), 8u) << c.title;
    // The mode data length leaves out its own two bytes.
    EXPECT_EQ(big16(answer.data, 0) + 2, answer.data.size()) << c.title;
    EXPECT_EQ(big16(answer.data, 6), c.blockDescriptorLength) << c.title;
    EXPECT_EQ(pageCodes(answer.data), c.pages) << c.title;
}

// The page codes 88 and 8A are pages 0x08 and 0x0A with the top bit, which marks a page as
// savable, set. In the commands, 0x08 in byte 1 turns block descriptors off, and 0xCA is page 0x0A
// with the page control bits asking for saved values.
INSTANTIATE_TEST_SUITE_P(
    Pages, DriveModeSense,
    ::testing::Values(PageCase{"all pages", modeSense10(0, 0x3F, 0), 8, "01 04 88 8A "},
                      PageCase{"all pages and subpages", modeSense10(0, 0x3F, 0xFF), 8, "01 04 88 8A "},
                      PageCase{"no block descriptors", modeSense10(0x08, 0x3F, 0), 0, "01 04 88 8A "},
                      PageCase{"the caching page", modeSense10(0, 0x08, 0), 8, "88 "},
                      PageCase{"saved values of the control page", modeSense10(0, 0xCA, 0), 8, "8A "}));

TEST(DriveModePages, TheBlockDescriptorCountsTheDrivesBlocksOfFiveHundredTwelveBytes)
{
    // 300,000,000,000 / 512 is 585,937,500 blocks, or 0x22ECB25C. The last four bytes give the
    // block length, 0x200.
    const Answer small = modeSense(SAS_DRIVE, modeSense10(0, 0x3F, 0));
    EXPECT_EQ(Bytes(small.data.begin() + 8, small.data.begin() + 16),
              (Bytes{0x22, 0xEC, 0xB2, 0x5C, 0x00, 0x00, 0x02, 0x00}));
    // 4 TiB is 2^33 blocks of 512 bytes, too many for the 32-bit count, which is then filled with
    // ones.
    const Answer huge = modeSense(drive("sas", 4ULL << 40), modeSense10(0, 0x3F, 0));
    EXPECT_EQ(Bytes(huge.data.begin() + 8, huge.data.begin() + 12), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

struct RotationCase {
    const char* type;
    unsigned rate;
};

TEST(DriveModePages, TheGeometryPageGivesTheRotationRateOfTheDrivesType)
{
    for (const RotationCase& c : {RotationCase{"ssd", 1}, RotationCase{"sata", 7200}, RotationCase{"sas", 15000}}) {
        const Answer answer = modeSense(drive(c.type, 1ULL << 30), modeSense10(0x08, 0x04, 0));
        ASSERT_EQ(answer.data.size(), 8u + 24u) << c.type;
        // Without block descriptors the page starts at byte 8, and the rate is at byte 20 of the
        // page. The value 1 stands for a drive that does not rotate.
        EXPECT_EQ(big16(answer.data, 8 + 20), c.rate) << c.type;
    }
}

TEST(DriveModePages, ChangeableValuesShowNothingChangeable)
{
    // 0x48 is page 0x08 with page control 1, changeable values. The page keeps its code and length
    // but its mask is zero. The length 0x1A is 26: six more header bytes, two page header bytes
    // and 18 page bytes.
    const Answer answer = modeSense(SAS_DRIVE, modeSense10(0x08, 0x48, 0));
    EXPECT_EQ(answer.data, (Bytes{0x00, 0x1A, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x88, 0x12, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DriveModePages, TheAllocationLengthAndTheDataAreaBoundTheReply)
{
    // The first call is cut by the command's allocation length of 10, the second by the 12-byte
    // data area. The smaller bound wins.
    EXPECT_EQ(modeSense(SAS_DRIVE, modeSense10(0, 0x3F, 0, 10)).data.size(), 10u);
    EXPECT_EQ(modeSense(SAS_DRIVE, modeSense10(0, 0x3F, 0), 12).data.size(), 12u);
}

TEST(DriveModePages, UnknownPagesAndSubpagesAreInvalidFields)
{
    for (const Bytes& cdb : {modeSense10(0, 0x1C, 0), modeSense10(0, 0x3F, 0x01), modeSense10(0, 0x08, 0x02)}) {
        const Answer answer = modeSense(SAS_DRIVE, cdb);
        ASSERT_TRUE(answer.outcome);
        // Check condition, with sense key 5 (illegal request) and additional code 0x24 (invalid
        // field in the command).
        EXPECT_EQ(answer.outcome->scsiStatus, 2);
        ASSERT_GE(answer.outcome->sense.size(), 14u);
        EXPECT_EQ(answer.outcome->sense[2], 0x05);
        EXPECT_EQ(answer.outcome->sense[12], 0x24);
        EXPECT_TRUE(answer.data.empty());
    }
}

TEST(DriveModePages, OtherCommandsAreLeftToTheDrive)
{
    // The six-byte MODE SENSE and an INQUIRY both yield no outcome, which tells the caller to
    // answer them some other way.
    EXPECT_FALSE(modeSense(SAS_DRIVE, {0x1A, 0x00, 0x3F, 0x00, 0xFF, 0x00}).outcome);
    EXPECT_FALSE(modeSense(SAS_DRIVE, {0x12, 0x01, 0x80, 0x00, 0xFF, 0x00}).outcome);
}

} // namespace
