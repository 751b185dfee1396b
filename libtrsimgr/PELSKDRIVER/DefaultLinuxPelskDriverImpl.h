#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "libtrsimgr/PELSKDRIVER/PelskProperties.h"

namespace Hardware {
class DefaultFibreRemoteController;
class DefaultFibreSwitch;
class DefaultPelskHba;
class UnidentifiedDevice;
} // namespace Hardware

namespace Driver {
class DefaultLinuxPelskDriver;
} // namespace Driver

// What a Fibre Channel driver node does with its vendor library: the binding of the library's
// TRSFC_ entry points, the adapter ports it finds (each one an adapter-port device carrying an
// HbaProperty), their information records, SCSI requests to remote ports, and the remote
// controllers and switches behind a port. Adapters are opened once per name and never closed;
// their handles live in a table that adapter discoveries, one at a time, fill.
class DefaultLinuxPelskDriverImpl {
public:
    // Binds the library at `directory`/`libraryFileName` (the configured library directory when
    // `directory` is null; a directory that is not absolute is refused): `ok` is true when the
    // library opened, exports every entry point and loaded.
    DefaultLinuxPelskDriverImpl(Driver::DefaultLinuxPelskDriver* driver, const char* directory,
                                const char* libraryFileName, bool& ok);
    virtual ~DefaultLinuxPelskDriverImpl();
    DefaultLinuxPelskDriverImpl(const DefaultLinuxPelskDriverImpl&) = delete;
    DefaultLinuxPelskDriverImpl& operator=(const DefaultLinuxPelskDriverImpl&) = delete;

    // Every remote port is looked at.
    virtual bool ifFilterIn(const Kernel::Fibre::PortAttributes& port);
    // Kept: the maker's storage array controllers and every enclosure-services device.
    virtual bool ifFilterIn(const PelskDriver::INQUIRYDATA& inquiry);

    const std::string& libraryName() const { return m_libraryName; }

    // The adapter ports (0x8000); any other type finds nothing. Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out);
    // The remote controllers and switches behind the port (0x8001), and as an unidentified
    // device each remote port that answered its INQUIRY as a SCSI target but did not tell what
    // it is (a failed status, a reply cut short, one that moved less than the standard data or
    // does not hold together, a time-out). Always 0.
    std::uint32_t discover(Hardware::DefaultPelskHba* port, std::uint32_t childType, std::list<ManageableDevice*>& out);
    // "pelsk Hba <port index>".
    std::uint32_t read(Hardware::DefaultPelskHba* port, std::string* name);
    // The port's identity, afresh from the library when it answers.
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info);
    // The adapter as it was at discovery.
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_FIBRE_HBA_INFO* info);
    // The adapter's PCI place and identity, afresh; 0x80000009 when the adapter record cannot be read.
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_HOST_DEVICE_INFO* info);
    // The remote port's identity as it was at discovery.
    std::uint32_t read(Hardware::DefaultFibreRemoteController* remote, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info);
    // "fibre sw port <discovered-port index>".
    std::uint32_t read(Hardware::DefaultFibreRemoteController* remote, std::string* name);
    std::uint32_t read(Hardware::DefaultFibreSwitch* device, std::string* name);
    std::uint32_t read(Hardware::UnidentifiedDevice* device, std::string* name);
    // A SCSI request to the LUN of the remote node, or to LUN 0 of the node; 0x80000009 for a
    // node that carries no remote port or adapter port.
    std::uint32_t write(Hardware::FibreLun* lun, ReveVad::ScsiRequestStruct* request);
    std::uint32_t write(Hardware::DefaultFibreRemoteController* remote, ReveVad::ScsiRequestStruct* request);
    std::uint32_t write(Hardware::DefaultFibreSwitch* device, ReveVad::ScsiRequestStruct* request);

private:
    // The entry points, in the order they are looked up.
    enum Slot {
        getVersion,
        loadLibrary,
        freeLibrary,
        getNumberOfAdapters,
        getAdapterName,
        openAdapter,
        closeAdapter,
        getAdapterAttributes,
        getAdapterPortAttributes,
        getDiscoveredPortAttributes,
        sendScsiCommand,
        slotCount
    };

    template <class F>
    F entry(Slot slot) const
    {
        return reinterpret_cast<F>(m_entries[slot]);
    }
    bool bind(const std::string& path);
    // The adapter's handle from the table, else opened (and stored); 0 when it does not open.
    std::uint32_t handleOf(const std::string& name);
    // The adapter's ports as devices; false when a port record cannot be read.
    bool addPorts(std::uint32_t handle, const std::string& name, std::list<ManageableDevice*>& out);
    std::uint32_t sendToLun(RequestChainNode* target, std::uint32_t lunHigh, std::uint32_t lunLow,
                            ReveVad::ScsiRequestStruct* request);
    void addRemoteDevice(Hardware::DefaultPelskHba* port, std::uint32_t index, const Kernel::Fibre::PortAttributes& remote,
                         std::list<ManageableDevice*>& out);

    Driver::DefaultLinuxPelskDriver* m_driver;
    std::string m_libraryName;
    bool m_loaded = false;
    std::map<std::string, std::uint32_t> m_handles;
    void* m_entries[slotCount] = {};
    // One adapter discovery at a time fills the handle table.
    std::mutex m_discovery;
};
