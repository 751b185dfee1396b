#pragma once

#include <string>

#include "libtrsimgr/DRAVODRIVER/DefaultLinuxDravoDriver.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "standins/DriverOnMachine.h"
#include "support/AdapterMachine.h"

namespace CsmiTest {

// The CSMI driver on a machine with the CSMI adapter of the test support (or the machine given).
template <class Host = TrsimgrTest::ObservedHost>
class CsmiDriverOn : public TrsimgrTest::DriverOnMachine<Driver::LsiLinuxDravoDriver, Host> {
public:
    explicit CsmiDriverOn(const std::string& machineJson = TestSupport::smallMachine(", " + TestSupport::csmiAdapter))
        : TrsimgrTest::DriverOnMachine<Driver::LsiLinuxDravoDriver, Host>(machineJson)
    {
    }

    // The first adapter found, and its head node.
    ManageableDevice* adapter()
    {
        if (m_adapter == nullptr) {
            const auto adapters = this->discover(ReveVad::ObjectType::hostController);
            m_adapter = adapters.empty() ? nullptr : adapters.front();
        }
        return m_adapter;
    }
    Hardware::DefaultDravoHba* adapterNode()
    {
        auto* device = dynamic_cast<RequestingDevice<Hardware::DefaultDravoHba, ReveVad::ObjectType::hostController>*>(adapter());
        return device != nullptr ? device->head() : nullptr;
    }

private:
    ManageableDevice* m_adapter = nullptr;
};

// A CSMI adapter of the given extra fields with one phy and nothing attached.
inline std::string bareAdapter(const std::string& fields)
{
    return TestSupport::smallMachine(R"(, "csmiAdapters": [{"name": "c0", "serialNumber": "X1", "sasAddress": "0x500605B000000000", "phys": 1)" +
                                     fields + "}]");
}

} // namespace CsmiTest
