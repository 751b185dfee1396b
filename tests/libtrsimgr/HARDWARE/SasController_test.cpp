// The SAS-family controllers: the base's logical, external, physical and tape discoveries
// with their extended maps and LUN reports, and the host and remote controllers' remote
// discovery, LUN addresses and information records.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"
#include "platform/ProductCatalog.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::DefaultSasHostController;

namespace {

using SasChain = ScriptedChain<DefaultSasHostController, ObjectType::hostController>;
using Lun = std::array<std::uint8_t, 8>;
using LogicalDevice = RequestingDevice<Hardware::DefaultLogicalDrive, ObjectType::logicalDisk>;

// One 24-byte entry of an extended LUN report.
Bytes extendedEntry(const Lun& lun, const Bytes& identity)
{
    Bytes entry(24, 0);
    std::copy(lun.begin(), lun.end(), entry.begin());
    std::copy(identity.begin(), identity.end(), entry.begin() + 8);
    return entry;
}

Bytes report(std::size_t entrySize, const std::vector<Bytes>& entries, std::size_t length, std::uint8_t flag = 0,
             std::uint32_t listLength = 0)
{
    Bytes data(length, 0);
    putBe32(data, 0, listLength != 0 ? listLength : static_cast<std::uint32_t>(entries.size() * entrySize));
    data[4] = flag;
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy(entries[i].begin(), entries[i].end(), data.begin() + 8 + static_cast<std::ptrdiff_t>(i * entrySize));
    return data;
}

// A SAS controller: its identify reply, the logical drives that answer identify logical
// drive, its two extended LUN reports, the remote controllers of its physical LUN report and
// the INQUIRY product of every LUN.
struct SasMachine {
    Bytes identify = reply(512, {{145, 0x20}, {152, 32}, {156, 128}});
    std::vector<unsigned> logicalDrives;
    std::vector<Bytes> physicalEntries;
    std::vector<Bytes> logicalEntries;
    std::vector<Lun> remotes;
    std::uint8_t remoteFlag = 0x40;
    std::uint16_t remoteReportStatus = 0;
    std::function<std::string(const Lun&)> product = [](const Lun&) { return std::string("Bramolen SAS"); };
    std::function<Answer(const Sent&)> other;

    Answer operator()(const Sent& sent) const
    {
        if (sent.legacyOpcode() == 0x11)
            return good(identify);
        if (sent.legacyOpcode() == 0x10)
            return identifyLogicalDrive(sent, logicalDrives);
        if (sent.legacyOpcode() == 0x66) {
            Bytes data = reply(512);
            putText(data, 44, "SAS-SERIAL-" + std::to_string(sent.lun[0]));
            return good(data);
        }
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3 && sent.cdb[1] == 0x02)
            return good(report(24, physicalEntries, 24008));
        if (!sent.isLegacy() && sent.cdb[0] == 0xC2)
            return good(report(24, logicalEntries, 24008));
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3) {
            std::vector<Bytes> entries;
            for (const Lun& lun : remotes)
                entries.emplace_back(lun.begin(), lun.end());
            Answer answer = good(report(8, entries, 8008, sent.cdb[1] == 0x40 ? remoteFlag : 0));
            if (sent.cdb[1] == 0x40)
                answer.commandStatus = remoteReportStatus;
            return answer;
        }
        if (!sent.isLegacy() && sent.cdb[0] == 0x12)
            return good(inquiryData(0x0C, "TARSEL", product(sent.lun)));
        return other ? other(sent) : good(reply(sent.dataLength));
    }
};

Lun lunOf(ManageableDevice& drive)
{
    REVEVAD_SCSI_LUN_INFO record{};
    EXPECT_EQ(info(drive, record), Result::success);
    return std::to_array(record.lunAddress);
}

std::vector<unsigned> units(const std::vector<Sent>& sent)
{
    std::vector<unsigned> found;
    for (const Sent& s : sent)
        found.push_back(LegacyCdb(s).unit);
    return found;
}

} // namespace

