// Selective-presentation access lists: reading, writing and the checks on reply lengths.
#include "ScsiCommandTesting.h"
#include "commands/AccessListCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ScriptedReply;
using TestSupport::hexBytes;
using TestSupport::putBigEndian16;
using TestSupport::putBigEndian32;

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count)
{
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// An ACE page with the access identifier bytes placed from page byte 8 and one LUN descriptor
// per unit (flat addressing, the same default LUN).
std::vector<std::uint8_t> acePage(std::uint8_t code, std::uint8_t type, const std::vector<std::uint8_t>& identifier,
                                  const std::vector<std::uint16_t>& units)
{
    std::vector<std::uint8_t> page(32);
    page[0] = code;
    putBigEndian16(page, 2, static_cast<std::uint16_t>(28 + 20 * units.size()));
    page[5] = type;
    page[7] = 24;
    std::copy(identifier.begin(), identifier.end(), page.begin() + 8);
    for (std::uint16_t unit : units) {
        std::vector<std::uint8_t> descriptor(20);
        descriptor[4] = descriptor[12] = static_cast<std::uint8_t>(0x40 | (unit >> 8));
        descriptor[5] = descriptor[13] = static_cast<std::uint8_t>(unit);
        page.insert(page.end(), descriptor.begin(), descriptor.end());
    }
    return page;
}

std::vector<std::uint8_t> aclData(std::uint32_t generation, const std::vector<std::vector<std::uint8_t>>& pages)
{
    std::vector<std::uint8_t> data(8);
    for (const auto& page : pages)
        data.insert(data.end(), page.begin(), page.end());
    putBigEndian32(data, 0, static_cast<std::uint32_t>(data.size() - 4));
    putBigEndian32(data, 4, generation);
    return data;
}

const std::vector<std::uint8_t> FC_TRANSPORT_ID = hexBytes("00 00 00 00 00 00 00 00 21 00 00 E0 8B 01 02 03");
const std::vector<std::uint8_t> SAS_TRANSPORT_ID = hexBytes("06 00 00 00 50 06 05 B0 00 11 22 33");

class ReportACLTest : public testing::Test {
protected:
    // Scripts the length read and the list read of the same data.
    bool report(const std::vector<std::uint8_t>& data)
    {
        device.script.add(ScriptedReply::withData(data));
        device.script.add(ScriptedReply::withData(data));
        SSP2ReportACL command(&entries, &generation);
        command.setAccessCode("ACCESS01");
        return command.execute(&device);
    }

    const SSP2_ACLENTRY& entry(std::size_t index)
    {
        auto position = entries.begin();
        std::advance(position, static_cast<std::ptrdiff_t>(index));
        return *position;
    }

    std::vector<std::uint16_t> unitsOf(std::size_t index)
    {
        const auto& list = entry(index).wLogicalDriveList;
        return std::vector<std::uint16_t>(list.begin(), list.end());
    }

    TestSupport::ScriptedSCSIDevice device;
    SSP2AccessList entries;
    std::uint32_t generation = 0xDEAD;
};

TEST_F(ReportACLTest, NoPagesGivesAnEmptyListAndTheGeneration)
{
    EXPECT_TRUE(report(aclData(0x42, {})));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(generation, 0x42u);
    EXPECT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(slice(device.sent[1].cdb, 2, 12), hexBytes("41 43 43 45 53 53 30 31 00 00 00 08"));
}

TEST_F(ReportACLTest, ReadsTransportIdsAccessIdsAndUnits)
{
    std::vector<std::uint8_t> accessId(24, 'h');
    EXPECT_TRUE(report(aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {5, 300}), acePage(1, 1, SAS_TRANSPORT_ID, {}),
                                   acePage(0, 0, accessId, {2})})));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entry(0).bIdentifierType, 1);
    EXPECT_EQ(entry(0).bProtocolIdentifier, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(entry(0).initiatorID, entry(0).initiatorID + 16),
              hexBytes("21 00 00 E0 8B 01 02 03 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(unitsOf(0), (std::vector<std::uint16_t>{5, 300}));
    EXPECT_FALSE(entry(0).isGrantAll);
    EXPECT_EQ(entry(1).bProtocolIdentifier, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(entry(1).initiatorID, entry(1).initiatorID + 16),
              hexBytes("50 06 05 B0 00 11 22 33 00 00 00 00 00 00 00 00"));
    EXPECT_TRUE(entry(1).isGrantAll);
    EXPECT_TRUE(unitsOf(1).empty());
    EXPECT_EQ(entry(2).bIdentifierType, 0);
    EXPECT_EQ(std::string(entry(2).initiatorID, entry(2).initiatorID + 16), std::string(16, 'h'));
    EXPECT_FALSE(entry(2).isMarked);
}

TEST_F(ReportACLTest, TransferLimitCutsTheListAndItsPartialPage)
{
    device.maxTransferLength = 8 + 52 + 20;
    // The first page (two units) fits; the second page's header is cut.
    EXPECT_TRUE(report(aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1}), acePage(0, 1, FC_TRANSPORT_ID, {2})})));
    EXPECT_EQ(device.sent[1].request.dataLength, 80u);
    EXPECT_EQ(slice(device.sent[1].cdb, 10, 4), hexBytes("00 00 00 50"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(unitsOf(0), std::vector<std::uint16_t>{1});
}

TEST_F(ReportACLTest, LengthsFromTheDeviceAreCheckedBeforeUse)
{
    // A page announcing more descriptors than arrived keeps only the ones received.
    std::vector<std::uint8_t> data = aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1, 2})});
    putBigEndian16(data, 8 + 2, 28 + 20 * 50);
    EXPECT_TRUE(report(data));
    EXPECT_EQ(unitsOf(0), (std::vector<std::uint16_t>{1, 2}));

    // An absurd data length is cut to the largest list read.
    device.script = {};
    std::vector<std::uint8_t> huge = aclData(1, {});
    putBigEndian32(huge, 0, 0xFFFFFFFF);
    EXPECT_TRUE(report(huge));
    EXPECT_EQ(device.sent.back().request.dataLength, SSP2ReportACL::MAX_REPORT_LENGTH);

    // A data length below the generation bytes reads no pages.
    device.script = {};
    std::vector<std::uint8_t> tiny = aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1})});
    putBigEndian32(tiny, 0, 1);
    EXPECT_TRUE(report(tiny));
    EXPECT_TRUE(entries.empty());
}

