/*
 * Checks how drives behind a controller of the NonVantis kind are found, identified and described.
 * A fake library lists the drives with their type, and a router answers the SCSI and ATA commands
 * sent to each handle with replies built from AtaIdentity or ScsiIdentity. The discovery turns
 * these replies into a unique id, attributes and marks for reads that failed. Tests change one
 * property of an identity at a time and then look at the published devices, the marks and the
 * commands sent. The last test checks the block arithmetic without any device.
 */
#include "OperationTestFixture.h"

#include <optional>

#include "operations/discovery/DiscoverNonVantisPhysicalDrive.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/HandleText.h"
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"

#include <limits>

namespace {

using namespace OperationTest;
using FakeReveVad::Node;
using TestSupport::ScsiCall;
namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr std::uint8_t SAS = 1;
constexpr std::uint8_t SATA = 2;
constexpr std::uint8_t MODE_SENSE_10_OPCODE = 0x5A;
constexpr std::uint8_t READ_CAPACITY_10_OPCODE = 0x25;
constexpr std::uint8_t READ_CAPACITY_16_OPCODE = 0x9E;
// An ATA command block starts with a zero byte; its command code is byte 14.
constexpr std::uint8_t ATA_BLOCK_FIRST_BYTE = 0;

// What an ATA drive's identify data hold, in reading order.
struct AtaIdentity {
    // In the order in which the name is printed. Left at zero, the drive has no world wide name
    // and is known by its serial number, or failing that by its handle.
    std::array<std::uint8_t, 8> wwn{};
    const char* serial = "";
    const char* firmware = "";
    const char* model = "";
    std::uint64_t sectors = 0;
    // The value 1 means a drive without rotating parts and gives the SSD interface. Others, such
    // as 7200 or 0xFFFF, give plain SATA.
    std::uint16_t rotation = 0;
};

// A text field of the identify data: padded with blanks and stored with the two bytes of
// every word swapped, as the drive sends it.
void ataText(ReplyBuilder& reply, std::size_t offset, std::size_t width, const char* text)
{
    std::string field(text);
    field.resize(width, ' ');
    for (std::size_t i = 0; i < width; ++i) {
        // i ^ 1 exchanges the offsets in each pair, so AB12 is stored as BA21. The width must be
        // even, or the last character would land one byte past the field.
        reply.byte(offset + (i ^ 1U), static_cast<std::uint8_t>(field[i]));
    }
}

RouterReply identifyData(const AtaIdentity& identity)
{
    ReplyBuilder reply(512);
    ataText(reply, 20, 20, identity.serial);
    ataText(reply, 46, 8, identity.firmware);
    ataText(reply, 54, 40, identity.model);
    reply.qword(200, identity.sectors).word(434, identity.rotation);
    for (std::size_t i = 0; i < identity.wwn.size(); ++i) {
        reply.byte(216 + (i ^ 1U), identity.wwn[i]);
    }
    // The signature 0xA5 announces that the last byte is a checksum. It must be written before the
    // sum is taken, as it is part of it.
    reply.byte(510, 0xA5);
    const RouterReply unsealed = reply.reply();
    unsigned sum = 0;
    for (std::size_t i = 0; i < 511; ++i) {
        sum += unsealed.data.at(i);
    }
    // All 512 bytes then add up to zero modulo 256. With a sum of 0x1234 the byte is 0x100 - 0x34
    // = 0xCC; with a remainder of zero the cast turns 0x100 into 0.
    return reply.byte(511, static_cast<std::uint8_t>(0x100 - sum % 0x100)).reply();
}

// One designator of the device identification page.
struct Designator {
    std::uint8_t codeSet;
    std::uint8_t association;
    std::vector<std::uint8_t> bytes;
};

const Designator LOGICAL_UNIT_NAA{1, 0, {0x60, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2}};
const Designator TARGET_PORT_NAA{1, 1, {0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78}};
const Designator VENDOR_TEXT{2, 0, {'V', 'E', 'N', 'D', 'O', 'R', ' ', 'T', 'E', 'X', 'T', ' ', 'I', 'D', '0', '1'}};

// What a SAS drive answers.
struct ScsiIdentity {
    // The defaults describe a whole SAS drive that is published without any mark, so a test sets
    // only the property it is about.
    std::uint8_t deviceType = 0;
    std::vector<std::uint8_t> pages{0x80, 0x83, 0xB1};
    // The page-list length the drive states, big-endian at byte 2; none: the list's own length.
    std::optional<std::uint16_t> statedPages;
    std::vector<Designator> designators{LOGICAL_UNIT_NAA, TARGET_PORT_NAA};
    // The three trailing blanks are part of the page: with its four header bytes it is 14 bytes
    // long, which the cut-reply cases rely on. The published serial number is trimmed.
    const char* serial = "SER0001   ";
    // When false, the page is still listed as supported but the request for it fails. That differs
    // from leaving 0xB1 out of pages.
    bool answersPageB1 = true;
    // 0x3A98 is 15000 revolutions per minute, so by default the drive is not an SSD.
    std::uint16_t rotationB1 = 0x3A98;
    std::uint16_t rotationModePage = 0;
    // This is the number of the last block and not a count, so 999 stands for 1000 blocks.
    // 0xFFFFFFFF says that the capacity does not fit and that READ CAPACITY (16) has to be asked.
    std::uint32_t lastBlock10 = 999;
    std::uint32_t blockLength10 = 512;
    bool answersCapacity16 = true;
    std::uint64_t lastBlock16 = 0;
    std::uint32_t blockLength16 = 512;
};

RouterReply standardInquiry(const ScsiIdentity& identity)
{
    return ReplyBuilder(96).byte(0, identity.deviceType).text(16, "SAS MODEL 900G  ").text(32, "B3C4").reply();
}

RouterReply supportedPages(const ScsiIdentity& identity)
{
    ReplyBuilder reply(96);
    // The stated length can differ from the codes really written, so a test can place a code past
    // the end of the list or state more than the reply holds.
    const std::uint16_t stated = identity.statedPages.value_or(static_cast<std::uint16_t>(identity.pages.size()));
    reply.byte(2, static_cast<std::uint8_t>(stated >> 8)).byte(3, static_cast<std::uint8_t>(stated));
    for (std::size_t i = 0; i < identity.pages.size(); ++i) {
        reply.byte(4 + i, identity.pages[i]);
    }
    return reply.reply();
}

// Each designator is a four-byte header followed by its bytes. With the default pair, the first
// takes 20 bytes from offset 4 and the second 12 bytes from offset 24, so the page ends at 36 and
// states a length of 32.
RouterReply identificationPage(const ScsiIdentity& identity)
{
    ReplyBuilder reply(157);
    reply.byte(1, 0x83);
    std::size_t position = 4;
    for (const Designator& designator : identity.designators) {
        reply.byte(position, designator.codeSet)
            .byte(position + 1, static_cast<std::uint8_t>(designator.association << 4 | 3))
            .byte(position + 3, static_cast<std::uint8_t>(designator.bytes.size()));
        for (std::size_t i = 0; i < designator.bytes.size(); ++i) {
            reply.byte(position + 4 + i, designator.bytes[i]);
        }
        position += 4 + designator.bytes.size();
    }
    // Written last because the length is known only after the loop; it leaves out the four header
    // bytes.
    reply.byte(3, static_cast<std::uint8_t>(position - 4));
    return reply.reply();
}

std::optional<RouterReply> inquiry(const ScsiIdentity& identity, const ScsiCall& call)
{
    // Bit 0 of byte 1 asks for a vital product data page, whose code is in byte 2. Without it the
    // standard data are wanted and byte 2 plays no part.
    if ((call.cdb.at(1) & 1) == 0) {
        return standardInquiry(identity);
    }
    switch (call.cdb.at(2)) {
    case 0x00:
        return supportedPages(identity);
    case 0x83:
        return identificationPage(identity);
    case 0x80:
        return ReplyBuilder(255).byte(1, 0x80).byte(3, static_cast<std::uint8_t>(std::strlen(identity.serial))).text(4, identity.serial).reply();
    case 0xB1:
        if (!identity.answersPageB1) {
            // An empty optional makes the command fail, which the discovery reports as
            // COMMAND_FAILED.
            return std::nullopt;
        }
        return ReplyBuilder(64)
            .byte(1, 0xB1)
            .byte(4, static_cast<std::uint8_t>(identity.rotationB1 >> 8))
            .byte(5, identity.rotationB1 & 0xFF)
            .reply();
    default:
        return std::nullopt;
    }
}

// The page follows an eight-byte mode header without block descriptors. The rotation rate is at
// byte 20 of the page, hence offsets 28 and 29 of the reply, high byte first.
RouterReply modePage4(const ScsiIdentity& identity)
{
    return ReplyBuilder(32)
        .byte(8, 0x04)
        .byte(28, static_cast<std::uint8_t>(identity.rotationModePage >> 8))
        .byte(29, identity.rotationModePage & 0xFF)
        .reply();
}

RouterReply capacity10(const ScsiIdentity& identity)
{
    return ReplyBuilder(8).bigDword(0, identity.lastBlock10).bigDword(4, identity.blockLength10).reply();
}

std::optional<RouterReply> capacity16(const ScsiIdentity& identity)
{
    if (!identity.answersCapacity16) {
        return std::nullopt;
    }
    return ReplyBuilder(32)
        .bigDword(0, static_cast<std::uint32_t>(identity.lastBlock16 >> 32))
        .bigDword(4, static_cast<std::uint32_t>(identity.lastBlock16))
        .bigDword(8, identity.blockLength16)
        .reply();
}

class NonVantisDriveDiscovery : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        Node& adapters = model->addClass(5);
        adapterNode = &model->addChild(adapters, 0x800C);
        // The handle comes from an enumeration of the fake library, so the schema controller
        // refers to the same object as adapterNode, and drives added to that node are listed below
        // the controller.
        const IMHandle handle = TransportTest::enumerate(TransportTest::openClass(5), 0x800C, 1).at(0);
        controller = new Schema::NonVantisController(handle, "NONVTC:0A0000");
        root->PublishDevice(Common::shared_ptr<Core::Device>(controller));
    }

    // The drive is only listed with its type; it answers nothing until a handler is registered for
    // its handle. Type 0 is neither SAS nor SATA and stands for a drive whose type the driver
    // could not tell.
    Node& addDrive(std::uint8_t driveType)
    {
        Node& drive = model->addChild(*adapterNode, 0x800D);
        ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO record{};
        record.driveType = driveType;
        model->setInfo(drive, 15, record);
        return drive;
    }

    Node& addAtaDrive(const AtaIdentity& identity)
    {
        Node& drive = addDrive(SATA);
        const RouterReply reply = identifyData(identity);
        // The reply is captured by value because the handler runs long after this function has
        // returned. Only the command code 0xEC, IDENTIFY DEVICE, is answered; other ATA commands
        // fail.
        router.onScsi(TransportTest::handleOf(drive), ATA_BLOCK_FIRST_BYTE, [reply](const ScsiCall& call) {
            return call.cdb.at(14) == 0xEC ? std::optional<RouterReply>(reply) : std::nullopt;
        });
        return drive;
    }

    Node& addScsiDrive(const ScsiIdentity& identity)
    {
        Node& drive = addDrive(SAS);
        const IMHandle handle = TransportTest::handleOf(drive);
        // identity is copied into the handlers for the same reason, so changing the caller's
        // object after this call has no effect on the drive.
        router.onScsi(handle, INQUIRY_OPCODE, [identity](const ScsiCall& call) { return inquiry(identity, call); });
        router.onScsi(handle, MODE_SENSE_10_OPCODE, modePage4(identity));
        router.onScsi(handle, READ_CAPACITY_10_OPCODE, capacity10(identity));
        router.onScsi(handle, READ_CAPACITY_16_OPCODE, [identity](const ScsiCall&) { return capacity16(identity); });
        return drive;
    }

    // Can be called again in one test; a second pass merges into the devices already published.
    // The discovery must report success even when it finds no drive.
    std::vector<Common::shared_ptr<Core::Device>> discover()
    {
        EXPECT_TRUE(perform<Operations::DiscoverNonVantisPhysicalDrive>(*controller).IsSuccess());
        return childrenOf(*controller);
    }

    // The single drive discovered, or a failure.
    Common::shared_ptr<Core::Device> onlyDrive()
    {
        const auto drives = discover();
        EXPECT_EQ(drives.size(), 1U);
        // EXPECT_EQ does not end the test, so an empty pointer is returned when nothing was found.
        // Callers need their ASSERT_TRUE before they use the drive.
        return drives.empty() ? Common::shared_ptr<Core::Device>() : drives.front();
    }

    static std::string uniqueId(const Core::Device& device)
    {
        return text(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    }

    Node* adapterNode = nullptr;
    Schema::NonVantisController* controller = nullptr;
};

