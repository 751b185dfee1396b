/*
 * Hands machine-file texts to readMachine and compares either its error message or the machine it
 * returns. The helper functions wrap a JSON fragment in the smallest machine that can hold it, so
 * a case shows little more than the part it is about. Refused texts stand in one table with their
 * messages. Accepted texts are read, written with writeMachine and read again, which checks the
 * reader and the writer against each other.
 */
#include <gtest/gtest.h>

#include "platform/ProductCatalog.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/AdapterMachine.h"

namespace {

using Simulator::readMachine;

// One refused text and its message. The message starts at the JSON path, where "$" is the
// outermost object and lists count from 0; the loop puts the file name in front.
struct BrokenEntry {
    std::string text;
    std::string message;
};

// Both arguments are pasted in as they are. A comma always stands before members, so it has to
// hold at least one: "faults": [] gives {"controllers": [], "faults": []}.
std::string root(const std::string& members, const std::string& controllers = "")
{
    return R"({"controllers": [)" + controllers + "], " + members + "}";
}

// Names no driver on purpose: the remote-port case expects it to be reached through "tvork".
// Another case cuts off the closing brace to add a driver of its own, so the text has to end in
// that brace.
const std::string controller = R"({"model": "X", "family": "legacy", "slot": 1, "serialNumber": "S", "firmware": "1.0", "drives": []})";

// Gives neither channel nor lun, which then count as 0, so the drive sits at 0:2:0. Putting the
// same text in twice makes two drives claim that address.
const std::string sasDrive = R"({"target": 2, "size": "300 GB", "model": "M", "serialNumber": "S"})";

// Wraps the drives in a single host adapter, which the messages call hba0. Several drives are
// passed as one text with commas between them.
std::string plain(const std::string& drives) { return root(R"("hostAdapters": [{"driver": "mpt2sas", "drives": [)" + drives + "]}]"); }

// One adapter with the expander exp1, whose phys are 0 to 11, and the end device disk1 unless the
// caller passes other devices. The adapter gives no phy count and so has phys 0 to 7, which is why
// a link from adapter:8 is refused. With empty links nothing is connected, which suits the cases
// about a device's own name or address.
std::string csmi(const std::string& links, const std::string& devices = R"({"name": "disk1", "size": "1 GB", "model": "M",
    "serialNumber": "S", "sasAddress": "0x5000C50000000011"})")
{
    return root(R"("csmiAdapters": [{"serialNumber": "P1", "sasAddress": "0x500605B000000000",
        "expanders": [{"name": "exp1", "sasAddress": "0x5001438000000001", "phys": 12}],
        "devices": [)" + devices + R"(], "links": [)" + links + "]}]");
}