TEST_F(ReportACLTest, AtMost91Pages)
{
    std::vector<std::vector<std::uint8_t>> pages(100, acePage(1, 1, FC_TRANSPORT_ID, {}));
    EXPECT_TRUE(report(aclData(1, pages)));
    EXPECT_EQ(entries.size(), 91u);
}

TEST_F(ReportACLTest, PagesUpTo91AreRead)
{
    struct Case {
        std::size_t pages;
        std::size_t entries;
    };
    for (const Case& c : {Case{90, 90}, Case{91, 91}, Case{92, 91}}) {
        SCOPED_TRACE(c.pages);
        device.script = {};
        EXPECT_TRUE(report(aclData(1, std::vector<std::vector<std::uint8_t>>(c.pages, acePage(1, 1, FC_TRANSPORT_ID, {})))));
        EXPECT_EQ(entries.size(), c.entries);
    }
}

// The list is read up to the device's transfer limit and the largest list read, and a page or
// LUN descriptor counts only when the returned data holds it whole.
TEST_F(ReportACLTest, LengthLimitsAreExact)
{
    const std::vector<std::uint8_t> twoPages =
        aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1}), acePage(0, 1, FC_TRANSPORT_ID, {2})});
    struct Case {
        const char* what;
        std::uint32_t transferLimit;
        std::uint32_t announced; // bytes 0-3 of the reply; 0 keeps the data's own
        std::uint32_t lengthRead;
        std::size_t entries;
        std::size_t unitsOfLast;
    };
    const Case cases[] = {
        {"no limit", 0, 0, 112, 2, 1},
        {"limit of the whole list", 112, 0, 112, 2, 1},
        {"last descriptor one byte short", 111, 0, 111, 2, 0},
        {"second page header whole", 92, 0, 92, 2, 0},
        {"second page header one byte short", 91, 0, 91, 1, 1},
        {"first descriptor whole", 60, 0, 60, 1, 1},
        {"first descriptor one byte short", 59, 0, 59, 1, 0},
        // Zero bytes past the data count as pages without descriptors, up to 91 pages.
        {"one below the largest list", 0, 0xFFFFB, 0xFFFFF, 91, 0},
        {"the largest list", 0, 0xFFFFC, SSP2ReportACL::MAX_REPORT_LENGTH, 91, 0},
        {"one past the largest list", 0, 0xFFFFD, SSP2ReportACL::MAX_REPORT_LENGTH, 91, 0},
    };
    ASSERT_EQ(SSP2ReportACL::MAX_REPORT_LENGTH, 0x100000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.script = {};
        device.maxTransferLength = c.transferLimit;
        std::vector<std::uint8_t> data = twoPages;
        if (c.announced != 0)
            putBigEndian32(data, 0, c.announced);
        EXPECT_TRUE(report(data));
        EXPECT_EQ(device.sent.back().request.dataLength, c.lengthRead);
        ASSERT_EQ(entries.size(), c.entries);
        EXPECT_EQ(unitsOf(c.entries - 1).size(), c.unitsOfLast);
    }
}

