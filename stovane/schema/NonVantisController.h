#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "transport/IMHandle.h"
#include "transport/ConcreteIMDevice.h"
#include "transport/ConcreteSCSIDevice.h"

namespace Schema {

class NonVantisController;
using VisitorNonVantisController = DeviceVisitor<NonVantisController>;

// A plain SAS or SATA host controller outside the array-controller family, directly below
// the root; its drives are its children. Information-manager and SCSI requests go over the
// handle of its controller object. Its identity is its key.
class NonVantisController
    : public SchemaDevice<NonVantisController, Core::DeviceComposite, 3, ConcreteIMDevice, ConcreteSCSIDevice> {
public:
    // Publishes the type only.
    NonVantisController(const IMHandle& handle, const Common::string& key);
    NonVantisController(const NonVantisController& other) = default;
    NonVantisController& operator=(const NonVantisController&) = delete;
    ~NonVantisController() override = default;

    // The key of a controller at the given PCI location: bus, device and function as two
    // upper-case hexadecimal digits each; for a controller whose location reads all zero,
    // the handle as eight upper-case hexadecimal digits.
    static Common::string makeKey(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                  const IMHandle& handle);

    const Common::string& getKey() const { return m_key; }

    // The kept controller takes over the rediscovered one's attributes and nothing else:
    // its own are removed here, the twin's published by the parent afterwards.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The same controller when the keys are equal texts (case-sensitive).
    bool IsSameKey(const NonVantisController& other) const { return m_key == other.m_key; }
    // "NONVTC:" and the key; no parent part.
    Common::string pUniqueIDImpl() const override;

private:
    Common::string m_key;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::NonVantisController>::sm_operations;