TEST(SasController, TheLogicalDriveWalkEndsAtTheCountOrTheSupportedMaximum)
{
    struct Case {
        std::uint8_t configured;
        std::uint16_t extendedCount;
        std::uint16_t maximum;
        std::vector<unsigned> present;
        std::size_t asked;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {2, 0, 32, {0, 40}, 32, {"ldrive 0"}},
        {2, 0, 16, {0, 7}, 8, {"ldrive 0", "ldrive 7"}},
        {1, 0, 16, {}, 32, {}},
        {1, 0, 64, {}, 64, {}},
        {0xFF, 300, 64, {63}, 64, {"ldrive 63"}},
        {0xFF, 0, 64, {1}, 64, {"ldrive 1"}},
        {0, 0, 64, {0}, 0, {}},
    };
    for (const Case& c : cases) {
        SasMachine machine;
        machine.identify[0] = c.configured;
        putLe16(machine.identify, 154, c.extendedCount);
        putLe16(machine.identify, 152, c.maximum);
        machine.logicalDrives = c.present;
        SasChain chain(machine, noProperty);
        Children children;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::logicalDiskLocal, children.list), Result::success);
        EXPECT_EQ(chain.driverNode->legacy(0x10).size(), c.asked) << +c.configured << " " << c.maximum;
        EXPECT_EQ(children.identifiers(), c.found);
        EXPECT_TRUE(chain.driverNode->scsi(0xC2).empty());
    }
}

TEST(SasController, ExternalLogicalDrivesComeFromTheExtendedLunReports)
{
    struct Case {
        std::vector<std::uint16_t> kinds;
        std::vector<unsigned> numbers;
    };
    const Case cases[] = {
        {{0x0001, 0x0002}, {0}},
        {{0x0002, 0x4001}, {1}},
        {{0x0000, 0x0001, 0x0001}, {1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SasMachine machine;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            const Lun lun{static_cast<std::uint8_t>(i), 0, 2, 0x40, static_cast<std::uint8_t>(c.kinds[i]),
                          static_cast<std::uint8_t>(c.kinds[i] >> 8), 0, 0};
            machine.logicalEntries.push_back(extendedEntry(lun, Bytes(16, static_cast<std::uint8_t>(0xA0 + i))));
        }
        machine.product = [](const Lun&) { return std::string("P2000 SAS ARRAY"); };
        SasChain chain(machine, noProperty);
        Children children;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::logicalDiskExternal, children.list), Result::success);
        EXPECT_TRUE(chain.driverNode->legacy(0x10).empty());
        EXPECT_EQ(chain.driverNode->scsi(0xC3).at(0).cdb, (Bytes{0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0}));
        EXPECT_EQ(chain.driverNode->scsi(0xC2).at(0).cdb, (Bytes{0xC2, 0x01, 0, 0, 0, 0, 0, 0, 0x5D, 0xC8, 0, 0}));
        EXPECT_EQ(chain.driverNode->scsi(0xC2).at(0).dataLength, 24008u);
        ASSERT_EQ(children.list.size(), c.numbers.size());
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            auto* drive = dynamic_cast<LogicalDevice&>(children[i]).head();
            EXPECT_EQ(drive->driveNumber(), c.numbers[i]);
            EXPECT_TRUE(drive->external());
            EXPECT_EQ(+drive->lunAddress()[0], c.numbers[i]);
            std::uint8_t product[16];
            drive->getEnclosureProdId(product);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(product), 16), "P2000 SAS ARRAY ");
        }
    }
}

TEST(SasController, VolumesAndUnansweredLunsAreNotExternalDrives)
{
    SasMachine machine;
    for (std::uint8_t i = 0; i < 3; ++i)
        machine.logicalEntries.push_back(extendedEntry({i, 0, 1, 0x40, 1, 0, 0, 0}, Bytes(16, i)));
    machine.product = [](const Lun& lun) { return lun[0] == 0 ? std::string("SAS VOLUME") : std::string("MSA SAS"); };
    SasChain chain([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0x12 && sent.lun[0] == 2)
            return failed();
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::logicalDiskExternal, children.list);
    ASSERT_EQ(children.list.size(), 1u);
    EXPECT_EQ(children[0].identifier(), "ldrive 1");
}

