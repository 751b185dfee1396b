/*
 * Loads the simulated Fibre Channel adapter libraries through the host's dlopen and dlsym and
 * calls their entry points as a driver would. The fixture holds a machine and its Emulex library,
 * loads it, opens the first adapter and keeps the handle; send() then builds a command block for a
 * remote port chosen by its world wide name. The tests read results at two levels, the library's
 * own status and the SCSI status with its sense bytes. Order matters throughout: load the library,
 * open an adapter, then send, and open again after the library has been freed.
 */
#include <cstddef>
#include <cstring>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "platform/kernel/FibreChannelLibrary.h"
#include "simulator/machine/SimulationClock.h"
#include "support/AdapterMachine.h"

namespace {

namespace Fibre = Kernel::Fibre;

// Builds the full path, since the host does not find these libraries by their bare file names.
std::string installed(const char* file) { return std::string(Fibre::LIBRARY_DIRECTORY) + "/" + file; }

// Stores the most significant byte first: 0x2100000011110001 becomes 21 00 00 00 11 11 00 01.
Fibre::WorldWideName wwn(std::uint64_t value)
{
    Fibre::WorldWideName name{};
    for (int i = 0; i < 8; ++i)
        name.bytes[i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    return name;
}

// The inverse of wwn(): each step moves the earlier bytes up by eight bits and puts the next one
// at the bottom, so names can be compared as numbers.
std::uint64_t valueOf(const Fibre::WorldWideName& name)
{
    std::uint64_t value = 0;
    for (const std::uint8_t byte : name.bytes)
        value = value << 8 | byte;
    return value;
}

// The Emulex stand-in, loaded and bound as a caller binds it.
class Library {
public:
    // A failed load leaves a null handle and raises nothing, so a test has to check handle()
    // before it looks up entry points.
    explicit Library(const char* file) : m_handle(Platform::host().dlopen(installed(file).c_str(), RTLD_NOW)) {}
    ~Library()
    {
        if (m_handle != nullptr)
            Platform::host().dlclose(m_handle);
    }
    // The destructor closes the handle, so a copy would close the same handle a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void* handle() const { return m_handle; }
    // The caller names the function pointer type, and nothing checks it against the symbol, so the
    // type and the name must be changed together. A symbol the library lacks gives null; asking
    // for void* is a way to test for presence without calling.
    template <class Entry>
    Entry entry(const char* name) const
    {
        return reinterpret_cast<Entry>(Platform::host().dlsym(m_handle, name));
    }

private:
    void* m_handle;
};

// A machine whose Emulex library is loaded, with the first adapter opened.
class FibreLibraryFixture : public ::testing::Test {
protected:
    // TEST_F needs a fixture it can build without arguments, so the derived fixtures supply the
    // machine's text to this constructor.
    explicit FibreLibraryFixture(const std::string& machineText) : machine(machineText) {}

    // The steps depend on each other: the library reports no adapters until it is loaded, and the
    // name it returns for index 0 is what opens the adapter. A handle of 0 means the opening
    // failed. A failed ASSERT here keeps the test's body from running with an unusable handle.
    void SetUp() override
    {
        ASSERT_NE(emulex.handle(), nullptr);
        ASSERT_EQ(entry<Fibre::LoadLibraryEntry>(Fibre::LOAD_LIBRARY)(), Fibre::STATUS_OK);
        char name[Fibre::NAME_SIZE] = {};
        ASSERT_EQ(entry<Fibre::GetAdapterNameEntry>(Fibre::GET_ADAPTER_NAME)(0, name), Fibre::STATUS_OK);
        adapter = entry<Fibre::OpenAdapterEntry>(Fibre::OPEN_ADAPTER)(name);
        ASSERT_NE(adapter, 0u);
    }

    template <class Entry>
    Entry entry(const char* name) const
    {
        return emulex.entry<Entry>(name);
    }

    // What came back from one command. `status` is the library's verdict on delivery, and `scsi`
    // holds the target's answer. `data` keeps the size that was asked for even when less arrived;
    // `length` tells how many bytes count.
    struct Sent {
        std::uint32_t status = 0;
        Fibre::ScsiStatus scsi{};
        std::vector<std::uint8_t> data;
        std::uint32_t length = 0;
    };

    // One command as the Fibre Channel driver builds it: a short CDB marked in the block, the
    // two LUN words (the first in the high half of `lunWords`) most significant byte first.
    Sent send(std::uint64_t target, std::vector<std::uint8_t> cdb, std::uint32_t length, std::uint64_t lunWords = 0,
              std::uint32_t senseRoom = Fibre::SENSE_SIZE, std::uint32_t blockLength = 0)
    {
        Fibre::ScsiCommand command{};
        // Spreads the 64 bits over the eight LUN bytes from the top, so firstLogicalDrive goes out
        // as 00 00 01 00 00 00 00 00.
        for (int i = 0; i < 8; ++i)
            command.lun[i] = static_cast<std::uint8_t>(lunWords >> (56 - 8 * i));
        // The direction follows from the length alone, so send() can express reads and commands
        // without data, but no writes.
        command.direction = length == 0 ? Fibre::DIRECTION_NONE : Fibre::DIRECTION_FROM_DEVICE;
        // The CDB must fit in the block's CDB area, as nothing here cuts it.
        std::memcpy(command.cdb, cdb.data(), cdb.size());
        // A CDB that fills the area leaves no place for the marker and goes out as it is. A
        // shorter one is followed by zeros, so its real length has to be stated beside the marker.
        if (cdb.size() < Fibre::CDB_AREA_SIZE) {
            command.cdb[Fibre::SHORT_CDB_MARKER_AT] = Fibre::SHORT_CDB_MARKER;
            command.cdb[Fibre::SHORT_CDB_LENGTH_AT] = static_cast<std::uint8_t>(cdb.size());
        }
        // A blockLength of 0 means the same length as the buffer. Any other value makes the block
        // disagree with the buffer, which is how the overrun case asks for 64 bytes with room for
        // 36.
        command.dataLength = blockLength != 0 ? blockLength : length;
        Sent sent;
        sent.data.assign(length, 0);
        sent.length = length;
        // This field goes in as the room for sense bytes and comes back as the number delivered:
        // 18 bytes of sense come back as 18 from a room of 128, but as 8 from a room of 8.
        sent.scsi.senseLength = senseRoom;
        sent.status = entry<Fibre::SendScsiCommandEntry>(Fibre::SEND_SCSI_COMMAND)(adapter, wwn(target), &command, sent.data.data(),
                                                                                   &sent.length, &sent.scsi);
        return sent;
    }

    // These names have to match the remote ports that fibreMachine() describes, because send()
    // finds its target by name alone.
    static constexpr std::uint64_t msa = 0x207000C0FF000001ULL;
    static constexpr std::uint64_t fabricSwitch = 0x2000000533000001ULL;
    static constexpr std::uint64_t jbod = 0x2100000011110001ULL;
    static constexpr std::uint64_t initiator = 0x2100000022220001ULL;
    // The LUN of the storage system's logical drive 0: LUN 1, the LUN address 00 01 00 ... in
    // two little-endian words.
    static constexpr std::uint64_t firstLogicalDrive = 0x0000010000000000ULL;

    // Must stay declared before `emulex`. Members are built in this order and destroyed in
    // reverse, so the machine is there when the library is opened and still there when it is
    // closed.
    TestSupport::SimulatedMachine machine;
    Library emulex{Fibre::EMULEX_LIBRARY};
    std::uint32_t adapter = 0;
};

// The machine without faults; tests that need faults use FibreLibraryFaultTest.
class FibreLibraryTest : public FibreLibraryFixture {
protected:
    FibreLibraryTest() : FibreLibraryFixture(TestSupport::fibreMachine()) {}
};

TEST(FibreLibraryBindingTest, LibrariesComeFromTheirDirectoryWithTheirEntryPoints)
{
    TestSupport::SimulatedMachine machine(TestSupport::fibreMachine());
    Platform::HostIo& host = Platform::host();
    // The bare file name fails even though this machine has the library, which opens a few lines
    // below by its full path.
    EXPECT_EQ(host.dlopen(Fibre::EMULEX_LIBRARY, RTLD_NOW), nullptr);
    EXPECT_STREQ(host.dlerror(), "libemsdm.so: cannot open shared object file: No such file or directory");
    const Library emulex(Fibre::EMULEX_LIBRARY);
    const Library qlogic(Fibre::QLOGIC_LIBRARY);
    ASSERT_NE(emulex.handle(), nullptr);
    ASSERT_NE(qlogic.handle(), nullptr);
    EXPECT_NE(emulex.handle(), qlogic.handle());
    for (const char* name : Fibre::ENTRY_POINTS)
        EXPECT_NE(emulex.entry<void*>(name), nullptr) << name;
    // The QLogic library lacks the second form of the attributes call, so a caller that wants to
    // work with both libraries has to be ready to use the first form.
    EXPECT_EQ(qlogic.entry<void*>(Fibre::GET_ADAPTER_ATTRIBUTES_2), nullptr);
    // The error text belongs to the latest failure, so it is read before the next lookup.
    EXPECT_STREQ(host.dlerror(), "undefined symbol: TRSFC_GetAdapterAttributes2");
    EXPECT_NE(qlogic.entry<void*>(Fibre::GET_ADAPTER_ATTRIBUTES), nullptr);
    EXPECT_EQ(emulex.entry<void*>("TRSFC_Other"), nullptr);
    // Each library has its own state: the QLogic one is loaded with no adapters.
    EXPECT_EQ(qlogic.entry<Fibre::LoadLibraryEntry>(Fibre::LOAD_LIBRARY)(), Fibre::STATUS_OK);
    EXPECT_EQ(qlogic.entry<Fibre::GetNumberOfAdaptersEntry>(Fibre::GET_NUMBER_OF_ADAPTERS)(), 0u);
    EXPECT_EQ(emulex.entry<Fibre::GetNumberOfAdaptersEntry>(Fibre::GET_NUMBER_OF_ADAPTERS)(), 0u); // not loaded yet
}

TEST(FibreLibraryBindingTest, MissingLibraryAndRefusedLoading)
{
    // This machine has the QLogic library alone, and its load call answers 7. The file can still
    // be opened and its symbols found: the refusal shows in the load call's status.
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(R"(, "fibreLibraries": [{"library": "qlogic", "loadStatus": 7}])"));
    Platform::HostIo& host = Platform::host();
    EXPECT_EQ(host.dlopen(installed(Fibre::EMULEX_LIBRARY).c_str(), RTLD_NOW), nullptr);
    EXPECT_STREQ(host.dlerror(), "/usr/lib64/libemsdm.so: cannot open shared object file: No such file or directory");
    const Library qlogic(Fibre::QLOGIC_LIBRARY);
    EXPECT_EQ(qlogic.entry<Fibre::LoadLibraryEntry>(Fibre::LOAD_LIBRARY)(), 7u);
    char name[Fibre::NAME_SIZE] = {};
    // After a refused load there is no adapter to name, yet freeing the library still succeeds.
    EXPECT_EQ(qlogic.entry<Fibre::GetAdapterNameEntry>(Fibre::GET_ADAPTER_NAME)(0, name), Fibre::STATUS_ERROR);
    EXPECT_EQ(qlogic.entry<Fibre::FreeLibraryEntry>(Fibre::FREE_LIBRARY)(), Fibre::STATUS_OK);
}

TEST_F(FibreLibraryTest, AdapterAndPortRecordsDescribeTheFabric)
{
    Fibre::AdapterAttributes attributes{};
    ASSERT_EQ(entry<Fibre::GetAdapterAttributesEntry>(Fibre::GET_ADAPTER_ATTRIBUTES_2)(adapter, &attributes), Fibre::STATUS_OK);
    EXPECT_STREQ(attributes.manufacturer, "Emulex Corporation");
    EXPECT_STREQ(attributes.serialNumber, "VM12345");
    EXPECT_STREQ(attributes.model, "LPe12002");
    EXPECT_STREQ(attributes.firmwareVersion, "2.01A12");
    EXPECT_STREQ(attributes.driverName, "lpfc");
    EXPECT_EQ(valueOf(attributes.nodeWwn), 0x20000000C9A1B2C3u);
    EXPECT_EQ(attributes.numberOfPorts, 2u);
    EXPECT_EQ(attributes.subsystemVendorId, 0x103C);
    EXPECT_EQ(attributes.subsystemDeviceId, 0x3281);
    EXPECT_EQ(attributes.pciBus, 14);
    // Device and function share one byte, the device in the upper five bits: device 1, function 6
    // gives 1 * 8 + 6 = 14, or 0x0E. The bus number happens to be 14 as well.
    EXPECT_EQ(attributes.pciDeviceFunction, 0x0E);
    // No adapter was opened under this handle, so the call fails instead of describing the nearest
    // adapter.
    EXPECT_EQ(entry<Fibre::GetAdapterAttributesEntry>(Fibre::GET_ADAPTER_ATTRIBUTES)(adapter + 1, &attributes), Fibre::STATUS_ERROR);
    Fibre::PortAttributes port{};
    ASSERT_EQ(entry<Fibre::GetAdapterPortAttributesEntry>(Fibre::GET_ADAPTER_PORT_ATTRIBUTES)(adapter, 0, &port), Fibre::STATUS_OK);
    EXPECT_EQ(valueOf(port.portWwn), 0x10000000C9A1B2C3u);
    EXPECT_EQ(port.portFcId, 0x010203u);
    EXPECT_EQ(port.portState, Fibre::PORT_ONLINE);
    EXPECT_EQ(port.numberOfDiscoveredPorts, 4u);
    // The second port has no link, so it is described but has discovered nothing.
    ASSERT_EQ(entry<Fibre::GetAdapterPortAttributesEntry>(Fibre::GET_ADAPTER_PORT_ATTRIBUTES)(adapter, 1, &port), Fibre::STATUS_OK);
    EXPECT_EQ(port.portState, Fibre::PORT_LINK_DOWN);
    EXPECT_EQ(port.numberOfDiscoveredPorts, 0u);
    // Port indices start at 0, so with two ports index 2 is the first one out of range.
    EXPECT_EQ(entry<Fibre::GetAdapterPortAttributesEntry>(Fibre::GET_ADAPTER_PORT_ATTRIBUTES)(adapter, 2, &port),
              Fibre::STATUS_ILLEGAL_INDEX);
    const auto discovered = entry<Fibre::GetDiscoveredPortAttributesEntry>(Fibre::GET_DISCOVERED_PORT_ATTRIBUTES);
    // Discovered ports are also counted from 0. Port 0 found four of them, so index 1 is valid and
    // index 4, tried below, is just past the end.
    ASSERT_EQ(discovered(adapter, 0, 1, &port), Fibre::STATUS_OK);
    EXPECT_EQ(valueOf(port.portWwn), fabricSwitch);
    EXPECT_EQ(valueOf(port.nodeWwn), 0x1000000533000001u);
    EXPECT_EQ(port.portFcId, 0xFFFC01u);
    EXPECT_EQ(discovered(adapter, 0, 4, &port), Fibre::STATUS_ILLEGAL_INDEX);
    // A name that no adapter has is answered with handle 0, not with a status.
    EXPECT_EQ(entry<Fibre::OpenAdapterEntry>(Fibre::OPEN_ADAPTER)("emulex-other"), 0u);
    // Counts the opening in SetUp() and the refused one just above, so failed calls are counted
    // too. The key is the library's file name, a space and the entry point.
    EXPECT_EQ(machine.host().runtime().libraryCalls.at("libemsdm.so TRSFC_OpenAdapter"), 2u);
}

// One command and its expected outcome. The fields from `target` to `blockLength` are passed to
// send(), and those from `status` on are compared with what it returns.
struct StatusCase {
    const char* what;
    std::uint64_t target;
    std::vector<std::uint8_t> cdb;
    std::uint32_t length;
    std::uint32_t senseRoom;
    std::uint32_t blockLength;
    std::uint32_t status;
    std::uint8_t scsiStatus;
    std::uint32_t transferred;
    std::uint32_t senseLength;
};

TEST_F(FibreLibraryTest, StatusesMapWhatTheRemotePortDid)
{
    // A check condition still has library status OK, since the port received the command and
    // answered it. When no port answers, the length and the sense room come back as they were
    // passed in, 36 and 128, so a caller must look at the status before it trusts either.
    const StatusCase cases[] = {
        {"storage system inquiry", msa, {0x12, 0, 0, 0, 36, 0}, 36, 128, 0, Fibre::STATUS_OK, 0, 36, 0},
        {"check condition is a delivered command", fabricSwitch, {0xC7, 0, 0, 0, 0, 0}, 0, 128, 0, Fibre::STATUS_OK, 2, 0, 18},
        {"sense cut to the room offered", fabricSwitch, {0xC7, 0, 0, 0, 0, 0}, 0, 8, 0, Fibre::STATUS_OK, 2, 0, 8},
        {"a 16-byte CDB", jbod, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32, 128, 0, Fibre::STATUS_OK, 0, 32, 0},
        {"a command asking more than its buffer", jbod, {0x12, 0, 0, 0, 36, 0}, 36, 128, 64, Fibre::STATUS_BUFFER_OVERRUN, 0, 36, 0},
        {"a port that answers nothing", initiator, {0x12, 0, 0, 0, 36, 0}, 36, 128, 0, Fibre::STATUS_TARGET_UNAVAILABLE, 0, 36, 128},
        {"a name nobody has", 0x2100000099990001ULL, {0x12, 0, 0, 0, 36, 0}, 36, 128, 0, Fibre::STATUS_TARGET_UNAVAILABLE, 0, 36, 128},
    };
    for (const StatusCase& c : cases) {
        const Sent sent = send(c.target, c.cdb, c.length, 0, c.senseRoom, c.blockLength);
        EXPECT_EQ(sent.status, c.status) << c.what;
        EXPECT_EQ(sent.scsi.scsiStatus, c.scsiStatus) << c.what;
        EXPECT_EQ(sent.length, c.transferred) << c.what;
        EXPECT_EQ(sent.scsi.senseLength, c.senseLength) << c.what;
    }
}

TEST_F(FibreLibraryTest, RemotePortsAnswerAsWhatTheyAre)
{
    const Sent controller = send(msa, {0x12, 0, 0, 0, 36, 0}, 36);
    // Byte 0 of inquiry data is the device type: 0x0C is a storage array controller, 0x0D an
    // enclosure services device and 0x00 a disk. The vendor name starts at byte 8 and the product
    // name at byte 16.
    EXPECT_EQ(controller.data[0], 0x0C);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(controller.data.data()) + 8, 6), "TARSEL");
    EXPECT_EQ(send(fabricSwitch, {0x12, 0, 0, 0, 36, 0}, 36).data[0], 0x0D);
    EXPECT_EQ(send(jbod, {0x12, 0, 0, 0, 36, 0}, 36).data[0], 0x00);
    // The storage system's own commands, and its logical drive by its LUN.
    const Sent identify = send(msa, {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0}, 512);
    EXPECT_EQ(identify.status, Fibre::STATUS_OK);
    EXPECT_EQ(identify.length, 512u);
    EXPECT_EQ(identify.data[0], 1); // one logical drive
    const Sent volume = send(msa, {0x12, 0, 0, 0, 36, 0}, 36, firstLogicalDrive);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(volume.data.data()) + 16, 14), "LOGICAL VOLUME");
    // The disk answers at LUN 0, as above, but not at this other LUN: it returns a check condition
    // whose additional sense code, byte 12, is 0x25, logical unit not supported.
    const Sent otherLun = send(jbod, {0x12, 0, 0, 0, 36, 0}, 36, 0x0001000000000000ULL);
    EXPECT_EQ(otherLun.scsi.scsiStatus, 2);
    EXPECT_EQ(otherLun.scsi.sense[12], 0x25);
}