struct AtaCase {
    const char* name;
    AtaIdentity identity;
    const char* key;      // the unique id after "NONVTPD:"; null for the handle-based id
    const char* wwid;     // null when not published
    const char* firmware; // null when not published
    const char* interface;
};

void PrintTo(const AtaCase& c, std::ostream* out) { *out << c.name; }

// The cases walk down the order of keys: the world wide name wins over a serial number that is
// also present, then comes the serial number without its blanks, then the handle. The firmware
// 0123ABCD is published as its last four characters, while the shorter AB12 is kept whole and a
// blank one is not published. A sector count of 0 is still published.
const AtaCase ATA_CASES[] = {
    {"WorldWideName", {{0x50, 0x00, 0xC5, 0x00, 0x00, 0x00, 0xAB, 0xCD}, "  S1ABC123  ", "AB12", "  SATA MODEL 1  ", 1000, 1},
     "5000C5000000ABCD", "5000C5000000ABCD", "AB12", Drive::ATTR_VALUE_INTERFACE_SATA_SSD},
    {"SerialNumber", {{}, " S1ABC123 ", "0123ABCD", "M", 0, 7200}, "S1ABC123", nullptr, "ABCD", Drive::ATTR_VALUE_INTERFACE_SATA},
    {"Neither", {{}, "", "", "M", 5, 0xFFFF}, nullptr, nullptr, nullptr, Drive::ATTR_VALUE_INTERFACE_SATA},
};

