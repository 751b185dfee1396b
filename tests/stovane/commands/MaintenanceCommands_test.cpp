/*
 * Checks maintenance traffic at two levels: the requests that commands hand to a scripted device,
 * and the payload bytes that MaintenanceFlags reads and writes without one. The command tests look
 * at the packed drive address and at the transfer size, which the device keeps per opcode, so that
 * one command's sense determines how much a later command asks for. The flag tests follow one
 * path: read picks the area from the drive limit or refuses the payload, setFlags and clearAll
 * change the view, and writeBack puts the result into the payload.
 */
#include "commands/ControllerCommand.h"
#include "commands/MaintenanceFlags.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"

#include "ScriptedDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// The monitoring-statistics commands' drive addressing, the transfer sizing of Sense
// Maintenance and the per-drive view of the maintenance flags.
namespace {

using Bytes = std::vector<std::uint8_t>;
using TestSupport::ScriptedReply;

// The 16-bit offset of the extended flags lies right behind the legacy area, which has 256
// one-byte entries from offset 8.
constexpr std::uint32_t EXTENDED_FIELD = 264;
constexpr std::uint32_t TOTAL_LENGTH_FIELD = 268;

// The request is returned by value because the device that recorded it ends with this call. If
// nothing was sent, at(0) throws and the test fails there.
template <class Command>
TolkRequest sentRequest(Command& command)
{
    TestSupport::ScriptedTOLKDevice device;
    command.execute(&device);
    return device.sent.at(0).request;
}

TEST(MNPStatisticsCommands, EachCommandCarriesTheDriveAndBothParameterBytes)
{
    struct Case {
        const char* name;
        TolkRequest request;
        std::uint8_t opcode;
        std::uint32_t direction;
        // From the top, the address word holds the low byte of the drive number, the two parameter
        // bytes and a zero byte. Drive 300 is 0x012C: 0x2C opens 0x2C010200 and the remaining 1
        // goes into the index byte.
        std::uint32_t address;
        std::uint8_t indexByte;
    };
    SenseMNPStatistics legacyDrive(133, MNPStatistics::SINCE_FACTORY, MNPStatistics::SENSE);
    SenseMNPStatistics bigNumber(300, MNPStatistics::SINCE_RESET, MNPStatistics::SENSE);
    SetMNPStatistics set(5, MNPStatistics::SINCE_RESET, MNPStatistics::SET);
    ResetMNPStatistics erase(7, MNPStatistics::SINCE_FACTORY, MNPStatistics::ERASE_DATA);
    // 0x1FF fills the low byte and spills over, giving 0xFF at the top of the address and 1 in the
    // index byte.
    ResetMNPStatistics resetAll(0x1FF, MNPStatistics::SINCE_FACTORY, MNPStatistics::RESET_ALL);
    // With only a drive given, both parameter bytes stay zero.
    SenseMNPStatistics byDefault(9);
    const Case cases[] = {
        {"drive 5 of a controller without SAS features", sentRequest(legacyDrive), 0xA0, 0, 0x85000200, 0},
        {"drive 300, since the reset", sentRequest(bigNumber), 0xA0, 0, 0x2C010200, 1},
        {"set", sentRequest(set), 0xF3, 1, 0x05010800, 0},
        {"erase", sentRequest(erase), 0xA0, 1, 0x07001000, 0},
        {"reset all", sentRequest(resetAll), 0xA0, 1, 0xFF008400, 1},
        {"sense without parameter bytes", sentRequest(byDefault), 0xA0, 0, 0x09000000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.opcode, c.opcode) << c.name;
        EXPECT_EQ(c.request.direction, c.direction) << c.name;
        EXPECT_EQ(c.request.addressWord, c.address) << c.name;
        EXPECT_EQ(c.request.indexByte, c.indexByte) << c.name;
        EXPECT_EQ(c.request.addressWord & 0xFF, 0u) << c.name;
    }
}

TEST(MNPStatisticsCommands, NewParametersReachTheNextSendOfTheSameCommand)
{
    TestSupport::ScriptedTOLKDevice device;
    SenseMNPStatistics sense(0x0203, MNPStatistics::SINCE_RESET, MNPStatistics::SENSE);
    ASSERT_TRUE(sense.execute(&device));
    // Only the parameters are replaced: the second request still names drive 0x0203, as 0x03 in
    // the address and 2 in the index byte.
    sense.setParameters(MNPStatistics::SINCE_RESET, MNPStatistics::SET);
    ASSERT_TRUE(sense.execute(&device));
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[0].request.addressWord, 0x03010200u);
    EXPECT_EQ(device.sent[1].request.addressWord, 0x03010800u);
    EXPECT_EQ(device.sent[1].request.indexByte, 2u);
    EXPECT_EQ(device.sent[1].request.dataLength, 512u);
    EXPECT_EQ(device.getTransferSize(0xA0), 512u);
}