// The storage system's logical drive answers at its LUN as a disk: its identity, its pages and
// its capacity (500 GB in 512-byte blocks).
TEST_F(FibreLibraryTest, TheStorageSystemsLogicalDriveAnswersAtItsLun)
{
    // The number of the last block, most significant byte first: 0x3A352943 is 976562499, so there
    // are 976562500 blocks, and times 512 that is 500000000000 bytes. The explicit length is
    // needed because the text starts with zero bytes, where a plain C string would end.
    const std::string lastBlock("\x00\x00\x00\x00\x3A\x35\x29\x43", 8);
    const std::string blockSize("\x00\x00\x02\x00", 4);
    // `length` is both the buffer offered and the exact count that must arrive; `expected` is
    // compared from offset `at`. The page lengths add up from their parts: the serial number page
    // is a 4-byte header and 9 characters, 13 in all, and the identifier page is a 4-byte header,
    // a 4-byte descriptor header and 16 bytes of identifier, 24 in all. The shorter capacity
    // command has room for just 32 bits of block number, hence the last four bytes of lastBlock.
    const struct {
        const char* what;
        std::vector<std::uint8_t> cdb;
        std::uint32_t length;
        std::size_t at;
        std::string expected;
    } cases[] = {
        {"a disk", {0x12, 0, 0, 0, 36, 0}, 36, 0, std::string(1, '\0')},
        {"its vendor and product", {0x12, 0, 0, 0, 36, 0}, 36, 8, "TARSEL  LOGICAL VOLUME  "},
        {"its pages", {0x12, 1, 0x00, 0, 64, 0}, 7, 0, std::string("\x00\x00\x00\x03\x00\x80\x83", 7)},
        {"its serial number", {0x12, 1, 0x80, 0, 64, 0}, 13, 4, "MSA0001-0"},
        {"its identifier", {0x12, 1, 0x83, 0, 64, 0}, 24, 4, std::string("\x01\x03\x00\x10\x60\x05\x08\xB1", 8)},
        {"its capacity", {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 0, lastBlock.substr(4) + blockSize},
        {"its capacity (16)", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32, 0, lastBlock + blockSize},
        {"ready", {0x00, 0, 0, 0, 0, 0}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sent sent = send(msa, c.cdb, c.length, firstLogicalDrive);
        EXPECT_EQ(sent.status, Fibre::STATUS_OK);
        EXPECT_EQ(sent.scsi.scsiStatus, 0);
        EXPECT_EQ(sent.length, c.length);
        // Stops the test before the comparison below could read past the end of the reply.
        ASSERT_GE(sent.data.size(), c.at + c.expected.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data.data()) + c.at, c.expected.size()), c.expected);
    }
}