class AtaDriveDiscovery : public NonVantisDriveDiscovery, public testing::WithParamInterface<AtaCase> {};

TEST_P(AtaDriveDiscovery, IdentifyDataGiveKeyAndAttributes)
{
    const AtaCase& ataCase = GetParam();
    const IMHandle handle = TransportTest::handleOf(addAtaDrive(ataCase.identity));
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    // The handle is known only once the drive has been added, so this key is built here and not in
    // the table.
    const std::string key = ataCase.key != nullptr ? ataCase.key : std::string("HANDLE:") + Schema::handleText(handle).c_str();
    EXPECT_EQ(uniqueId(*drive), "NONVTPD:" + key);
    EXPECT_EQ(drive->HasAttribute(Drive::ATTR_NAME_WWID), ataCase.wwid != nullptr);
    if (ataCase.wwid != nullptr) {
        EXPECT_EQ(text(*drive, Drive::ATTR_NAME_WWID), ataCase.wwid);
    }
    EXPECT_EQ(drive->HasAttribute(Drive::ATTR_NAME_FIRMWARE_REVISION), ataCase.firmware != nullptr);
    if (ataCase.firmware != nullptr) {
        EXPECT_EQ(text(*drive, Drive::ATTR_NAME_FIRMWARE_REVISION), ataCase.firmware);
    }
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_INTERFACE), ataCase.interface);
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS), std::to_string(ataCase.identity.sectors));
    // A serial number made up of blanks alone counts as none.
    EXPECT_EQ(drive->HasAttribute(Drive::ATTR_NAME_SERIAL_NUMBER), std::string(ataCase.identity.serial).find_first_not_of(' ') != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, AtaDriveDiscovery, testing::ValuesIn(ATA_CASES),
                         [](const testing::TestParamInfo<AtaCase>& info) { return std::string(info.param.name); });