// The reply's real size and the total length written into it are separate, so a short reply can
// announce a longer one. The size must be at least 272 bytes, or the copy at offset 268 would run
// past the buffer.
ScriptedReply maintenanceReply(std::uint32_t size, std::uint32_t totalLength)
{
    Bytes bytes(size, 0);
    std::memcpy(bytes.data() + TOTAL_LENGTH_FIELD, &totalLength, sizeof totalLength);
    bytes[0] = 0x2A;
    return ScriptedReply::withData(bytes);
}

// The first sense asks for 512 bytes and reads the total length from the reply. A total of 768
// makes it send again for 768 bytes; totals of 0 and 512 need no second send.
TEST(SenseMaintenance, TheFirstSenseLearnsTheReplyLengthOnce)
{
    struct Case {
        const char* name;
        std::uint32_t totalLength;
        std::size_t sends;
        std::uint32_t remembered;
    };
    const Case cases[] = {
        {"no length", 0, 1, 512},
        {"the fixed part", 512, 1, 512},
        {"an extended area", 768, 2, 768},
    };
    for (const Case& c : cases) {
        TestSupport::ScriptedTOLKDevice device;
        device.script.add(maintenanceReply(512, c.totalLength));
        // The second reply is never smaller than the fixed 512 bytes, since with a total length of
        // 0 the buffer could not even hold the length field.
        device.script.add(maintenanceReply(std::max<std::uint32_t>(c.totalLength, 512), c.totalLength));
        SenseControllerCommand<SenseMaintenanceTrait> sense;
        ASSERT_TRUE(sense.execute(&device)) << c.name;
        ASSERT_EQ(device.sent.size(), c.sends) << c.name;
        EXPECT_EQ(device.sent.back().request.opcode, 0x17) << c.name;
        EXPECT_EQ(device.sent.back().request.dataLength, c.remembered) << c.name;
        EXPECT_EQ(device.getTransferSize(0x17), c.remembered) << c.name;
        EXPECT_EQ(sense.size(), c.remembered) << c.name;

        // A new command object shows that the length is remembered by the device: after the 768
        // case it asks for 768 at once, as the third send in all.
        SenseControllerCommand<SenseMaintenanceTrait> again;
        ASSERT_TRUE(again.execute(&device)) << c.name;
        EXPECT_EQ(device.sent.size(), c.sends + 1) << c.name;
        EXPECT_EQ(device.sent.back().request.dataLength, c.remembered) << c.name;
    }
}

TEST(SenseMaintenance, AFailedProbeKeepsTheDefaultAndIsNotSentAgain)
{
    TestSupport::ScriptedTOLKDevice device;
    ScriptedReply failed = ScriptedReply::checkCondition(5, 0x24);
    // The failed reply announces 768 bytes, and that length must not be learned from it.
    failed.data = maintenanceReply(512, 768).data;
    device.script.add(failed);
    SenseControllerCommand<SenseMaintenanceTrait> sense;
    EXPECT_FALSE(sense.execute(&device));
    // The retry rule of the command may resend; no send ever asks for more than 512 bytes.
    for (const auto& sent : device.sent)
        EXPECT_EQ(sent.request.dataLength, 512u);
    EXPECT_EQ(device.getTransferSize(0x17), 512u);
}