// A LUN of the storage system that holds no logical unit answers each command with a check
// condition, logical unit not supported, and no data.
TEST_F(FibreLibraryTest, AStorageSystemLunWithoutALogicalUnitIsRefused)
{
    // The LUN number is the byte written as 01 in firstLogicalDrive, one more than the logical
    // drive's number: 02 asks for logical drive 1 and FF for logical drive 254. The last two rows
    // keep that 01 and set another byte, so they fail if the other bytes are ignored.
    const struct {
        const char* what;
        std::uint64_t lunWords;
    } luns[] = {
        {"a logical drive it does not have", 0x0000020000000000ULL},
        {"the LUN of logical drive 254", 0x0000FF0000000000ULL},
        {"a drive's address in the controller's own form", 0x4000000000000000ULL},
        {"a first byte that is not 0", 0x0000010100000000ULL},
        {"a second word that is not 0", 0x0000010000000001ULL},
    };
    // Inquiry, test unit ready and read capacity, so that a command with no data is refused in the
    // same way as those that ask for some.
    const std::vector<std::uint8_t> commands[] = {{0x12, 0, 0, 0, 36, 0}, {0x00, 0, 0, 0, 0, 0}, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    for (const auto& lun : luns) {
        for (const std::vector<std::uint8_t>& cdb : commands) {
            SCOPED_TRACE(std::string(lun.what) + ", operation code " + std::to_string(cdb[0]));
            // Operation code 0, test unit ready, moves no data, so it gets no buffer.
            const Sent sent = send(msa, cdb, cdb[0] == 0 ? 0 : 36, lun.lunWords);
            EXPECT_EQ(sent.status, Fibre::STATUS_OK);
            EXPECT_EQ(sent.scsi.scsiStatus, 2);
            EXPECT_EQ(sent.length, 0u);
            // Fatal on purpose, as the checks below rely on bytes 2, 12 and 13 having been
            // delivered.
            ASSERT_EQ(sent.scsi.senseLength, 18u);
            // The low four bits of byte 2 are the sense key, and 5 is illegal request. Bytes 12
            // and 13 hold the additional code and its qualifier.
            EXPECT_EQ(sent.scsi.sense[2] & 0x0F, 0x05);
            EXPECT_EQ(sent.scsi.sense[12], 0x25);
            EXPECT_EQ(sent.scsi.sense[13], 0x00);
            // send() fills the buffer with zeros beforehand, so this shows that nothing was
            // written into it.
            EXPECT_EQ(sent.data, std::vector<std::uint8_t>(sent.data.size(), 0));
        }
    }
}

// The host byte-reverses a drive command's address word for a storage system, so the drive
// number arrives in the address's least significant byte.
TEST_F(FibreLibraryTest, TheStorageSystemFindsEachDriveByTheReversedAddress)
{
    const struct {
        std::uint8_t number;
        const char* serial;
    } cases[] = {{0, "M1"}, {1, "M2"}};
    for (const auto& drive : cases) {
        SCOPED_TRACE(drive.serial);
        // The drive number is the last byte of the address in CDB bytes 2 to 5. Byte 6 is the
        // controller's command, and bytes 7 and 8 are the length, most significant first: 08 00 is
        // 2048.
        const Sent identify = send(msa, {0x26, 0, 0, 0, 0, drive.number, 0x15, 0x08, 0x00, 0}, 2048);
        ASSERT_EQ(identify.status, Fibre::STATUS_OK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(identify.data.data()) +
                                  offsetof(PHYSICAL_DRIVE_STATUS, sDriveSerialNumber),
                              2),
                  drive.serial);
    }
}

