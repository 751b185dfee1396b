#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "platform/kernel/CsmiInterface.h"

namespace Hardware {
class DefaultDravoHba;
} // namespace Hardware

namespace Driver {
class DefaultDravoDriver;
} // namespace Driver

namespace CsmiDriver {

#pragma pack(push, 1)
// The expander being walked: the adapter phy that reaches it, its port, link rate, target
// protocols, SAS address and (from REPORT GENERAL) number of phys.
struct SAS_LL_EXPANDER {
    std::uint8_t phyIdentifier;
    std::uint8_t portIdentifier;
    std::uint8_t negotiatedLinkRate;
    std::uint8_t targetProtocols;
    std::uint8_t sasAddress[8];
    std::uint8_t numberOfPhys;
    std::uint8_t reserved;
};
#pragma pack(pop)

// One walk of the SAS domain behind one CSMI adapter: the adapter's phys, every expander
// reached from them (SMP REPORT GENERAL and DISCOVER, recursively) and the end devices, which
// an INQUIRY classifies. Each disk, enclosure processor and expander becomes one CSMI device
// appended to the caller's list, an expander before everything behind it. The SAS addresses
// met and the counts belong to this walk alone, so walks through any adapters may run at the
// same time, and a loop in the links ends at the first address met again.
class SasTopologyDiscovery {
public:
    SasTopologyDiscovery(Driver::DefaultDravoDriver& driver, Hardware::DefaultDravoHba* adapter,
                         std::list<ManageableDevice*>& out);

    // Walks the domain from the adapter's phys.
    void run();

    // Records the expander or end device described by the attached half of `entity`, reached
    // from the adapter phy `phyNumber` or, behind `parent`, its phy `phyNumber`.
    void ProcessExpander(const Kernel::Csmi::PhyEntity& entity, bool behindExpander, const SAS_LL_EXPANDER* parent,
                         std::uint8_t phyNumber);
    void ProcessEndDevice(const Kernel::Csmi::PhyEntity& entity, bool behindExpander, const SAS_LL_EXPANDER* parent,
                          std::uint8_t phyNumber);
    // True when the expander answered; its number of phys is stored.
    bool CsmiSmpReportGeneral(SAS_LL_EXPANDER& expander);
    // 1 when the expander's phy led to a device, 0 otherwise.
    int CsmiSmpDiscover(SAS_LL_EXPANDER& expander, std::uint8_t phy);

    unsigned drives() const { return m_drives; }
    unsigned seps() const { return m_seps; }
    unsigned expanders() const { return m_expanders; }

private:
    bool isFoundInDeviceList(const ReveVad::REVEVAD_CSMI_DEVICE_INFO& key) const;
    // Lists the key and appends its device, unless its SAS address was met already.
    bool addDevice(const ReveVad::REVEVAD_CSMI_DEVICE_INFO& key, const Kernel::Csmi::PhyEntity& entity);
    bool sendSmp(Kernel::Csmi::SmpPassthroughBuffer& smp);

    Driver::DefaultDravoDriver& m_driver;
    Hardware::DefaultDravoHba* m_adapter;
    std::list<ManageableDevice*>& m_out;
    std::vector<ReveVad::REVEVAD_CSMI_DEVICE_INFO> m_deviceList;
    unsigned m_drives = 0;
    unsigned m_seps = 0;
    unsigned m_expanders = 0;
};

// The bytes as upper-case hexadecimal pairs in array order; empty for n below 1.
std::string byteArrayToString(const std::uint8_t* bytes, int n);

} // namespace CsmiDriver
