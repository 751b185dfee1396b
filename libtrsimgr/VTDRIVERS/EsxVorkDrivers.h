#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/VTDRIVERS/ScsiAttachedVorkDriver.h"

namespace EsxArray {

// The names and texts by which the hypervisor's two controller drivers differ.
struct Names {
    const char* procDirectory;  // "/proc/driver/nadr"
    const char* name;           // "nadr", in /proc/devices lines and proc entries
    const char* indexFormat;    // "nadr%d"
    const char* nodeLabel;      // "NADR", in the node-making lines
    const char* driverLabel;    // "Esx-NADR", in the discovery lines
    const char* missingLabel;   // the label of the line of a node that does not open
    bool mountTest;             // whether the drive information tells a mounted node
};

} // namespace EsxArray

// The hypervisor's drivers of the SCSI-attached array controllers (`nadr`) and of the
// software-RAID controllers (`ormel`). Before every discovery they make a character node
// /dev/<name>N for every controller the kernel lists in /proc/devices (made again when a node
// of another device number stands there, never touching what is not a character node); a
// discovery of host controllers opens each node and keeps the controllers the factory builds.
// A logical drive's block node comes from the hypervisor's storage tools, and is accepted only
// as a plain name under /dev/.
class EsxVorkDriver : public ScsiAttachedVorkDriver {
public:
    using ScsiAttachedVorkDriver::read;

    EsxVorkDriver(bool& ok, const ScsiAttached::DriverTraits& traits, const EsxArray::Names& names,
                  RequestChainNode::Sp next);

    // Makes the nodes (for every type), then finds the host controllers (0x8000). Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // The logical drive's node (recorded in the drive once found) and identifiers; always 0.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;

    // Creates or checks the controllers' nodes and appends their node numbers.
    void makeControllerNodes(std::list<int>& indexes) const;
    // The number of controller entries in the driver's proc directory.
    std::uint32_t numberOfCtrlsFromSystem() const;

    // The node name of a tool's answer when it is a plain name under /dev/ (letters, digits and
    // ":_./-", no ".."), brought to the recorded form: at most 16 characters, trailing blanks
    // dropped; empty otherwise.
    static std::string acceptedNodeName(const std::string& answer);

private:
    void makeNode(const std::string& text) const;
    std::string nodeFromTools(const std::string& key) const;
    std::string label(const char* text) const;

    const EsxArray::Names& m_names;
};

// The hypervisor's driver of the SCSI-attached controllers (`nadr`, /dev/nadrN).
class DefaultLinuxVorkScsiSDDriver : public EsxVorkDriver {
public:
    static const ScsiAttached::DriverTraits traits;

    explicit DefaultLinuxVorkScsiSDDriver(bool& ok);
    DefaultLinuxVorkScsiSDDriver(bool& ok, RequestChainNode::Sp next);

    void makeNADRControllerNodes(std::list<int>& indexes) const { makeControllerNodes(indexes); }
};

// The hypervisor's driver of the software-RAID controllers (`ormel`, /dev/ormelN).
class DefaultOrmelEsxDriver : public EsxVorkDriver {
public:
    static const ScsiAttached::DriverTraits traits;

    explicit DefaultOrmelEsxDriver(bool& ok);
    DefaultOrmelEsxDriver(bool& ok, RequestChainNode::Sp next);

    void makeORMELControllerNodes(std::list<int>& indexes) const { makeControllerNodes(indexes); }
};