TEST_F(FibreLibraryTest, FreeingTheLibraryDropsItsAdapters)
{
    EXPECT_EQ(entry<Fibre::FreeLibraryEntry>(Fibre::FREE_LIBRARY)(), Fibre::STATUS_OK);
    Fibre::AdapterAttributes attributes{};
    EXPECT_EQ(entry<Fibre::GetAdapterAttributesEntry>(Fibre::GET_ADAPTER_ATTRIBUTES_2)(adapter, &attributes), Fibre::STATUS_ERROR);
    EXPECT_EQ(send(msa, {0x12, 0, 0, 0, 36, 0}, 36).status, Fibre::STATUS_ERROR);
    // Loading again does not bring the old handle back to life.
    ASSERT_EQ(entry<Fibre::LoadLibraryEntry>(Fibre::LOAD_LIBRARY)(), Fibre::STATUS_OK);
    EXPECT_EQ(send(msa, {0x12, 0, 0, 0, 36, 0}, 36).status, Fibre::STATUS_ERROR); // the handle must be opened again
}

// Notes the seconds of a hang instead of waiting, so the 90-second fault below costs the test no
// time.
class RecordingClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { slept += seconds; }
    unsigned slept = 0;
};

// A machine with faults on three remote ports. A fault names the switch or the disk by `device`
// and the storage system by its controller number. The disk has both a hang and a disappearance,
// so a test that wants the hang must send its command before discovery has removed the disk.
class FibreLibraryFaultTest : public FibreLibraryFixture {
protected:
    FibreLibraryFaultTest()
        : FibreLibraryFixture(TestSupport::fibreMachine(R"(, "faults": [
            {"kind": "short", "device": "switch", "scsiCommand": "0x1C", "length": 4},
            {"kind": "timeout", "device": "jbod", "scsiCommand": "0x00", "seconds": 90},
            {"kind": "status", "controller": 1, "scsiCommand": "0x12", "scsiStatus": 8},
            {"kind": "status", "controller": 1, "controllerCommand": "0x64", "commandStatus": 4},
            {"kind": "status", "controller": 1, "scsiCommand": "0xC5", "commandStatus": 4},
            {"kind": "vanish", "device": "jbod", "afterDiscoveries": 1}])"))
    {
    }
};

