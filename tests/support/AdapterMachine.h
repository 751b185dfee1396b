#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <scsi/sg.h>

#include "platform/Host.h"
#include "support/SimulatedMachine.h"

// Machine-file pieces with the adapters of each kind, to splice into TestSupport::smallMachine
// (one controller with the disks sda and sdb, a removable medium sdc), and a way to send one
// SCSI command through a SCSI generic or disk node.
namespace TestSupport {

// A plain SAS adapter, host 1, with a SAS disk at 1:0:10:0 (sdd, sg0), a SATA disk at 1:0:2:0
// (sde, sg1) and a CD-ROM drive at 1:0:5:0 (sg2).
inline const std::string plainAdapter = R"("hostAdapters": [
  {"name": "hba0", "driver": "mpt2sas", "uniqueId": 7, "pci": {"bus": 5, "device": 0, "function": 1},
   "subsystemVendorId": "0x1234", "subsystemDeviceId": "0x5678",
   "drives": [
     {"target": 10, "name": "sasdisk", "size": "300 GB", "model": "EG0300FBDBR", "revision": "HPD4", "serialNumber": "SAS01",
      "sasAddress": "0x5000C50011223344"},
     {"target": 2, "name": "satadisk", "protocol": "sata", "size": "1 TB", "model": "MB1000GCWCV", "revision": "HPG1",
      "serialNumber": "SATA01"},
     {"target": 5, "name": "cdrom", "kind": "cdrom", "model": "DVD-ROM DH40N", "serialNumber": "CD01"}]}])";

// A CSMI adapter on /dev/mpt2ctl with eight phys: phys 0 and 1 a wide port to the edge
// expander exp1, phy 4 straight to disk3. Behind exp1: disk1 (phy 4), the SATA disk2 (phy 5),
// the enclosure processor sep1 on the virtual phy 11, and the fan-out expander exp2 (phy 8, and
// back from exp2's phy 9 to exp1's phy 9: a loop). Behind exp2: tape1 (phy 3) and disk1 again
// (phy 4).
inline const std::string csmiAdapter = R"("csmiAdapters": [
  {"name": "csmi0", "serialNumber": "P4123ABC", "firmware": "1.27.0.0", "bios": "7.21.0.0", "slot": 7,
   "pci": {"bus": 10, "device": 0, "function": 1}, "boardId": "0x3D211000", "sasAddress": "0x500605B000000000", "phys": 8,
   "expanders": [
     {"name": "exp1", "kind": "edge", "sasAddress": "0x5001438000000001", "phys": 12},
     {"name": "exp2", "kind": "fanout", "sasAddress": "0x5001438000000002", "phys": 12}],
   "devices": [
     {"name": "disk1", "size": "146 GB", "model": "DG146BB976", "serialNumber": "D0001", "sasAddress": "0x5000C50000000011"},
     {"name": "disk2", "protocol": "sata", "size": "500 GB", "model": "MB0500EBNCR", "serialNumber": "D0002",
      "sasAddress": "0x5000C50000000012"},
     {"name": "sep1", "kind": "enclosure", "model": "D2600 SAS AJ940A", "serialNumber": "E0001",
      "sasAddress": "0x500143800000000F", "bays": 12},
     {"name": "tape1", "kind": "tape", "model": "Ultrium 5-SCSI", "serialNumber": "T0001", "sasAddress": "0x5000C50000000021"},
     {"name": "disk3", "size": "146 GB", "model": "DG146BB976", "serialNumber": "D0003", "sasAddress": "0x5000C50000000013"}],
   "links": [
     {"from": "adapter:0", "to": "exp1:0"}, {"from": "adapter:1", "to": "exp1:1"}, {"from": "adapter:4", "to": "disk3"},
     {"from": "exp1:4", "to": "disk1"}, {"from": "exp1:5", "to": "disk2"}, {"from": "exp1:11", "to": "sep1", "virtual": true},
     {"from": "exp1:8", "to": "exp2:0"}, {"from": "exp2:9", "to": "exp1:9"},
     {"from": "exp2:3", "to": "tape1"}, {"from": "exp2:4", "to": "disk1"}]}])";

