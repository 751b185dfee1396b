#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LINUXOS/StorageTopologyReporter.h"

namespace Hardware {
class DefaultLogicalDrive;
} // namespace Hardware

namespace OperatingSystem {

// The Linux operating-system node and the shared virtual base of every operating-system
// variant, so that a combined variant holds one node and one property list. It supplies the
// library's locks, clocks and executors, answers the node's identifier and the disk extents
// of a logical drive, and carries a Consts property with the platform's array-controller
// device-node formats. It reports the topology changes of the storage it shows.
class DefaultLinux : public OsInterface,
                     public StorageTopologyReporter,
                     public ReadOp<void, std::string>,
                     public DiscoveryOp<Hardware::DefaultLogicalDrive, std::list<ManageableDevice*>> {
public:
    // The array-controller device-node formats of the platform. A node attaches its own copy
    // of one of the two static sets; the texts are static.
    struct Consts : MemoryManaged {
        Consts(std::int32_t first, std::int32_t second, const char* controllerEntryFormat,
               const char* controllerNodeFormat, const char* logicalDriveNodeFormat);

        std::int32_t first;
        std::int32_t second;
        const char* controllerEntryFormat; // under /proc
        const char* controllerNodeFormat;
        const char* logicalDriveNodeFormat;
    };
    static const Consts standardConsts;
    static const Consts applianceConsts;

    // A scoped owner of one open descriptor of a device node; a failed open leaves a negative
    // descriptor, which callers test before use.
    class OpenLinuxDevice {
    public:
        OpenLinuxDevice(const char* path, int flags);
        explicit OpenLinuxDevice(const char* path);
        ~OpenLinuxDevice();
        OpenLinuxDevice(const OpenLinuxDevice&) = delete;
        OpenLinuxDevice& operator=(const OpenLinuxDevice&) = delete;

        int descriptor() const { return m_descriptor; }
        const std::string& path() const { return m_path; }

    private:
        int m_descriptor;
        std::string m_path;
    };

    // Attaches a copy of the standard Consts and sets `ok`: it never fails.
    explicit DefaultLinux(bool& ok);
    ~DefaultLinux() override;

    boost::shared_ptr<Mutex> createMutex() const override;
    ReveVadThreadSafeSharedPtr<AsynExecutor> createAsynExecutor() const override;
    ReveVadThreadSafeSharedPtr<TimeService> createTimeService() const override;

    // The node's identifier: "WindowsOsSingleton".
    std::uint32_t read(void* target, std::string* out) override;
    // The disk extents (child type 0x8008) of the drive's block device: one per mount point of
    // the device or of one of its partitions. Always 0.
    std::uint32_t discover(Hardware::DefaultLogicalDrive* drive, std::uint32_t childType,
                           std::list<ManageableDevice*>& children) override;
};

} // namespace OperatingSystem