TEST(SetMaintenance, ThePayloadGoesOutWholeInItsOwnLength)
{
    TestSupport::ScriptedTOLKDevice device;
    // The payload is longer than the 512 bytes a sense asks for by default, and byte 700 lies
    // beyond that point, so a shortened transfer would show.
    SetControllerCommand<SetMaintenanceTrait> set(768);
    set.buffer()[700] = 0x5A;
    ASSERT_TRUE(set.execute(&device));
    ASSERT_EQ(device.sent.size(), 1u);
    EXPECT_EQ(device.sent[0].request.opcode, 0x16);
    EXPECT_EQ(device.sent[0].request.direction, TolkRequest::DIRECTION_TO_CONTROLLER);
    EXPECT_EQ(device.sent[0].request.addressWord, 0u);
    ASSERT_EQ(device.sent[0].data.size(), 768u);
    EXPECT_EQ(device.sent[0].data[700], 0x5A);
}

// A maintenance payload of the given size whose extended-flags offset is `extended`.
Bytes payloadWith(std::size_t size, std::uint16_t extended)
{
    Bytes payload(size, 0);
    // A payload too short for the field, such as the one of 200 bytes, is left all zero instead of
    // being written past its end.
    if (size >= EXTENDED_FIELD + sizeof extended)
        std::memcpy(payload.data() + EXTENDED_FIELD, &extended, sizeof extended);
    return payload;
}

