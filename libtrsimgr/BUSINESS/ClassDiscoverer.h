#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DATA/LiveMarker.h"
#include "libtrsimgr/DATA/ManageableDevice.h"

// The managed device of one device class: it holds the driver discoverers of its class type
// (it owns them) and answers a discovery by asking each of them in turn, on the thread that
// runs the discovery. It has no object type of its own (0xFFFFFFFF).
class ClassDiscoverer : public ManageableDevice {
public:
    explicit ClassDiscoverer(std::uint32_t classType);
    // Deletes the driver discoverers in the order they were added.
    ~ClassDiscoverer() override;

    std::uint32_t objectType() const override;
    std::uint32_t classType() const override;
    // "class 0x<class type in lower-case hexadecimal>".
    std::string identifier() const override;
    // Every driver discoverer appends to `found`, in list order; their answers are not
    // looked at, and the answer is 0.
    std::uint32_t funcDiscover(std::uint32_t type, DeviceList& found) override;

    // Takes ownership of a driver discoverer; called only while the root is built.
    void AddDiscoverer(ManageableDevice* discoverer);

private:
    LiveMarker m_live;
    DeviceList m_discoverers;
    std::uint32_t m_classType;
};