TEST(SasController, EnclosureIdentifiersComeFromThePhysicalReportByBus)
{
    SasMachine machine;
    machine.physicalEntries = {
        extendedEntry({0, 0, 0, 0xC0, 0, 0, 1, 1}, Bytes(8, 0x11)),
        extendedEntry({1, 0, 0, 0x02, 0, 0, 0, 0}, Bytes(8, 0x22)),
        extendedEntry({2, 0, 0, 0x42, 0, 0, 0, 0}, Bytes(8, 0x33)),
    };
    machine.logicalEntries = {extendedEntry({0, 0, 2, 0x40, 1, 0, 0, 0}, Bytes(16, 1)),
                              extendedEntry({1, 0, 3, 0x40, 1, 0, 0, 0}, Bytes(16, 2))};
    SasChain chain(machine, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::logicalDisk, children.list);
    ASSERT_EQ(children.list.size(), 2u);
    std::uint8_t wwid[8];
    dynamic_cast<LogicalDevice&>(children[0]).head()->getEnclosureWWID(wwid);
    EXPECT_EQ(Bytes(wwid, wwid + 8), Bytes(8, 0x33));
    dynamic_cast<LogicalDevice&>(children[1]).head()->getEnclosureWWID(wwid);
    EXPECT_EQ(Bytes(wwid, wwid + 8), Bytes(8, 0));

    // Without a physical report the drives still come, with a zero enclosure identifier.
    SasChain failing([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3)
            return failed();
        return machine(sent);
    }, noProperty);
    Children again;
    failing.device.funcDiscover(ObjectType::logicalDisk, again.list);
    ASSERT_EQ(again.list.size(), 2u);
    dynamic_cast<LogicalDevice&>(again[0]).head()->getEnclosureWWID(wwid);
    EXPECT_EQ(Bytes(wwid, wwid + 8), Bytes(8, 0));
}

TEST(SasController, OneModelListsIdentifiersWithEachWordReversed)
{
    const Bytes identifier = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (const std::uint32_t board : {ProductCatalog::sasFamilyBoardId, ProductCatalog::wordReversedIdentifierBoardId}) {
        SasMachine machine;
        putLe32(machine.identify, 26, ProductCatalog::identifyControllerBoardWord(board));
        machine.logicalEntries = {extendedEntry({0, 0, 1, 0x40, 1, 0, 0, 0}, identifier)};
        SasChain chain(machine, noProperty);
        Children children;
        chain.device.funcDiscover(ObjectType::logicalDiskExternal, children.list);
        ASSERT_EQ(children.list.size(), 1u);
        const bool reversed = board == ProductCatalog::wordReversedIdentifierBoardId;
        EXPECT_EQ(dynamic_cast<LogicalDevice&>(children[0]).head()->uniqueId(),
                  reversed ? "03020100070605040B0A09080F0E0D0C" : "000102030405060708090A0B0C0D0E0F");
    }
}

TEST(SasController, DriveMapsAreTheSmallOrTheExtendedOne)
{
    struct Case {
        std::uint16_t maximum;
        std::uint16_t offset;
        std::uint32_t replyLength;
        std::vector<unsigned> extended;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {128, 0x180, 512, {9}, {"pdrive 8"}},
        {256, 0x180, 512, {9, 255}, {"pdrive 9", "pdrive 255"}},
        // The extended map would end past the reply: the small map serves.
        {256, 0x1F0, 512, {}, {"pdrive 8"}},
        {256, 0x1F0, 1024, {200}, {"pdrive 200"}},
    };
    for (const Case& c : cases) {
        SasMachine machine;
        machine.identify.assign(c.replyLength, 0);
        machine.identify[145] = 0x20;
        putLe32(machine.identify, 196, c.replyLength);
        putLe16(machine.identify, 156, c.maximum);
        putLe16(machine.identify, 162, c.offset);
        machine.identify[54 + 1] = 0x01; // position 8 of the small map
        for (unsigned position : c.extended)
            machine.identify[c.offset + position / 8] |= static_cast<std::uint8_t>(1 << (position % 8));
        SasChain chain(machine, noProperty);
        Children children;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::physicalDisk, children.list), Result::success);
        EXPECT_EQ(children.identifiers(), c.found) << c.maximum << " " << c.offset << " " << c.replyLength;
    }
}

TEST(SasController, TapeDrivesAreAskedAtTheirPosition)
{
    SasMachine machine;
    machine.identify[86] = 0x01;
    putLe16(machine.identify, 156, 512);
    putLe16(machine.identify, 166, 200);
    machine.identify[200 + 0x105 / 8] = 1 << (0x105 % 8);
    machine.identify[200 + 7 / 8] |= 1 << 7;
    machine.other = [](const Sent& sent) {
        const LegacyCdb cdb(sent);
        const bool tape = cdb.address >> 24 == 0x05;
        return good(reply(802, {{280, static_cast<std::uint8_t>(tape ? 0x01 : 0x08)}}));
    };
    SasChain chain(machine, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::tape, children.list);
    EXPECT_EQ(children.identifiers(), (std::vector<std::string>{"tape 105"}));
    const std::vector<Sent> inquiries = chain.driverNode->legacy(0x92);
    ASSERT_EQ(inquiries.size(), 2u);
    EXPECT_EQ(LegacyCdb(inquiries[1]).address, 0x05000000u);
    EXPECT_EQ(LegacyCdb(inquiries[1]).unit, 0x100u);
    EXPECT_EQ(LegacyCdb(inquiries[0]).unit, 0u);
    REVEVAD_TOLK_INFO index{};
    EXPECT_EQ(info(children[0], index), Result::success);
    EXPECT_EQ(+index.driveIndex, 0x105u);
    REVEVAD_PRESENCE_INFO presence{};
    EXPECT_EQ(info(children[0], presence), Result::notSupported);
}