TEST(MaintenanceFlagsView, TheControllerLimitChoosesWhereTheEntriesLie)
{
    struct Case {
        const char* name;
        std::uint16_t limit;
        bool wholeLegacyArea;
        std::uint16_t extended;
        std::size_t size;
        std::optional<std::uint32_t> entries; // none: refused
        std::uint32_t firstEntryAt;
    };
    // Up to 128 drives the entries start at offset 8; from 129 on they lie in the extended area,
    // which must fit whole. 512 + 256 = 768 just fits a 768-byte payload, while 600 + 256 = 856
    // does not and is refused, as are an offset of 0 and one that falls on the leading fields.
    const Case cases[] = {
        {"128 drives: the legacy area", 128, false, 0, 512, 128, 8},
        {"32 drives", 32, false, 0, 512, 32, 8},
        {"the whole legacy area", 128, true, 0, 512, 256, 8},
        {"129 drives: the extended area", 129, false, 512, 1024, 129, 512},
        {"the extended area ends the payload", 256, false, 512, 768, 256, 512},
        {"extended offset 0", 129, false, 0, 1024, std::nullopt, 0},
        {"extended area past the end", 256, false, 600, 768, std::nullopt, 0},
        {"extended area on the named fields", 256, false, 4, 768, std::nullopt, 0},
        {"offset field beyond a short payload", 256, false, 512, 200, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Bytes payload = payloadWith(c.size, c.extended);
        if (c.size > c.firstEntryAt + 1)
            payload[c.firstEntryAt + 1] = 0x03;
        const std::optional<MaintenanceFlags> view = MaintenanceFlags::read(payload, c.limit, c.wholeLegacyArea);
        ASSERT_EQ(view.has_value(), c.entries.has_value()) << c.name;
        if (!view)
            continue;
        EXPECT_EQ(view->getMaxDrives(), *c.entries) << c.name;
        EXPECT_EQ(view->flagsOf(1), 0x03) << c.name;
        // Entries are numbered from 0, so the count itself is the first number out of range: it
        // reads as 0 and cannot be set. The set is tried on a copy because the view is const.
        EXPECT_EQ(view->flagsOf(*c.entries), 0) << c.name;
        EXPECT_FALSE(MaintenanceFlags(*view).setFlags(*c.entries, 1)) << c.name;
    }
}

TEST(MaintenanceFlagsView, LegacyEntriesLeaveTheRestOfTheAreaAlone)
{
    Bytes payload = payloadWith(512, 0);
    // With 128 drives the entries end at 8 + 128 = 136, so the fill covers the unused half of the
    // legacy area up to 264. Entry 127 sits at 135, next to the fill, and would expose an entry
    // count that is one too high.
    std::memset(payload.data() + 136, 0xEE, 128);
    std::optional<MaintenanceFlags> view = MaintenanceFlags::read(payload, 128, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->flagsOf(127), 0);
    ASSERT_TRUE(view->setFlags(127, 0x01));
    view->writeBack(payload);
    EXPECT_EQ(payload[8 + 127], 0x01);
    for (std::size_t offset = 136; offset < 264; ++offset)
        ASSERT_EQ(payload[offset], 0xEE) << offset;
}

TEST(MaintenanceFlagsView, TheExtendedLayoutClearsTheLegacyArea)
{
    Bytes payload = payloadWith(1024, 512);
    // These old legacy flags must not survive: with 129 drives the entries go to the extended
    // area, and writeBack zeroes offsets 8 to 263.
    std::memset(payload.data() + 8, 0x01, 256);
    // Entry 128 is the first that the legacy layout for 128 drives has no place for.
    payload[512 + 128] = 0x04;
    std::optional<MaintenanceFlags> view = MaintenanceFlags::read(payload, 129, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->flagsOf(128), 0x04);
    ASSERT_TRUE(view->setFlags(2, 0x01));
    view->writeBack(payload);
    for (std::size_t offset = 8; offset < 264; ++offset)
        ASSERT_EQ(payload[offset], 0) << offset;
    EXPECT_EQ(payload[512 + 2], 0x01);
    EXPECT_EQ(payload[512 + 128], 0x04);
    EXPECT_EQ(payload[512 + 129], 0);
}

TEST(MaintenanceFlagsView, TheLegacyLayoutAlsoFillsAnExtendedAreaThePayloadHas)
{
    Bytes payload = payloadWith(1024, 600);
    // The fill is longer than the 64 entries, so the test sees where writing stops: 600 to 663 are
    // replaced and 664 keeps 0xEE.
    std::memset(payload.data() + 600, 0xEE, 200);
    std::optional<MaintenanceFlags> view = MaintenanceFlags::read(payload, 64, false);
    ASSERT_TRUE(view);
    view->clearAll();
    ASSERT_TRUE(view->setFlags(63, 0x01));
    view->writeBack(payload);
    EXPECT_EQ(payload[8 + 63], 0x01);
    EXPECT_EQ(payload[600 + 63], 0x01);
    EXPECT_EQ(payload[600], 0);
    EXPECT_EQ(payload[600 + 64], 0xEE);

    // An extended area that does not fit is left out, the legacy area still written.
    Bytes shortPayload = payloadWith(512, 480);
    // Here 480 + 64 = 544 passes the end of the 512 bytes, so byte 480 stays zero.
    std::optional<MaintenanceFlags> small = MaintenanceFlags::read(shortPayload, 64, false);
    ASSERT_TRUE(small);
    ASSERT_TRUE(small->setFlags(0, 0x01));
    small->writeBack(shortPayload);
    EXPECT_EQ(shortPayload[8], 0x01);
    EXPECT_EQ(shortPayload[480], 0);
}

TEST(MaintenanceFlagsView, TheFieldsAroundTheFlagsGoBackAsTheyWere)
{
    Bytes payload = payloadWith(768, 512);
    // Each byte gets the low eight bits of its own offset, so a shifted or overwritten one is
    // noticed. The fill starts at 266 to keep the extended offset at 264, which the view needs to
    // find its entries.
    for (std::size_t offset = 266; offset < 512; ++offset)
        payload[offset] = static_cast<std::uint8_t>(offset);
    const Bytes before = payload;
    std::optional<MaintenanceFlags> view = MaintenanceFlags::read(payload, 256, false);
    ASSERT_TRUE(view);
    // Entry 255 is at 512 + 255 = 767, the last byte of the payload.
    ASSERT_TRUE(view->setFlags(255, 0x01));
    view->writeBack(payload);
    EXPECT_TRUE(std::equal(before.begin() + 264, before.begin() + 512, payload.begin() + 264));
    EXPECT_EQ(payload[512 + 255], 0x01);
}

} // namespace