TEST_F(NonVantisDriveDiscovery, AtaModelIsTrimmedAtBothEnds)
{
    addAtaDrive({{}, "S1", "", "  SATA MODEL 1  ", 0, 0});
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_DRIVE_MODEL), "SATA MODEL 1");
}

TEST_F(NonVantisDriveDiscovery, TwoDrivesWithoutWorldWideNameOrSerialStayTwoDevices)
{
    addAtaDrive({});
    addAtaDrive({});
    EXPECT_EQ(discover().size(), 2U);
    EXPECT_EQ(discover().size(), 2U) << "a second pass merges each drive into itself, not both into one";
}

// A drive whose requests find no device is gone: it is left out, as is an entry whose record
// cannot be read.
TEST_F(NonVantisDriveDiscovery, EntriesThatCannotBeReadOrAreNeitherSasNorSataAreSkipped)
{
    // An entry of unknown type is still asked who it is; this one finds no device and so is left
    // out.
    router.vanished.insert(TransportTest::handleOf(addDrive(0)));
    model->addFailingIndex(*adapterNode, 0x800D, 0x80000007);
    // No record is set for this child, so reading its type fails and no command may be sent to its
    // handle.
    Node& unread = model->addChild(*adapterNode, 0x800D);
    const IMHandle silent = TransportTest::handleOf(addDrive(SATA));
    router.vanished.insert(silent);
    addAtaDrive({{}, "S2", "", "", 0, 0});
    const auto drives = discover();
    ASSERT_EQ(drives.size(), 1U) << "only the drive that answers is published";
    EXPECT_EQ(uniqueId(*drives[0]), "NONVTPD:S2");
    for (const ScsiCall& call : router.scsiCalls) {
        EXPECT_NE(call.handle, TransportTest::handleOf(unread));
    }
    // The drive was really asked: it is missing because of the result of the request, not because
    // the walk passed over it.
    EXPECT_TRUE(std::any_of(router.scsiCalls.begin(), router.scsiCalls.end(),
                            [silent](const ScsiCall& call) { return call.handle == silent; }));
}