TEST_F(FibreLibraryFaultTest, FaultsShowInTheStatuses)
{
    const Sent cut = send(fabricSwitch, {0x1C, 1, 0x01, 0, 64, 0}, 64);
    // The port delivered 4 of the 64 bytes asked for. The library reports that as an underrun, and
    // the length gives the part that arrived.
    EXPECT_EQ(cut.status, Fibre::STATUS_BUFFER_UNDERRUN);
    EXPECT_EQ(cut.length, 4u);
    // Status 8 is busy. It comes from the target, so it shows in the SCSI status.
    EXPECT_EQ(send(msa, {0x12, 0, 0, 0, 36, 0}, 36).scsi.scsiStatus, 8);
    // A legacy command or a SCSI command the controller refuses has no command status on this
    // path: it comes back as a check condition, invalid field in CDB.
    for (const std::vector<std::uint8_t>& cdb : {std::vector<std::uint8_t>{0x26, 0, 0, 0, 0, 0, 0x64, 0x02, 0x00, 0},
                                                 std::vector<std::uint8_t>{0xC5, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0}}) {
        // Both commands reach the controller, which is why the library's status stays OK while the
        // refusal sits in the SCSI status and the sense bytes.
        const Sent refused = send(msa, cdb, 512);
        EXPECT_EQ(refused.status, Fibre::STATUS_OK);
        EXPECT_EQ(refused.scsi.scsiStatus, 2);
        EXPECT_EQ(refused.scsi.sense[2] & 0x0F, 0x05);
        EXPECT_EQ(refused.scsi.sense[12], 0x24);
    }
    // This command has the same operation code, 0x26, as the refused one and differs in byte 6, so
    // the fault is matched by the controller's command and not by the operation code.
    EXPECT_EQ(send(msa, {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0}, 512).scsi.scsiStatus, 0);
    RecordingClock clock;
    // The clock is shared by the whole process and this one is a local object, so the previous
    // clock returns before the checks run.
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    const Sent hung = send(jbod, {0x00, 0, 0, 0, 0, 0}, 0);
    Simulator::setSimulationClock(previous);
    EXPECT_EQ(hung.status, Fibre::STATUS_TIMED_OUT);
    EXPECT_EQ(clock.slept, 90u);
}