// A machine with a local controller (0) and a storage system behind Fibre Channel (controller
// 1, one logical drive), reached through the Emulex library's adapter: its first port sees the
// storage system (msa), a switch, a disk and an initiator that answers nothing; its second port
// is down. The QLogic library lacks TRSFC_GetAdapterAttributes2 and has no adapters. `extra`
// is spliced into the root object.
inline std::string fibreMachine(const std::string& extra = "")
{
    return R"({
  "controllers": [
    {"model": "Vantis Beltorn", "family": "legacy", "slot": 3, "serialNumber": "LOCAL01", "firmware": "2.14",
     "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "L1", "model": "TARSEL DG0300"}]},
    {"model": "Vantis MSA2040 SAN", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "MSA0001", "firmware": "GL21",
     "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "600 GB", "type": "sas", "serialNumber": "M1", "model": "TARSEL EG0600"},
                {"port": "1E", "box": 1, "bay": 2, "size": "600 GB", "type": "sas", "serialNumber": "M2", "model": "TARSEL EG0600"}],
     "arrays": [{"drives": ["1E:1:1", "1E:1:2"], "logicalDrives": [{"raid": "1", "size": "500 GB"}]}]}],
  "fibreLibraries": [
    {"library": "emulex", "adapters": [
      {"model": "LPe12002", "serialNumber": "VM12345", "nodeWwn": "0x20000000C9A1B2C3", "firmwareVersion": "2.01A12",
       "driverVersion": "8.3.5", "optionRomVersion": "5.03A0", "hardwareVersion": "31004549",
       "pci": {"bus": 14, "device": 1, "function": 6}, "subsystemVendorId": "0x103C", "subsystemDeviceId": "0x3281",
       "ports": [
         {"portWwn": "0x10000000C9A1B2C3", "fcId": "0x010203", "remotePorts": [
           {"name": "msa", "nodeWwn": "0x208000C0FF000001", "portWwn": "0x207000C0FF000001", "fcId": "0x010300", "controller": 1},
           {"name": "switch", "nodeWwn": "0x1000000533000001", "portWwn": "0x2000000533000001", "fcId": "0xFFFC01",
            "device": {"vendor": "BROCADE", "model": "FC SWITCH", "serialNumber": "SW01"}},
           {"name": "jbod", "nodeWwn": "0x2000000011110001", "portWwn": "0x2100000011110001", "fcId": "0x010400",
            "device": {"kind": "disk", "size": "100 GB", "model": "ST3100", "serialNumber": "J1"}},
           {"name": "initiator", "nodeWwn": "0x2000000022220001", "portWwn": "0x2100000022220001", "fcId": "0x010500"}]},
         {"portWwn": "0x10000000C9A1B2C4", "fcId": "0x020200", "state": "linkdown"}]}]},
    {"library": "qlogic", "missingEntries": ["TRSFC_GetAdapterAttributes2"]}])" +
           extra + "\n}\n";
}

// One SCSI command through SG_IO on a node, with the header as the kernel left it.
struct GenericCommand {
    sg_io_hdr header{};
    std::vector<std::uint8_t> data;
    std::uint8_t sense[32] = {};
    int result = -1;
    int error = 0;
};

inline GenericCommand sendGeneric(const char* node, std::vector<std::uint8_t> cdb, std::size_t length, int direction = SG_DXFER_FROM_DEV)
{
    GenericCommand sent;
    sent.data.resize(length);
    sent.header.interface_id = 'S';
    sent.header.dxfer_direction = direction;
    sent.header.cmd_len = static_cast<unsigned char>(cdb.size());
    sent.header.mx_sb_len = sizeof sent.sense;
    sent.header.dxfer_len = static_cast<unsigned>(length);
    sent.header.dxferp = sent.data.data();
    sent.header.cmdp = cdb.data();
    sent.header.sbp = sent.sense;
    sent.header.timeout = 2000;
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(node, O_RDWR);
    if (fd < 0) {
        sent.error = errno;
        return sent;
    }
    sent.result = host.ioctl(fd, SG_IO, &sent.header);
    sent.error = sent.result < 0 ? errno : 0;
    host.close(fd);
    sent.header.cmdp = nullptr;
    return sent;
}

} // namespace TestSupport