// A drive that refuses its identity (CHECK CONDITION) is there: it is published with what could
// not be read, whether the driver could not tell its type or it is a SATA drive.
TEST_F(NonVantisDriveDiscovery, DrivesThatRefuseTheirIdentityAreSaid)
{
    RouterReply refusal;
    refusal.scsiStatus = 2;
    const IMHandle untyped = TransportTest::handleOf(addDrive(0));
    router.onScsi(untyped, 0x12, refusal);
    const IMHandle sata = TransportTest::handleOf(addDrive(SATA));
    router.onScsi(sata, ATA_BLOCK_FIRST_BYTE, refusal);
    const auto drives = discover();
    ASSERT_EQ(drives.size(), 2U);
    // Neither drive gave a name, so each is looked up by its handle-based id. If it is not found
    // the result is an empty set, which fails the comparison below.
    const auto marksOf = [&drives](IMHandle handle) {
        const std::string key = std::string("NONVTPD:HANDLE:") + Schema::handleText(handle).c_str();
        const auto drive = std::find_if(drives.begin(), drives.end(), [&key](const auto& d) { return uniqueId(*d) == key; });
        return drive == drives.end() ? Operations::UnreadReads() : Operations::unreadInformationOf(**drive);
    };
    EXPECT_EQ(marksOf(untyped), Operations::UnreadReads({{0x12, Operations::ReadFault::COMMAND_FAILED, Operations::CommandKind::SCSI}}));
    // The read is reported under 0x85, the ATA PASS-THROUGH (16) command, although the router sees
    // a command block that starts with zero.
    EXPECT_EQ(marksOf(sata), Operations::UnreadReads({{0x85, Operations::ReadFault::COMMAND_FAILED, Operations::CommandKind::SCSI}}));
    for (const auto& drive : drives) {
        EXPECT_FALSE(drive->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS));
    }
}

TEST_F(NonVantisDriveDiscovery, AnEmptyListSendsNoCommand)
{
    EXPECT_TRUE(discover().empty());
    EXPECT_TRUE(router.scsiCalls.empty());
}

TEST_F(NonVantisDriveDiscovery, AControllerTheLibraryNoLongerKnowsEndsTheWalkAtOnce)
{
    auto* stale = new Schema::NonVantisController(0xDEAD0000, "NONVTC:0B0000");
    root->PublishDevice(Common::shared_ptr<Core::Device>(stale));
    // A failing index is normally skipped and the next one tried. Counting the calls shows that an
    // invalid controller handle is told apart from that and ends the walk after at most one
    // request.
    const std::size_t before = model->count("ReveVadEnumObject");
    EXPECT_TRUE(perform<Operations::DiscoverNonVantisPhysicalDrive>(*stale).IsSuccess());
    EXPECT_TRUE(childrenOf(*stale).empty());
    EXPECT_LE(model->count("ReveVadEnumObject") - before, 1U) << "an invalid handle does not depend on the index";
}

TEST_F(NonVantisDriveDiscovery, AnUnavailableLibraryDiscoversNothing)
{
    addAtaDrive({{}, "S3", "", "", 0, 0});
    // Set after the drive has been added, so the list is not empty for want of a drive.
    model->initStatus = 0x80000003;
    EXPECT_TRUE(discover().empty());
}

TEST_F(NonVantisDriveDiscovery, SasDriveIsKnownByTheSecondDesignator)
{
    ScsiIdentity identity;
    identity.blockLength10 = 4096;
    identity.rotationB1 = 1;
    addScsiDrive(identity);
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    // The name is taken from the target port designator in second place, not from the longer
    // logical unit name in front of it.
    EXPECT_EQ(uniqueId(*drive), "NONVTPD:5000C50012345678");
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_WWID), "5000C50012345678");
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_INTERFACE), Drive::ATTR_VALUE_INTERFACE_SAS_SSD);
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_DRIVE_MODEL), "SAS MODEL 900G");
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_SERIAL_NUMBER), "SER0001");
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_FIRMWARE_REVISION), "B3C4");
    // 1000 blocks of 4096 bytes are 8000 blocks of 512 bytes.
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS), "8000");
    // Page B1 has given the rotation rate, so the mode page is not needed.
    EXPECT_EQ(router.countScsi(MODE_SENSE_10_OPCODE), 0U);
}