TEST_F(FibreLibraryFaultTest, RemotePortVanishesBetweenDiscoveries)
{
    const auto count = entry<Fibre::GetNumberOfAdaptersEntry>(Fibre::GET_NUMBER_OF_ADAPTERS);
    Fibre::PortAttributes port{};
    const auto portAttributes = entry<Fibre::GetAdapterPortAttributesEntry>(Fibre::GET_ADAPTER_PORT_ATTRIBUTES);
    // The two rounds of count and port query are the point of the test: the fault lets the first
    // round see the disk and hides it in the second, so neither round can be dropped or merged.
    EXPECT_EQ(count(), 1u);
    ASSERT_EQ(portAttributes(adapter, 0, &port), Fibre::STATUS_OK);
    EXPECT_EQ(port.numberOfDiscoveredPorts, 4u);
    EXPECT_EQ(count(), 1u);
    ASSERT_EQ(portAttributes(adapter, 0, &port), Fibre::STATUS_OK);
    EXPECT_EQ(port.numberOfDiscoveredPorts, 3u);
    // The three ports left take indices 0 to 2 without a gap, so an index from an earlier round
    // may name another port, or none, in a later one.
    ASSERT_EQ(entry<Fibre::GetDiscoveredPortAttributesEntry>(Fibre::GET_DISCOVERED_PORT_ATTRIBUTES)(adapter, 0, 2, &port),
              Fibre::STATUS_OK);
    EXPECT_EQ(valueOf(port.portWwn), initiator);
    // A world wide name known from earlier does not help: the disk can no longer be reached by
    // name either.
    EXPECT_EQ(send(jbod, {0x12, 0, 0, 0, 36, 0}, 36).status, Fibre::STATUS_TARGET_UNAVAILABLE);
}

} // namespace