TEST(SasController, PresenceIsAskedByNumber)
{
    SasMachine machine;
    machine.identify[0] = 1;
    machine.logicalDrives = {0x0101};
    putLe16(machine.identify, 152, 300);
    SasChain chain(machine, noProperty);
    REVEVAD_PRESENCE_INFO presence{1};
    EXPECT_EQ(info(chain.device, presence), Result::success);
    EXPECT_EQ(+presence.absent, 0);

    const RequestChainNode::Sp drive(new Hardware::DefaultPhysicalDrive(0x105, {}, chain.head->self()));
    RequestingDevice<Hardware::DefaultPhysicalDrive, ObjectType::physicalDisk> physical(drive);
    EXPECT_EQ(info(physical, presence), Result::success);
    const Sent identify = chain.driverNode->legacy(0x15).back();
    EXPECT_EQ(identify.cdb[1], 0x05);
    EXPECT_EQ(identify.cdb[2], 0x05);
    EXPECT_EQ(identify.cdb[9], 0x01);
    EXPECT_EQ(identify.dataLength, 1792u);

    Children logical;
    chain.device.funcDiscover(ObjectType::logicalDiskLocal, logical.list);
    ASSERT_EQ(logical.list.size(), 1u);
    EXPECT_EQ(info(logical[0], presence), Result::success);
    EXPECT_EQ(units(chain.driverNode->legacy(0x12)), (std::vector<unsigned>{0x0101}));
    EXPECT_EQ(chain.driverNode->legacy(0x12).back().dataLength, 1024u);
}

TEST(SasController, TheFactoryTestSeesTheSasFamilyBit)
{
    for (std::uint8_t flags : {0x20, 0x00, 0xDF}) {
        SasMachine machine;
        machine.identify[145] = flags;
        SasChain chain(machine, noProperty);
        EXPECT_EQ(chain.head->isSasHostController(), flags == 0x20);
    }
    SasChain failing([](const Sent&) { return failed(); }, noProperty);
    EXPECT_FALSE(failing.head->isSasHostController());
}

TEST(SasController, RemoteControllersAreListedByTheControllersOnlyReportWhenTheFirmwareCan)
{
    const Lun passes{0x01, 0, 0, 0x41, 0, 0, 0, 0};
    const Lun noAddress{0x00, 0, 0, 0x41, 0, 0, 0, 0};
    const Lun noBus{0x01, 0, 0, 0x40, 0, 0, 0, 0};
    const Lun aDevice{0x01, 0, 0, 0x41, 0, 0, 0x05, 0};
    struct Case {
        std::uint8_t firmwareFlags;
        std::uint8_t responseFlag;
        std::uint16_t status;
        std::vector<Bytes> reports; // the second bytes of the REPORT PHYSICAL LUNS sent
        std::size_t found;
    };
    const Case cases[] = {
        {0x10, 0x40, 0, {{0xC3, 0x40}}, 4},
        {0x10, 0x00, 0, {{0xC3, 0x40}}, 1},
        {0x10, 0x40, 2, {{0xC3, 0x40}}, 4},
        {0x10, 0x40, 3, {{0xC3, 0x40}, {0xC3, 0x00}}, 1},
        {0x04, 0x40, 0, {{0xC3, 0x00}}, 1},
    };
    for (const Case& c : cases) {
        SasMachine machine;
        machine.identify[187] = c.firmwareFlags;
        machine.remotes = {passes, noAddress, noBus, aDevice};
        machine.remoteFlag = c.responseFlag;
        machine.remoteReportStatus = c.status;
        SasChain chain(machine, noProperty);
        Children children;
        EXPECT_EQ(chain.device.funcDiscover(ObjectType::remoteDevice, children.list), Result::success);
        EXPECT_EQ(children.list.size(), c.found) << +c.firmwareFlags << " " << +c.responseFlag << " " << c.status;
        std::vector<Bytes> sent;
        for (const Sent& s : chain.driverNode->scsi(0xC3))
            sent.push_back(Bytes(s.cdb.begin(), s.cdb.begin() + 2));
        EXPECT_EQ(sent, c.reports);
        EXPECT_EQ(chain.driverNode->scsi(0xC3).at(0).cdb,
                  (Bytes{0xC3, c.reports[0][1], 0, 0, 0, 0, 0, 0, 0x1F, 0x48, 0, 0}));
        for (ManageableDevice* remote : children.list)
            EXPECT_EQ(remote->objectType(), ObjectType::remoteDevice);
    }
}