struct DroppedCase {
    const char* name;
    ScsiIdentity identity;
};

void PrintTo(const DroppedCase& c, std::ostream* out) { *out << c.name; }

ScsiIdentity withDesignators(std::vector<Designator> designators)
{
    ScsiIdentity identity;
    identity.designators = std::move(designators);
    return identity;
}

// Only the list of supported pages changes. The drive would still answer a request for page 0x83,
// so the result rests on the list alone.
ScsiIdentity withoutPage83()
{
    ScsiIdentity identity;
    identity.pages = {0x80, 0xB1};
    return identity;
}

ScsiIdentity enclosure()
{
    ScsiIdentity identity;
    // 0x0D is the SCSI device type of an enclosure. Everything else stays as on a drive that is
    // published, so the type alone decides.
    identity.deviceType = 0x0D;
    return identity;
}

class DroppedSasDrive : public NonVantisDriveDiscovery, public testing::WithParamInterface<DroppedCase> {};

// Being dropped differs from a failed read: the discovery succeeds and no device is published, not
// even one with a mark.
TEST_P(DroppedSasDrive, IsNotPublished)
{
    addScsiDrive(GetParam().identity);
    EXPECT_TRUE(discover().empty());
}

// The first case holds the very designator that names a drive when it comes second, which shows
// that the position counts. In the second case the place is filled, but with text instead of a
// binary name.
INSTANTIATE_TEST_SUITE_P(Cases, DroppedSasDrive,
                         testing::Values(DroppedCase{"SingleDesignator", withDesignators({TARGET_PORT_NAA})},
                                         DroppedCase{"SecondDesignatorIsText", withDesignators({LOGICAL_UNIT_NAA, VENDOR_TEXT})},
                                         DroppedCase{"NoIdentificationPage", withoutPage83()},
                                         DroppedCase{"Enclosure", enclosure()}),
                         [](const testing::TestParamInfo<DroppedCase>& info) { return std::string(info.param.name); });

struct PageListCase {
    const char* name;
    std::vector<std::uint8_t> pages;
    std::uint16_t stated;
    bool kept;
    // The number of MODE SENSE commands shows whether 0xB1 was seen in the list: one is sent when
    // it was not.
    std::size_t modeSenses;
};

void PrintTo(const PageListCase& c, std::ostream* out) { *out << c.name; }

class PageListLength : public NonVantisDriveDiscovery, public testing::WithParamInterface<PageListCase> {};

// Only the codes within the stated length of the supported-pages list count, and a stated
// length beyond the reply reads the whole reply.
TEST_P(PageListLength, OnlyTheCodesWithinTheStatedLengthCount)
{
    ScsiIdentity identity;
    identity.pages = GetParam().pages;
    identity.statedPages = GetParam().stated;
    identity.rotationModePage = 1;
    addScsiDrive(identity);
    EXPECT_EQ(discover().size(), GetParam().kept ? 1U : 0U);
    EXPECT_EQ(router.countScsi(MODE_SENSE_10_OPCODE), GetParam().modeSenses);
}

// With {0x80, 0xB1, 0x83} and a length of 2, code 0x83 is past the end and the drive is dropped.
// With {0x80, 0x83, 0xB1} and the same length, 0xB1 is lost, so the rate is read from the mode
// page. A length of 0x0100 exceeds the 92 bytes after the header, so the codes present are all
// read.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageListLength,
    testing::Values(PageListCase{"AllStated", {0x80, 0xB1, 0x83}, 3, true, 0},
                    PageListCase{"IdentificationPastTheLength", {0x80, 0xB1, 0x83}, 2, false, 0},
                    PageListCase{"BlockCharacteristicsPastTheLength", {0x80, 0x83, 0xB1}, 2, true, 1},
                    PageListCase{"LengthBeyondTheReply", {0x80, 0x83, 0xB1}, 0x0100, true, 0},
                    // A list without even its own page is no list: the drive is said, not dropped.
                    PageListCase{"NoLength", {0x80, 0x83, 0xB1}, 0, true, 0}),
    [](const testing::TestParamInfo<PageListCase>& info) { return std::string(info.param.name); });