// One emulex adapter with one port that sees one remote port. The fields text follows fcId
// directly, so it starts with a comma unless it is empty. Controllers go to the outer list, where
// "controller": 0 in a remote port looks for them.
std::string remote(const std::string& fields, const std::string& fcId = "0x010300", const std::string& controllers = "")
{
    return root(R"("fibreLibraries": [{"library": "emulex", "adapters": [{"model": "LPe", "serialNumber": "S", "nodeWwn": "0x2000000000000001",
        "ports": [{"portWwn": "0x1000000000000001", "remotePorts": [{"nodeWwn": "0x2000000000000002", "portWwn": "0x2100000000000002",
        "fcId": ")" + fcId + "\"" + fields + "}]}]}]}]",
                controllers);
}

std::string withFault(const std::string& fault)
{
    // Position 1 is just behind the opening brace, so the faults come first in the object, and the
    // trailing comma joins them to "controllers". The link is a valid one, which leaves the fault
    // as the thing to refuse, and both exp1 and disk1 exist for it to name.
    return csmi(R"({"from": "adapter:0", "to": "exp1:0"})").insert(1, R"("faults": [)" + fault + "], ");
}

// The messages are written out in full because they are what a user gets to correct the file with:
// the path to the entry, the value found and, where there is a choice, the accepted values.
TEST(AdapterMachineFileTest, BrokenAdapterEntriesAreRefusedWithOneClearMessage)
{
    // Where two entries clash, the path names the later one and the text names the earlier: the
    // second drive at 0:2:0 is reported as drives[1], with drives[0] as the holder. Block lengths
    // are tried just outside both bounds, 511 and 65537, and the two sides have different
    // messages. A link runs outward from the adapter, needs a phy number at an adapter or expander
    // and none at an end device, and a phy takes part in one link only. The fcId 0x1000000 is one
    // above 16777215, the largest 24-bit number.
    const BrokenEntry cases[] = {
        {plain(R"({"size": "1 GB", "model": "M", "serialNumber": "S"})"), "$.hostAdapters[0].drives[0].target: missing"},
        {plain(sasDrive + "," + sasDrive), "$.hostAdapters[0].drives[1]: channel:target:lun 0:2:0 of hba0 already holds drives[0]"},
        {plain(R"({"target": 1, "kind": "cdrom", "protocol": "sata", "model": "M", "serialNumber": "S"})"),
         "$.hostAdapters[0].drives[0].protocol: only a disk can be a SATA device"},
        {plain(R"({"target": 1, "model": "M", "serialNumber": "S"})"), "$.hostAdapters[0].drives[0].size: missing"},
        {plain(R"({"target": 1, "kind": "robot", "model": "M", "serialNumber": "S"})"),
         "$.hostAdapters[0].drives[0].kind: \"robot\" is not one of \"disk\", \"enclosure\", \"tape\", \"cdrom\""},
        {plain(R"({"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S", "blockLength": 256})"),
         "$.hostAdapters[0].drives[0].blockLength: expected a length from 512 to 65536"},
        {plain(R"({"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S", "blockLength": 511})"),
         "$.hostAdapters[0].drives[0].blockLength: expected a length from 512 to 65536"},
        {plain(R"({"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S", "blockLength": 65537})"),
         "$.hostAdapters[0].drives[0].blockLength: above the largest value, 65536"},
        {plain(R"({"target": 1, "protocol": "sata", "size": "1 GB", "model": "M", "serialNumber": "S", "blockLength": 520})"),
         "$.hostAdapters[0].drives[0].blockLength: only a SAS disk has a block length of its own"},
        {plain(R"({"target": 1, "kind": "tape", "model": "M", "serialNumber": "S", "blockLength": 520})"),
         "$.hostAdapters[0].drives[0].blockLength: only a SAS disk has a block length of its own"},
        {plain(R"({"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S", "integrityWord": false})"),
         "$.hostAdapters[0].drives[0].integrityWord: only a SATA disk has identify data"},
        {root(R"("csmiAdapters": [{"serialNumber": "P1"}])"), "$.csmiAdapters[0].sasAddress: missing"},
        {root(R"("csmiAdapters": [{"serialNumber": "P1", "sasAddress": "500605B000000000"}])"),
         "$.csmiAdapters[0].sasAddress: expected 16 hexadecimal digits after \"0x\""},
        {root(R"("csmiAdapters": [{"serialNumber": "P1", "sasAddress": "0x500605B000000000", "firmware": "1.27"}])"),
         "$.csmiAdapters[0].firmware: expected four numbers such as \"1.27.0.0\""},
        {root(R"("csmiAdapters": [{"serialNumber": "P1", "sasAddress": "0x500605B000000000", "phys": 33}])"),
         "$.csmiAdapters[0].phys: above the largest value, 32"},
        {root(R"("csmiAdapters": [{"serialNumber": "P1", "sasAddress": "0x500605B000000000"},
                                  {"serialNumber": "P2", "sasAddress": "0x500605B000000100", "controllerNumber": 0}])"),
         "$.csmiAdapters[1].controllerNumber: controller number 0 of /dev/mpt2ctl is already that of csmiAdapters[0]"},
        {csmi(R"({"from": "adapter:0", "to": "exp9:0"})"), "$.csmiAdapters[0].links[0].to: no expander or device named exp9"},
        {csmi(R"({"from": "adapter:8", "to": "exp1:0"})"), "$.csmiAdapters[0].links[0].from: adapter has phys 0 to 7"},
        {csmi(R"({"from": "adapter:x", "to": "exp1:0"})"), "$.csmiAdapters[0].links[0].from: expected a phy number after the ':' of \"adapter:x\""},
        {csmi(R"({"from": "adapter:0", "to": "exp1"})"), "$.csmiAdapters[0].links[0].to: exp1 has phys: name one, such as \"exp1:0\""},
        {csmi(R"({"from": "exp1:1", "to": "disk1:0"})"), "$.csmiAdapters[0].links[0].to: disk1 is an end device: name it without a phy"},
        {csmi(R"({"from": "disk1", "to": "exp1:0"})"),
         "$.csmiAdapters[0].links[0].from: a link leads from a phy of the adapter or of an expander"},
        {csmi(R"({"from": "exp1:0", "to": "adapter:0"})"), "$.csmiAdapters[0].links[0].to: a link leads from the adapter, not to it"},
        {csmi(R"({"from": "adapter:0", "to": "exp1:0", "virtual": true})"),
         "$.csmiAdapters[0].links[0].virtual: only an expander phy can be virtual"},
        {csmi(R"({"from": "adapter:0", "to": "exp1:0"}, {"from": "adapter:0", "to": "disk1"})"),
         "$.csmiAdapters[0].links[1].from: phy 0 of the adapter is already linked by links[0]"},
        {csmi(R"({"from": "adapter:0", "to": "exp1:0"}, {"from": "exp1:3", "to": "exp1:0"})"),
         "$.csmiAdapters[0].links[1].to: phy 0 of exp1 is already linked by links[0]"},
        {csmi("", R"({"name": "disk1", "size": "1 GB", "model": "M", "serialNumber": "S", "sasAddress": "0x5001438000000001"})"),
         "$.csmiAdapters[0].devices[0].sasAddress: SAS address 0x5001438000000001 is already that of exp1"},
        {csmi("", R"({"name": "exp1", "size": "1 GB", "model": "M", "serialNumber": "S", "sasAddress": "0x5000C50000000011"})"),
         "$.csmiAdapters[0].devices[0].name: the name \"exp1\" is already taken by $.csmiAdapters[0].expanders[0]"},
        {csmi("", R"({"name": "adapter", "size": "1 GB", "model": "M", "serialNumber": "S", "sasAddress": "0x5000C50000000011"})"),
         "$.csmiAdapters[0].devices[0].name: the name \"adapter\" is kept for the adapter's own phys"},
        {root(R"("fibreLibraries": [{"library": "emulex"}, {"library": "emulex"}])"),
         "$.fibreLibraries[1].library: the emulex library is already described by fibreLibraries[0]"},
        {root(R"("fibreLibraries": [{"library": "emulex", "missingEntries": ["TRSFC_Bogus"]}])"),
         "$.fibreLibraries[0].missingEntries[0]: \"TRSFC_Bogus\" is not an entry point of the library"},
        {root(R"("fibreLibraries": [{"library": "brocade"}])"),
         "$.fibreLibraries[0].library: \"brocade\" is not one of \"emulex\", \"qlogic\""},
        {remote(R"(, "controller": 5)"), "$.fibreLibraries[0].adapters[0].ports[0].remotePorts[0].controller: there is no controller 5"},
        {remote(R"(, "controller": 0)", "0x010300", controller),
         "$.fibreLibraries[0].adapters[0].ports[0].remotePorts[0].controller: controller 0 is reached through \"tvork\", not \"fibre\""},
        {remote(R"(, "controller": 0, "device": {"model": "M", "serialNumber": "S"})"),
         "$.fibreLibraries[0].adapters[0].ports[0].remotePorts[0]: a remote port holds a controller or a device, not both"},
        {remote("", "0x1000000"),
         "$.fibreLibraries[0].adapters[0].ports[0].remotePorts[0].fcId: expected a hexadecimal number such as \"0x1F\", at most 16777215"},
        {withFault(R"({"kind": "vanish", "device": "nobody"})"), "$.faults[0].device: there is no device named nobody"},
        {withFault(R"({"kind": "status", "device": "exp1", "scsiCommand": "0x12"})"),
         "$.faults[0].device: exp1 is an expander, which answers no SCSI commands: only a fault of kind \"vanish\" meets it"},
        {withFault(R"({"kind": "status", "device": "disk1", "controllerCommand": "0x11"})"),
         "$.faults[0]: a fault of kind \"status\" on a device needs a scsiCommand"},
        {withFault(R"({"kind": "vanish", "controller": 0, "device": "disk1"})"),
         "$.faults[0]: a fault names a controller or a device, not both"},
        {root(R"("faults": [])", controller.substr(0, controller.size() - 1) + R"(, "driver": "scsi"})"),
         "$.controllers[0].driver: \"scsi\" is not one of \"tvork\", \"nadr\", \"ormel\", \"sg\", \"fibre\""},
    };
    for (const BrokenEntry& c : cases) {
        // The text is passed in directly; "m.json" is the name that appears in the message.
        const Simulator::MachineReadResult result = readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        // Compares the whole message, so a second complaint or any added text would fail the case.
        EXPECT_EQ(result.message, "machine file m.json: " + c.message) << c.text;
    }
}

TEST(AdapterMachineFileTest, AdaptersReadWithTheirDefaultsAndSurviveAWriteBack)
{
    // Both adapters are added as further members of the outer object, which is why a comma stands
    // before each of them.
    const std::string text = TestSupport::smallMachine(", " + TestSupport::plainAdapter + ", " + TestSupport::csmiAdapter);
    for (const std::string& machineText : {text, TestSupport::fibreMachine()}) {
        const Simulator::MachineReadResult first = readMachine(machineText, "m.json");
        ASSERT_TRUE(first.ok) << first.message;
        // The starting text is written by hand and need not look like the writer's output, so the
        // two are not compared. What is required is that the writer's own text, once read, is
        // written again without a difference.
        const std::string written = Simulator::writeMachine(first.machine);
        const Simulator::MachineReadResult again = readMachine(written, "m.json");
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(Simulator::writeMachine(again.machine), written);
    }
    // Read once more outside the loop, because the machines read there are gone when it ends.
    const Simulator::Machine machine = readMachine(text, "m.json").machine;
    const Simulator::EndDeviceDescription& sata = machine.hostAdapters[0].drives[1].device;
    EXPECT_EQ(sata.vendor, "ATA");
    EXPECT_EQ(sata.revision, "HPG1");
    EXPECT_EQ(machine.hostAdapters[0].drives[2].device.name, "cdrom");
    const Simulator::CsmiAdapterDescription& adapter = machine.csmiAdapters[0];
    EXPECT_EQ(adapter.controlNode, "mpt2ctl");
    EXPECT_EQ(adapter.controllerNumber, 0u);
    EXPECT_EQ(adapter.firmware[1], 27u);
    EXPECT_EQ(adapter.devices[0].vendor, "TARSEL");
    // Asserted, since the lines below index links 5 and 7.
    ASSERT_EQ(adapter.links.size(), 10u);
    // The reader turns an end such as "exp1:0" into a kind, an index and a phy number, so these
    // checks compare numbers and not names.
    EXPECT_EQ(adapter.links[7].from.kind, Simulator::SasEndpoint::Kind::expander);
    EXPECT_EQ(adapter.links[7].from.index, 1u);
    EXPECT_EQ(adapter.links[7].to.phy, 9u);
    EXPECT_TRUE(adapter.links[5].virtualPhy);
    const Simulator::Machine fibre = readMachine(TestSupport::fibreMachine(), "m.json").machine;
    const Simulator::FibreAdapterDescription& hba = fibre.fibreLibraries[0].adapters[0];
    EXPECT_EQ(hba.name, "emulex-LPe12002-0");
    EXPECT_EQ(hba.driverName, "lpfc");
    EXPECT_EQ(hba.ports[0].nodeWwn, 0x20000000C9A1B2C3u);
    EXPECT_EQ(hba.ports[0].remotePorts[1].device->kind, "enclosure");
    EXPECT_EQ(hba.ports[0].remotePorts[3].name, "initiator");
    EXPECT_EQ(fibre.controllers[1].driver, "fibre");
}

// A disk's own block length, the bounds 512 and 65536 among them, and a SATA disk's identify
// data without the integrity word are read and written back; the defaults are left out of the
// file.
TEST(AdapterMachineFileTest, BlockLengthAndIntegrityWordSurviveAWriteBack)
{
    // Five disks, one for each situation: a length of its own (520), a SATA disk with
    // integrityWord false, neither value given, the default 512 written out, and the upper bound
    // 65536. The lower bound is the default too, so the fourth disk tests both.
    const std::string text = plain(R"({"target": 1, "size": "1 GB", "model": "M", "serialNumber": "S1", "blockLength": 520},
        {"target": 2, "protocol": "sata", "size": "1 GB", "model": "M", "serialNumber": "S2", "integrityWord": false},
        {"target": 3, "size": "1 GB", "model": "M", "serialNumber": "S3"},
        {"target": 4, "size": "1 GB", "model": "M", "serialNumber": "S4", "blockLength": 512},
        {"target": 5, "size": "1 GB", "model": "M", "serialNumber": "S5", "blockLength": 65536})");
    const Simulator::MachineReadResult first = readMachine(text, "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::vector<Simulator::PlainDriveDescription>& drives = first.machine.hostAdapters[0].drives;
    EXPECT_EQ(drives[0].device.blockLength, 520u);
    EXPECT_FALSE(drives[1].device.integrityWord);
    EXPECT_EQ(drives[2].device.blockLength, 512u);
    // A SAS disk may not state integrityWord in the file, yet its description holds the default,
    // true.
    EXPECT_TRUE(drives[2].device.integrityWord);
    EXPECT_EQ(drives[3].device.blockLength, 512u);
    EXPECT_EQ(drives[4].device.blockLength, 65536u);
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult again = readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    // Compares the complete adapters, so a value lost in writing shows up even if no line here
    // names it.
    EXPECT_EQ(again.machine.hostAdapters, first.machine.hostAdapters);
    // Counts how often a name occurs in the written text. The callers include the quotation marks,
    // so a longer key that contains the name is not counted.
    const auto times = [&](const std::string& name) {
        std::size_t count = 0;
        for (std::size_t at = written.find(name); at != std::string::npos; at = written.find(name, at + 1))
            ++count;
        return count;
    };
    // Only 520 and 65536 are written. The 512 of the fourth disk was stated in the input but
    // equals the default, so it is left out just like the lengths of the disks that gave none. For
    // the same reason integrityWord appears once, for the SATA disk that has it false.
    EXPECT_EQ(times("\"blockLength\""), 2u) << written;
    EXPECT_EQ(times("\"integrityWord\""), 1u) << written;
}

TEST(AdapterMachineFileTest, ACsmiAdapterIsByDefaultTheFirstHostBusAdapterModelTheProgramShows)
{
    // The helper's text gives no board id, so the value looked at below is the one the reader
    // fills in.
    const Simulator::MachineReadResult read = readMachine(csmi(R"({"from": "adapter:0", "to": "exp1:0"})"), "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    // The board id holds its two halves in the other order than the catalog's subsystem ids, so
    // they are exchanged before the comparison. In the catalog's order the upper 16 bits are the
    // PCI vendor id, which the last check takes out with the shift.
    const std::uint32_t subsystemId = ProductCatalog::exchangedHalves(read.machine.csmiAdapters[0].boardId);
    EXPECT_EQ(subsystemId, ProductCatalog::firstHostBusAdapterSubsystemId);
    EXPECT_EQ(subsystemId >> 16, ProductCatalog::makerPciVendorId);
}

} // namespace