TEST(SasController, TheExcludedStorageSystemsAreLeftOutButSilentOnesKept)
{
    SasMachine machine;
    machine.identify[187] = 0x10;
    const auto& excluded = ProductCatalog::excludedSasStorageSystems;
    for (std::uint8_t i = 0; i < 6; ++i)
        machine.remotes.push_back(Lun{static_cast<std::uint8_t>(i + 1), 0, 0, static_cast<std::uint8_t>(i + 1), 0, 0, 0, 0});
    machine.product = [&](const Lun& lun) {
        return lun[0] <= 4 ? std::string(excluded[lun[0] - 1]) : std::string("Bramolen Shelf");
    };
    SasChain chain([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0x12 && sent.lun[0] == 6)
            return failed();
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
    EXPECT_EQ(children.identifiers(), (std::vector<std::string>{"rctrl 5000005 5000006", "rctrl 6000006 6000007"}));
}

TEST(SasController, AtMostAThousandReportEntriesAreExamined)
{
    SasMachine machine;
    machine.identify[187] = 0x10;
    for (unsigned i = 0; i < 1000; ++i)
        machine.remotes.push_back(Lun{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 1, 0x41, 0, 0, 0, 0});
    SasChain chain([&](const Sent& sent) {
        if (!sent.isLegacy() && sent.cdb[0] == 0xC3 && sent.cdb[1] == 0x40) {
            std::vector<Bytes> entries;
            for (const Lun& lun : machine.remotes)
                entries.emplace_back(lun.begin(), lun.end());
            return good(report(8, entries, 8008, 0x40, 8016));
        }
        return machine(sent);
    }, noProperty);
    Children children;
    chain.device.funcDiscover(ObjectType::remoteDevice, children.list);
    EXPECT_EQ(children.list.size(), 1000u);
}

TEST(SasController, LunAddressesBehindARemoteController)
{
    const Lun remoteLun{0x05, 0, 0, 0x42, 0, 0, 0, 0};
    SasMachine machine;
    machine.identify[187] = 0x10;
    machine.remotes = {remoteLun};
    SasChain chain(machine, noProperty);
    Children remotes;
    chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list);
    ASSERT_EQ(remotes.list.size(), 1u);
    auto& remote = dynamic_cast<RequestingDevice<Hardware::DefaultSasRemoteController, ObjectType::remoteDevice>&>(remotes[0]);
    const std::uint8_t identifier[16] = {};
    const RequestChainNode::Sp& above = remote.head()->self();
    const RequestChainNode::Sp& host = chain.head->self();
    struct Case {
        RequestChainNode* node;
        ManageableDevice* device;
        Lun lun;
    };
    const RequestChainNode::Sp remoteLogical(new Hardware::DefaultLogicalDrive({}, above, 3, identifier, false, nullptr, nullptr, nullptr));
    const RequestChainNode::Sp remotePhysical(new Hardware::DefaultPhysicalDrive(0x105, {}, above));
    const RequestChainNode::Sp remoteTape(new Hardware::DefaultTapeDrive(7, {}, above));
    const RequestChainNode::Sp localLogical(new Hardware::DefaultLogicalDrive({}, host, 2, identifier, false, nullptr, nullptr, nullptr));
    const RequestChainNode::Sp localPhysical(new Hardware::DefaultPhysicalDrive(0x105, {}, host));
    const std::uint8_t external[8] = {9, 0, 2, 0x40, 1, 0, 0, 0};
    const RequestChainNode::Sp externalLogical(new Hardware::DefaultLogicalDrive({}, host, 0, identifier, true, nullptr, nullptr, external));
    LogicalDevice a(remoteLogical), d(localLogical), f(externalLogical);
    RequestingDevice<Hardware::DefaultPhysicalDrive, ObjectType::physicalDisk> b(remotePhysical), e(localPhysical);
    RequestingDevice<Hardware::DefaultTapeDrive, ObjectType::tape> t(remoteTape);
    EXPECT_EQ(lunOf(a), (Lun{0x04, 0x00, 0x02, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(lunOf(b), (Lun{0x05, 0x00, 0x00, 0xC2, 0, 0, 0x05, 0x02}));
    EXPECT_EQ(lunOf(t), (Lun{0x05, 0x00, 0x00, 0x42, 0, 0, 0x07, 0x01}));
    EXPECT_EQ(lunOf(d), (Lun{0x02, 0x00, 0x00, 0x40, 0, 0, 0, 0}));
    EXPECT_EQ(lunOf(e), (Lun{0x00, 0x00, 0x00, 0xC0, 0, 0, 0x05, 0x02}));
    EXPECT_EQ(lunOf(f), (Lun{9, 0, 2, 0x40, 1, 0, 0, 0}));

    // SCSI requests go to those LUNs, except to an external logical drive.
    std::uint8_t cdb[6] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = 6;
    EXPECT_EQ(b.funcControlObjInfo(1, &request, nullptr), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().lun, (Lun{0x05, 0x00, 0x00, 0xC2, 0, 0, 0x05, 0x02}));
    const std::size_t sent = chain.driverNode->sent.size();
    EXPECT_EQ(f.funcControlObjInfo(1, &request, nullptr), Result::notSupported);
    EXPECT_EQ(chain.driverNode->sent.size(), sent);
    EXPECT_EQ(remote.funcControlObjInfo(1, &request, nullptr), Result::success);
    EXPECT_EQ(chain.driverNode->sent.back().lun, remoteLun);
    // A remote controller takes no passthrough of its own.
    REVEVAD_PASSTHRU_REQUEST passthrough{};
    passthrough.scsiRequest = request;
    EXPECT_EQ(remote.funcControlObjInfo(1, &passthrough, nullptr), Result::notSupported);
}

TEST(SasController, ARemoteControllersInformationAndIdentifier)
{
    struct Case {
        Lun lun;
        std::uint8_t port;
        std::string identifier;
    };
    const Case cases[] = {
        {{0x05, 0, 0, 0x42, 0, 0, 0, 0}, 1, "rctrl 42000005 42000006"},
        {{0x01, 0, 0, 0x40, 0, 0, 0, 0}, 255, "rctrl 40000001 40000002"},
    };
    for (const Case& c : cases) {
        SasMachine machine;
        machine.identify[187] = 0x10;
        machine.remotes = {c.lun};
        SasChain chain(machine, noProperty);
        Children remotes;
        chain.device.funcDiscover(ObjectType::remoteDevice, remotes.list);
        ASSERT_EQ(remotes.list.size(), 1u);
        EXPECT_EQ(remotes[0].identifier(), c.identifier);
        REVEVAD_REMOTE_DEVICE_INFO record;
        std::memset(&record, 0x66, sizeof record);
        EXPECT_EQ(info(remotes[0], record), Result::success);
        EXPECT_EQ(+record.deviceType, 12);
        EXPECT_EQ(+record.busType, 3);
        EXPECT_EQ(+record.port, c.port);
        EXPECT_EQ(+record.reserved33, 0);
        EXPECT_EQ(std::string(record.serialNumber), "SAS-SERIAL-" + std::to_string(c.lun[0]));
        EXPECT_EQ(std::string(record.productId, 16), "Bramolen SAS    ");
        EXPECT_EQ(Lun(std::to_array(record.lunAddress)), c.lun);
        REVEVAD_SCSI_ADDRESSING_INFO address{};
        EXPECT_EQ(info(remotes[0], address), Result::notSupported);
        EXPECT_EQ(info(chain.device, address), Result::notSupported);
    }
}

TEST(SasController, HostDeviceInformationNamesTheSasController)
{
    SasMachine machine;
    machine.identify[189] = 4;
    SasChain chain(machine, noProperty);
    REVEVAD_HOST_DEVICE_INFO host{};
    EXPECT_EQ(info(chain.device, host), Result::success);
    EXPECT_EQ(+host.slotNumber, 4);
    EXPECT_EQ(std::string(host.serialNumber), "SAS-SERIAL-0");
    EXPECT_EQ(chain.driverNode->hostInfoAskedFor, chain.head);
    REVEVAD_REMOTE_DEVICE_INFO remote{};
    EXPECT_EQ(info(chain.device, remote), Result::notSupported);
}