TEST_F(NonVantisDriveDiscovery, WithoutPageB1TheRotationRateComesFromTheModePage)
{
    ScsiIdentity identity;
    identity.pages = {0x80, 0x83};
    // Page B1 would have answered 15000, so the SSD interface can only come from the mode page.
    identity.rotationModePage = 1;
    addScsiDrive(identity);
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_INTERFACE), Drive::ATTR_VALUE_INTERFACE_SAS_SSD);
}

// The interface rests on the rotation rate: a listed page B1 that fails leaves it unsaid.
TEST_F(NonVantisDriveDiscovery, AFailedPageB1IsSaidAndNoModeSense)
{
    ScsiIdentity identity;
    identity.answersPageB1 = false;
    // The mode page would have made this an SSD, so a fallback to it would show in the interface
    // as well as in the command count.
    identity.rotationModePage = 1;
    addScsiDrive(identity);
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    EXPECT_FALSE(drive->HasAttribute(Drive::ATTR_NAME_INTERFACE));
    EXPECT_EQ(Operations::unreadInformationOf(*drive),
              Operations::UnreadReads({{0x12, Operations::ReadFault::COMMAND_FAILED, Operations::CommandKind::SCSI}}));
    EXPECT_EQ(router.countScsi(MODE_SENSE_10_OPCODE), 0U);
}

TEST_F(NonVantisDriveDiscovery, LargeDrivesAreMeasuredWithReadCapacity16)
{
    ScsiIdentity identity;
    identity.lastBlock10 = 0xFFFFFFFF;
    identity.lastBlock16 = 0x100000000ULL;
    identity.blockLength16 = 4096;
    addScsiDrive(identity);
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    // The last block 0x100000000 means one block more than that, and each block of 4096 bytes
    // counts as eight of 512.
    EXPECT_EQ(text(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS), std::to_string((0x100000000ULL + 1) * 8));
}

TEST_F(NonVantisDriveDiscovery, AFailedReadCapacity16IsSaidWithoutBlocks)
{
    ScsiIdentity identity;
    identity.lastBlock10 = 0xFFFFFFFF;
    identity.answersCapacity16 = false;
    addScsiDrive(identity);
    const auto drive = onlyDrive();
    ASSERT_TRUE(drive);
    EXPECT_FALSE(drive->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS));
    EXPECT_EQ(Operations::unreadInformationOf(*drive),
              Operations::UnreadReads({{0x9E, Operations::ReadFault::COMMAND_FAILED, Operations::CommandKind::SCSI}}));
}

// A reply that brought fewer bytes than its record, or than its page states of itself, was cut
// short: the drive is published with the read said, and nothing taken from the reply. A page
// shorter than asked that brought all it states is whole.
struct CutReplyCase {
    const char* name;
    bool sata;
    // The command under which the mark is reported. For SATA it is 0x85, while the handler is
    // registered under the first byte of the ATA block.
    std::uint8_t opcode;
    int page; // the INQUIRY page that is cut; -1 for another command
    std::uint32_t brought;
    const char* attribute; // what the reply gives
    bool cut = true;
    ScsiIdentity identity = {};
};

void PrintTo(const CutReplyCase& c, std::ostream* out) { *out << c.name; }

// A drive too large for READ CAPACITY (10), measured with READ CAPACITY (16).
ScsiIdentity largeDrive()
{
    ScsiIdentity identity;
    identity.lastBlock10 = 0xFFFFFFFF;
    identity.lastBlock16 = 0x100000000ULL;
    return identity;
}

// Each field is filled in, so an attribute that is missing afterwards is missing because of the
// cut and not because it was blank.
const AtaIdentity CUT_ATA_IDENTITY{{}, "S1CUT", "AB12", "SATA MODEL 1", 1000, 1};

