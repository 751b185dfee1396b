// The emulated storage system carries ACCESS CONTROL OUT out and keeps it in the machine file:
// MANAGE ACL replaces the entries of the ports it names and turns selective presentation on,
// DISABLE ACCESS CONTROLS turns it off (the connection names stay), MAINTAIN HOST ATTRIBUTES
// sets host modes; a command it refuses leaves the file byte for byte.
#include "simulator/devices/controllers/AccessControlWrites.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"
#include "support/ByteFields.h"

namespace {

using TestSupport::putBig;

using Bytes = std::vector<std::uint8_t>;

// Service actions, which send() places in byte 1 of the command block.
constexpr std::uint8_t MANAGE = 0x00;
constexpr std::uint8_t DISABLE = 0x01;
constexpr std::uint8_t MAINTAIN = 0x19;

// One storage system whose two logical drives, numbers 0 and 1, share a pair of disks. The
// presentation text is pasted in right after serverNames, so it is either empty or starts with a
// comma. The server-name table knows port 0x1000000000000002 as "db", which lets tests follow that
// name.
std::string storageSystem(const std::string& presentation)
{
    return R"({"controllers": [{
    "model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "BOX1", "firmware": "GL21",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "K1", "model": "TARSEL EG0900"},
               {"port": "1E", "box": 1, "bay": 2, "size": "900 GB", "type": "sas", "serialNumber": "K2", "model": "TARSEL EG0900"}],
    "arrays": [{"drives": ["1E:1:1", "1E:1:2"], "logicalDrives": [{"raid": "1", "size": "100 GB"}, {"raid": "1", "size": "100 GB"}]}],
    "serverNames": [{"portWwn": "0x1000000000000002", "connectionName": "db"}])" +
           presentation + "}]}";
}