TEST(FibreAdapterPciTest, TheAdaptersAreFibreChannelFunctionsOnThePciBus)
{
    TestSupport::SimulatedMachine machine(TestSupport::fibreMachine());
    // The same function that the library's record gives as bus 14, device and function 0x0E, here
    // written in the bus's own form, 0e:01.6.
    const std::string config = TestSupport::hostFileText("/sys/bus/pci/devices/0000:0e:01.6/config");
    ASSERT_EQ(config.size(), 256u);
    // Configuration space is little-endian: DF at offset 0 and 10 at offset 1 make 0x10DF. The
    // casts matter because plain char may be signed, and DF would then widen to a negative number
    // and spoil the upper bits.
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(config[at]) | static_cast<unsigned char>(config[at + 1]) << 8);
    };
    EXPECT_EQ(word(0x00), 0x10DFu); // Emulex
    // Offset 0x0A holds the subclass, 04, and the next byte the class, 0C.
    EXPECT_EQ(word(0x0A), 0x0C04u); // serial bus controller, Fibre Channel
    // The subsystem vendor and device numbers must agree with those in the library's adapter
    // record, 0x103C and 0x3281, so that both views describe one adapter.
    EXPECT_EQ(word(0x2C), 0x103Cu);
    EXPECT_EQ(word(0x2E), 0x3281u);
    // The older /proc view has to give the same 256 bytes as /sys.
    EXPECT_EQ(TestSupport::hostFileText("/proc/bus/pci/0e/01.6"), config);
}