// The cuts are chosen so that the wanted value may already be there. The model ends at byte 93 and
// has arrived whole after 100 bytes, and a reply of 511 bytes lacks only the checksum, yet nothing
// is taken. The serial number page is 4 + 10 = 14 bytes long, so 13 is cut and 14 is whole. The
// identification page has 36 bytes, and 31 ends inside the second designator.
const CutReplyCase CUT_REPLY_CASES[] = {
    {"IdentifyCutAfter100", true, 0x85, -1, 100, Drive::ATTR_NAME_DRIVE_MODEL},
    {"IdentifyCutAfter256", true, 0x85, -1, 256, Drive::ATTR_NAME_INTERFACE},
    {"IdentifyOneByteShort", true, 0x85, -1, 511, Drive::ATTR_NAME_TOTAL_BLOCKS},
    {"ReadCapacity10CutAfter7", false, READ_CAPACITY_10_OPCODE, -1, 7, Drive::ATTR_NAME_TOTAL_BLOCKS},
    {"ReadCapacity16OneByteShort", false, READ_CAPACITY_16_OPCODE, -1, 31, Drive::ATTR_NAME_TOTAL_BLOCKS, true,
     largeDrive()},
    {"BlockCharacteristicsWithoutItsHeader", false, 0x12, 0xB1, 3, Drive::ATTR_NAME_INTERFACE},
    {"SerialNumberPageShorterThanItsLength", false, 0x12, 0x80, 13, Drive::ATTR_NAME_SERIAL_NUMBER},
    {"SerialNumberPageAsLongAsItsLength", false, 0x12, 0x80, 14, Drive::ATTR_NAME_SERIAL_NUMBER, false},
    {"IdentificationPageShorterThanItsLength", false, 0x12, 0x83, 31, Drive::ATTR_NAME_WWID},
};

class CutReply : public NonVantisDriveDiscovery, public testing::WithParamInterface<CutReplyCase> {};

TEST_P(CutReply, IsSaidAndGivesNothing)
{
    const CutReplyCase& c = GetParam();
    // The drive is first set up with whole replies. The handler registered below for the same
    // handle and command has to replace the earlier one, while the other commands keep their full
    // answers.
    Node& node = c.sata ? addAtaDrive(CUT_ATA_IDENTITY) : addScsiDrive(c.identity);
    const IMHandle handle = TransportTest::handleOf(node);
    const auto cut = [&c](std::optional<RouterReply> reply) {
        if (reply) {
            // Only the count of bytes delivered is lowered; the data stay complete, so the
            // discovery has to go by the count.
            reply->brought = c.brought;
        }
        return reply;
    };
    if (c.sata) {
        // The optional is dereferenced without a check, which holds because an identity was passed
        // in.
        router.onScsi(handle, ATA_BLOCK_FIRST_BYTE, *cut(identifyData(CUT_ATA_IDENTITY)));
    } else if (c.page >= 0) {
        router.onScsi(handle, INQUIRY_OPCODE, [&c, cut](const ScsiCall& call) {
            // The other INQUIRY pages share this opcode and must stay whole, or the mark could
            // come from the wrong read.
            const bool page = (call.cdb.at(1) & 1) != 0 && call.cdb.at(2) == c.page;
            return page ? cut(inquiry(c.identity, call)) : inquiry(c.identity, call);
        });
    } else if (c.opcode == READ_CAPACITY_10_OPCODE) {
        router.onScsi(handle, c.opcode, *cut(capacity10(c.identity)));
    } else {
        router.onScsi(handle, c.opcode, *cut(capacity16(c.identity)));
    }
    const auto drive = onlyDrive();
    // A cut identification page leaves the drive published without its name, whereas a drive that
    // does not list the page is dropped.
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->HasAttribute(c.attribute), !c.cut);
    const Operations::UnreadReads cutShort{{c.opcode, Operations::ReadFault::CUT_SHORT, Operations::CommandKind::SCSI}};
    EXPECT_EQ(Operations::unreadInformationOf(*drive), c.cut ? cutShort : Operations::UnreadReads());
}

INSTANTIATE_TEST_SUITE_P(Cases, CutReply, testing::ValuesIn(CUT_REPLY_CASES),
                         [](const testing::TestParamInfo<CutReplyCase>& info) { return std::string(info.param.name); });

TEST(NonVantisBlockCount, IsCountedIn512ByteBlocksAndSaturates)
{
    constexpr std::uint64_t MOST = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t lastBlock;
        std::uint32_t blockLength;
        std::uint64_t expected;
    };
    // 1000 blocks of 520 bytes are 1015.6 blocks of 512 and are rounded down. A block length below
    // 512 counts as 512, so 256 gives 1000 and not 500. MOST + 1 would wrap to zero, and 2^62 + 1
    // blocks times eight exceeds 64 bits; both give MOST.
    const Case cases[] = {
        {999, 512, 1000},
        {999, 4096, 8000},
        {999, 520, 1015},
        {999, 256, 1000},
        {MOST, 512, MOST},
        {MOST, 4096, MOST},
        {std::uint64_t{1} << 62, 4096, MOST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Operations::DiscoverNonVantisPhysicalDrive::blockCount(c.lastBlock, c.blockLength), c.expected)
            << c.lastBlock << " x " << c.blockLength;
    }
}

}  // namespace