// A parameter list: the 28-byte header with the code at bytes 4-11, then the body.
Bytes list(const std::string& code, const Bytes& body)
{
    // The bytes start as zero, so a code shorter than eight characters leaves the rest of its
    // field zero; a longer one would run into the bytes behind the field.
    Bytes bytes(28);
    std::copy(code.begin(), code.end(), bytes.begin() + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// An access-control page naming a Fibre Channel port (or, with `protocol` 6, a SAS one).
Bytes page(std::uint64_t port, bool all, const std::vector<unsigned>& drives, std::uint8_t protocol = 0)
{
    // 32 bytes come before the drive entries of 20 bytes each, so a page with two drives takes 72
    // bytes and one with none takes 32.
    Bytes bytes(32 + 20 * drives.size());
    bytes[0] = all ? 1 : 0;
    // The length leaves out the first four bytes: 68 for the 72-byte page with two drives.
    putBig(bytes, 2, 28 + 20 * drives.size(), 2);
    bytes[5] = 1;
    // The identifier of the port takes these 24 bytes, 8 to 31, with the protocol in its first
    // byte and the port name at byte 16.
    putBig(bytes, 6, 24, 2);
    bytes[8] = protocol;
    putBig(bytes, 16, port, 8);
    // A drive number goes into bytes 4 and 5 of its entry in the flat form of a SCSI logical unit
    // number, marked by 0x4000: drive 1 is sent as 0x4001.
    for (std::size_t i = 0; i < drives.size(); ++i)
        putBig(bytes, 32 + 20 * i + 4, 0x4000 | drives[i], 2);
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A 40-byte record of MAINTAIN HOST ATTRIBUTES: the host mode as a number in byte 0 and the port
// name in bytes 8 to 15.
Bytes hostRecord(std::uint64_t port, std::uint8_t mode)
{
    Bytes bytes(40);
    bytes[0] = mode;
    putBig(bytes, 8, port, 8);
    return bytes;
}

// Keeps one machine file and the store that works on it. A test calls write() to set the starting
// state, send() to give a command to controller 0, then presentation() for the state in memory and
// text() for the state on disk.
class AccessControlWritesTest : public ::testing::Test {
protected:
    void write(const std::string& machine)
    {
        std::ofstream(file) << machine;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    Simulator::CommandOutcome send(std::uint8_t action, Bytes data)
    {
        // The length of the list goes into bytes 10 to 13, highest byte first, and is the real
        // size of data: 132 bytes are sent as 0, 0, 0, 0x84. A wrong length inside the list
        // therefore has to be built into data itself.
        std::uint8_t cdb[16] = {0x87, action};
        cdb[10] = static_cast<std::uint8_t>(data.size() >> 24);
        cdb[11] = static_cast<std::uint8_t>(data.size() >> 16);
        cdb[12] = static_cast<std::uint8_t>(data.size() >> 8);
        cdb[13] = static_cast<std::uint8_t>(data.size());
        const Simulator::ScsiCommand command{cdb, 16, data.data(), static_cast<std::uint32_t>(data.size()), true};
        return Simulator::answerAccessControlOut(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }

    std::string text() const
    {
        // Reads the file again instead of asking the store, so it shows what was really saved.
        std::ostringstream out;
        out << std::ifstream(file).rdbuf();
        return out.str();
    }

    const Simulator::PresentationDescription& presentation() { return store.machine().controllers.at(0).presentation; }

    // The order of these three members matters: the folder gives the file its path, and the store
    // is built from that path.
    TestSupport::TempDirectory folder{"access-control-writes"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(AccessControlWritesTest, ManagingTheListReplacesTheNamedEntriesAndTurnsPresentationOn)
{
    write(storageSystem(R"(, "selectivePresentation": {"accessCode": "CODE1", "initiators": [
        {"portWwn": "0x1000000000000001", "connectionName": "web", "hostMode": "Linux", "logicalDrives": [0]},
        {"portWwn": "0x1000000000000003", "allLogicalDrives": true}]})"));
    // Port 1 is in the list already, port 2 is new, and port 3 is listed but not named by the
    // command. So ports 1 and 3 keep their places and port 2 is added at the end.
    const Simulator::CommandOutcome outcome =
        send(MANAGE, list("CODE1", joined({page(0x1000000000000001, false, {0, 1}), page(0x1000000000000002, true, {})})));
    // The whole list is taken: 28 bytes of header, 72 for the page with two drives and 32 for the
    // page with none.
    EXPECT_EQ(outcome.transferred, 28u + 72 + 32);
    const auto& initiators = presentation().initiators;
    ASSERT_EQ(initiators.size(), 3u);
    EXPECT_EQ(initiators[0].logicalDrives, (std::vector<unsigned>{0, 1}));
    // A page carries no host mode, so replacing the drives must keep the one already set.
    EXPECT_EQ(initiators[0].hostMode, "Linux");
    EXPECT_TRUE(initiators[1].allLogicalDrives) << "an entry not named stays";
    EXPECT_EQ(initiators[2].portWwn, 0x1000000000000002u);
    EXPECT_TRUE(initiators[2].allLogicalDrives);
    EXPECT_EQ(initiators[2].connectionName, "db") << "the port takes the name the server-name table kept";
    // "db" has moved to the new entry and is no longer kept apart.
    EXPECT_TRUE(presentation().namedInitiators.empty());
}

TEST_F(AccessControlWritesTest, AManagedListTurnsPresentationOnAndDisablingTurnsItOffKeepingTheNames)
{
    write(storageSystem(""));
    // A page without drives still makes an entry: the port is listed but is given no logical
    // drive.
    send(MANAGE, list("", page(0x1000000000000001, false, {})));
    ASSERT_TRUE(presentation().selective);
    ASSERT_EQ(presentation().initiators.size(), 1u);
    EXPECT_TRUE(presentation().initiators[0].logicalDrives.empty());
    write(storageSystem(R"(, "selectivePresentation": {"initiators": [
        {"portWwn": "0x1000000000000001", "connectionName": "web", "logicalDrives": [1]}]})"));
    // The list for DISABLE has no pages and is 12 bytes long, with the access code at bytes 4 to
    // 11 as in the longer header.
    Bytes disable(12);
    EXPECT_EQ(send(DISABLE, disable).transferred, 12u);
    EXPECT_FALSE(presentation().selective);
    EXPECT_TRUE(presentation().initiators.empty());
    // "web" comes from the entry that was dropped and stands ahead of "db" from the server-name
    // table.
    ASSERT_EQ(presentation().namedInitiators.size(), 2u);
    EXPECT_EQ(presentation().namedInitiators[0].connectionName, "web");
    EXPECT_EQ(presentation().namedInitiators[1].connectionName, "db");
    EXPECT_EQ(text().find("selectivePresentation"), std::string::npos);
}

TEST_F(AccessControlWritesTest, HostAttributesSetTheListedPortsHostModes)
{
    write(storageSystem(R"(, "selectivePresentation": {"initiators": [{"portWwn": "0x1000000000000001", "hostMode": "Linux", "logicalDrives": []}]})"));
    // Mode number 7 becomes "VMware" for the listed port. The port ending in 9 is not in the list:
    // its record neither adds an entry nor makes the command fail.
    send(MAINTAIN, list("", joined({hostRecord(0x1000000000000001, 7), hostRecord(0x1000000000000009, 1)})));
    EXPECT_EQ(presentation().initiators.at(0).hostMode, "VMware");
    EXPECT_EQ(presentation().initiators.size(), 1u);
}

TEST_F(AccessControlWritesTest, RefusedCommandsLeaveTheFileAsItWas)
{
    struct Refusal {
        const char* what;
        std::string machine;
        std::uint8_t action;
        Bytes data;
    };
    // Two starting states: one with presentation on and guarded by an access code, the other with
    // presentation off and no code.
    const std::string on = storageSystem(R"(, "selectivePresentation": {"accessCode": "CODE1", "initiators": [
        {"portWwn": "0x1000000000000001", "hostMode": "Linux", "logicalDrives": [0]}]})");
    const std::string off = storageSystem("");
    Bytes wrongCodeDisable(12);
    std::copy_n("OTHER", 5, wrongCodeDisable.begin() + 4);
    // The cases cover the code, the drive numbers (5, where there are only 0 and 1), the kind of
    // port, the lengths, the host mode and the service action. Where the machine has a code and
    // the code is not the point, the list carries the right one, so the refusal comes from the
    // value named in the text.
    const Refusal refusals[] = {
        {"the manage list without the access code", on, MANAGE, list("", page(0x1000000000000001, true, {}))},
        {"the disable list with another code", on, DISABLE, wrongCodeDisable},
        {"a logical unit the storage system has not", off, MANAGE, list("", page(0x1000000000000001, false, {5}))},
        {"a SAS port identifier", off, MANAGE, list("", page(0x1000000000000001, true, {}, 6))},
        {"a page longer than the list", off, MANAGE, [] {
             // The page has 52 bytes and states that 48 follow its first four. With four bytes cut
             // off only 44 follow, so the stated length runs past the end of the list.
             Bytes data = list("", page(0x1000000000000001, false, {0}));
             data.resize(data.size() - 4);
             return data;
         }()},
        {"a host mode number the storage system does not keep", on, MAINTAIN, list("CODE1", hostRecord(0x1000000000000001, 9))},
        {"host attributes while presentation is off", off, MAINTAIN, list("", hostRecord(0x1000000000000001, 1))},
        {"another service action", off, 0x05, list("", {})},
        {"a manage list shorter than its header", off, MANAGE, Bytes(20)},
    };
    for (const Refusal& refusal : refusals) {
        // Loaded anew for each case, so no case starts from what an earlier one left behind.
        write(refusal.machine);
        // Compared as text, so even a rewrite with the same meaning but other spacing counts as a
        // change.
        const std::string before = text();
        const Simulator::CommandOutcome outcome = send(refusal.action, refusal.data);
        EXPECT_EQ(outcome.transferred, 0u) << refusal.what;
        EXPECT_EQ(text(), before) << refusal.what;
    }
}

} // namespace