// A page length counts whole 20-byte descriptors after the 28 bytes that follow the length
// (the bytes the page does not claim are read as the next page).
TEST_F(ReportACLTest, PageLengthsCountWholeDescriptors)
{
    struct Case {
        std::uint16_t pageLength;
        std::size_t units;
    };
    for (const Case& c : {Case{0, 0}, Case{27, 0}, Case{28, 0}, Case{47, 0}, Case{48, 1}, Case{67, 1}, Case{68, 2}}) {
        SCOPED_TRACE(c.pageLength);
        device.script = {};
        std::vector<std::uint8_t> data = aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1, 2, 3})});
        putBigEndian16(data, 8 + 2, c.pageLength);
        EXPECT_TRUE(report(data));
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(unitsOf(0).size(), c.units);
    }
}

TEST_F(ReportACLTest, FailedSendsLeaveTheListEmpty)
{
    entries.push_back(SSP2_ACLENTRY{});
    device.script.add(ScriptedReply::checkCondition(5, 0x26));
    SSP2ReportACL first(&entries, &generation);
    EXPECT_FALSE(first.execute(&device));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(generation, 0xDEADu);

    device.script = {};
    device.script.add(ScriptedReply::withData(aclData(3, {acePage(1, 1, FC_TRANSPORT_ID, {})})));
    device.script.add(ScriptedReply::checkCondition(5, 0x26));
    SSP2ReportACL second(&entries, &generation);
    EXPECT_FALSE(second.execute(&device));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(generation, 3u);
}

// A reply with a page other than Granted or Granted All is not an access list (a garbled
// reply): nothing of it is taken.
TEST_F(ReportACLTest, RepliesThatAreNoAccessListAreNotTaken)
{
    struct Case {
        const char* what;
        std::size_t offset; // in the reply
        std::uint8_t value;
    };
    const Case cases[] = {
        {"first page of code 2", 8, 0x02},
        {"second page of code 0xDD", 8 + 52, 0xDD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.script = {};
        entries.push_back(SSP2_ACLENTRY{});
        std::vector<std::uint8_t> data = aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {1}), acePage(1, 1, FC_TRANSPORT_ID, {})});
        data[c.offset] = c.value;
        EXPECT_FALSE(report(data));
        EXPECT_TRUE(entries.empty());
    }
}

class ManageACLTest : public testing::Test {
protected:
    SSP2_ACLENTRY transportEntry(std::uint8_t protocol, std::vector<std::uint16_t> units, bool grantAll = false)
    {
        SSP2_ACLENTRY entry;
        entry.bIdentifierType = 1;
        entry.bProtocolIdentifier = protocol;
        for (int i = 0; i < 8; ++i)
            entry.initiatorID[i] = static_cast<std::uint8_t>(0xA0 + i);
        for (std::uint16_t unit : units)
            entry.wLogicalDriveList.push_back(unit);
        entry.isGrantAll = grantAll;
        return entry;
    }

    const TestSupport::ScriptedSCSIDevice::Sent& manage(TestSupport::ScriptedSCSIDevice& target)
    {
        SSP2ManageACL command(&entries, "ACCESS01", 0x0102);
        command.setAccessCode("ACCESS01");
        EXPECT_TRUE(command.execute(&target));
        return target.sent.at(0);
    }

    std::uint32_t parameterListLength(const TestSupport::ScriptedSCSIDevice::Sent& sent)
    {
        return (sent.cdb[10] << 24) | (sent.cdb[11] << 16) | (sent.cdb[12] << 8) | sent.cdb[13];
    }

    SSP2AccessList entries;
    TestSupport::ScriptedSCSIDevice device;
};

TEST_F(ManageACLTest, NoEntriesSendsTheHeaderOnly)
{
    const auto& sent = manage(device);
    EXPECT_EQ(parameterListLength(sent), 28u);
    EXPECT_EQ(std::string(sent.data.begin() + 4, sent.data.begin() + 12), "ACCESS01");
    EXPECT_EQ(std::string(sent.data.begin() + 12, sent.data.begin() + 20), "ACCESS01");
    EXPECT_EQ(slice(sent.data, 24, 4), hexBytes("00 00 01 02"));
}

TEST_F(ManageACLTest, DefaultBoundKeepsUnitsBelow32)
{
    entries.push_back(transportEntry(0, {7, 3, 40, 3}));
    const auto& sent = manage(device);
    EXPECT_EQ(parameterListLength(sent), 28u + 32u + 40u);
    EXPECT_EQ(sent.request.dataLength, 28u + 32u + 20u * 32u);
    const std::vector<std::uint8_t> page = slice(sent.data, 28, 72);
    EXPECT_EQ(slice(page, 0, 8), hexBytes("00 00 00 44 00 01 00 18"));
    EXPECT_EQ(page[8], 0x00);
    EXPECT_EQ(slice(page, 16, 8), hexBytes("A0 A1 A2 A3 A4 A5 A6 A7"));
    EXPECT_EQ(slice(page, 32 + 4, 2), hexBytes("40 03"));
    EXPECT_EQ(slice(page, 32 + 12, 2), hexBytes("40 03"));
    EXPECT_EQ(slice(page, 52 + 4, 2), hexBytes("40 07"));
}

// Units below the bound are written, the bound itself and above are not.
TEST_F(ManageACLTest, UnitsUpToTheBoundAreWritten)
{
    TestSupport::ScriptedStorageSystem storage;
    storage.logicalDriveLimit = 512;
    struct Case {
        TestSupport::ScriptedSCSIDevice* target;
        std::uint16_t unit;
        bool written;
    };
    const Case cases[] = {{&device, 31, true}, {&device, 32, false}, {&storage, 511, true}, {&storage, 512, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        entries.clear();
        entries.push_back(transportEntry(0, {c.unit}));
        c.target->sent.clear();
        const auto& sent = manage(*c.target);
        EXPECT_EQ(parameterListLength(sent), 28u + 32u + (c.written ? 20u : 0u));
    }
}

TEST_F(ManageACLTest, AtMost91PagesAreWritten)
{
    for (std::size_t count : {91u, 92u}) {
        SCOPED_TRACE(count);
        entries.clear();
        for (std::size_t i = 0; i < count; ++i)
            entries.push_back(transportEntry(0, {}, true));
        device.sent.clear();
        EXPECT_EQ(parameterListLength(manage(device)), 28u + 32u * 91u);
    }
}

TEST_F(ManageACLTest, ControllerLimitRaisesTheBound)
{
    TestSupport::ScriptedStorageSystem storage;
    storage.logicalDriveLimit = 512;
    entries.push_back(transportEntry(6, {300}));
    const auto& sent = manage(storage);
    const std::vector<std::uint8_t> page = slice(sent.data, 28, 52);
    EXPECT_EQ(page[8], 0x06);
    EXPECT_EQ(slice(page, 12, 8), hexBytes("A0 A1 A2 A3 A4 A5 A6 A7"));
    EXPECT_EQ(slice(page, 20, 12), std::vector<std::uint8_t>(12, 0));
    EXPECT_EQ(slice(page, 32 + 4, 2), hexBytes("41 2C"));
    EXPECT_EQ(slice(page, 32 + 12, 2), hexBytes("41 2C"));
}

TEST_F(ManageACLTest, GrantAllAndAccessIdPages)
{
    entries.push_back(transportEntry(0, {1, 2}, true));
    SSP2_ACLENTRY accessId;
    std::memset(accessId.initiatorID, 'h', sizeof accessId.initiatorID);
    entries.push_back(accessId);
    const auto& sent = manage(device);
    EXPECT_EQ(parameterListLength(sent), 28u + 32u + 32u);
    EXPECT_EQ(slice(sent.data, 28, 4), hexBytes("01 00 00 1C"));
    const std::vector<std::uint8_t> second = slice(sent.data, 60, 32);
    EXPECT_EQ(slice(second, 0, 8), hexBytes("00 00 00 1C 80 00 00 18"));
    EXPECT_EQ(std::string(second.begin() + 8, second.begin() + 24), std::string(16, 'h'));
}

TEST_F(ManageACLTest, ReportedListWrittenBackKeepsItsPages)
{
    TestSupport::ScriptedSCSIDevice reader;
    const std::vector<std::uint8_t> data =
        aclData(1, {acePage(0, 1, FC_TRANSPORT_ID, {4}), acePage(1, 1, SAS_TRANSPORT_ID, {})});
    reader.script.add(ScriptedReply::withData(data));
    reader.script.add(ScriptedReply::withData(data));
    std::uint32_t generation = 0;
    SSP2ReportACL report(&entries, &generation);
    ASSERT_TRUE(report.execute(&reader));
    const auto& sent = manage(device);
    EXPECT_EQ(slice(sent.data, 28, parameterListLength(sent) - 28), slice(data, 8, data.size() - 8));
}

TEST(DisableACLTest, EmptyCodeSendsTwelveZeroBytes)
{
    TestSupport::ScriptedSCSIDevice device;
    SSP2DisableACL command;
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(device.sent.at(0).data, std::vector<std::uint8_t>(12, 0));
    command.setAccessCode("ACCESS01");
    EXPECT_TRUE(command.execute(&device));
    EXPECT_EQ(std::string(device.sent.at(1).data.begin() + 4, device.sent.at(1).data.end()), "ACCESS01");
}

// Reads the first-generation list from a device that answers with the reply.
bool reportFirstGeneration(const std::vector<std::uint8_t>& reply, bool& state, SSP1AccessList& entries)
{
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(ScriptedReply::withData(reply));
    SSP1ReportACL command(&state, &entries);
    return command.execute(&device);
}

TEST(FirstGenerationACLTest, ReportReadsStateAndAtMost64Entries)
{
    std::vector<std::uint8_t> reply(2568);
    reply[1] = 0x01;
    putBigEndian16(reply, 2, 70);
    for (int i = 0; i < 64; ++i) {
        reply[8 + 40 * i + 32] = static_cast<std::uint8_t>(i);
        reply[8 + 40 * i + 24] = 0xEE;
    }
    bool state = false;
    SSP1AccessList entries;
    EXPECT_TRUE(reportFirstGeneration(reply, state, entries));
    EXPECT_TRUE(state);
    ASSERT_EQ(entries.size(), 64u);
    EXPECT_EQ(std::next(entries.begin(), 63)->firstValue[0], 63);
    EXPECT_EQ(entries.begin()->secondValue[0], 0xEE);
}

TEST(FirstGenerationACLTest, CountsUpTo64AreRead)
{
    struct Case {
        std::uint16_t count;
        std::size_t entries;
    };
    for (const Case& c : {Case{0, 0}, Case{63, 63}, Case{64, 64}, Case{65, 64}, Case{0xFFFF, 64}}) {
        SCOPED_TRACE(c.count);
        std::vector<std::uint8_t> reply(2568);
        putBigEndian16(reply, 2, c.count);
        bool state = false;
        SSP1AccessList entries;
        EXPECT_TRUE(reportFirstGeneration(reply, state, entries));
        EXPECT_EQ(entries.size(), c.entries);
    }
}

TEST(FirstGenerationACLTest, AtMost64EntriesAreWritten)
{
    for (std::size_t count : {64u, 65u}) {
        SCOPED_TRACE(count);
        SSP1AccessList entries;
        for (std::size_t i = 0; i < count; ++i)
            entries.push_back(SSP1_ACLENTRY{});
        TestSupport::ScriptedSCSIDevice device;
        SSP1ManageACL command(1, &entries, "NEWCODE1");
        EXPECT_TRUE(command.execute(&device));
        EXPECT_EQ(device.sent.at(0).data.size(), 20u + 40u * 64u);
    }
}

TEST(FirstGenerationACLTest, ManageWritesHeaderAndDescriptors)
{
    SSP1AccessList entries;
    SSP1_ACLENTRY entry;
    std::memset(entry.firstValue, 0x11, 8);
    std::memset(entry.secondValue, 0x22, 8);
    entry.flag = 1;
    entries.push_back(entry);
    TestSupport::ScriptedSCSIDevice device;
    for (std::uint8_t state : {1, 0}) {
        SSP1ManageACL command(state, &entries, "NEWCODE1");
        command.setAccessCode("ACCESS01");
        EXPECT_TRUE(command.execute(&device));
    }
    const std::vector<std::uint8_t>& list = device.sent.at(0).data;
    ASSERT_EQ(list.size(), 60u);
    EXPECT_EQ(std::string(list.begin(), list.begin() + 16), "ACCESS01NEWCODE1");
    EXPECT_EQ(list[17], 0x81);
    EXPECT_EQ(device.sent.at(1).data[17], 0x82);
    const std::vector<std::uint8_t> descriptor = slice(list, 20, 40);
    EXPECT_EQ(slice(descriptor, 0, 13), hexBytes("00 26 01 00 00 00 00 00 00 00 01 1C 03"));
    EXPECT_EQ(slice(descriptor, 24, 8), std::vector<std::uint8_t>(8, 0x22));
    EXPECT_EQ(slice(descriptor, 32, 8), std::vector<std::uint8_t>(8, 0x11));
}

} // namespace
