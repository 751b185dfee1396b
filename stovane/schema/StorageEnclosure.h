#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class StorageEnclosure;
using VisitorStorageEnclosure = DeviceVisitor<StorageEnclosure>;

// A box of drive bays with its own enclosure processor, below an array controller, a storage
// system or a host bus adapter; its children are the drive cages, expanders and enclosure
// processors found on it. Controller requests sent to it go to its parent.
//
// Identity is the enclosure key alone. One enclosure reached over several paths keeps one
// (bus, box) pair per path; the drive cages of a path answer at box * 256 + bus.
class StorageEnclosure : public SchemaDevice<StorageEnclosure, Core::DeviceComposite, 9, TOLKForwardDevice> {
public:
    // One path to the enclosure: first the bus number, second the box number.
    using DriveCageAddress = Common::pair<std::uint8_t, std::uint8_t>;
    using DriveCageAddressList = Common::list<DriveCageAddress>;

    // Publishes the type, the box number and the serial number (unchanged, even when empty);
    // the address list starts empty and no enclosure processor is held. The target byte is
    // copied (0 when none is given).
    StorageEnclosure(std::uint8_t box, const Common::string& serialNumber, const Common::string& key,
                     const std::uint8_t* target);
    StorageEnclosure(const StorageEnclosure& other) = default;
    StorageEnclosure& operator=(const StorageEnclosure&) = delete;
    ~StorageEnclosure() override = default;

    const DriveCageAddressList& getDriveCageAddresses() const { return m_driveCageAddresses; }
    // Appends a copy at the end, also when the same pair is listed already.
    void addDriveCageAddress(const DriveCageAddress& address);
    const Common::string& getEnclosureKey() const { return m_key; }
    // The target byte at which the parent controller's pass-through reaches the processor.
    std::uint8_t getTargetIndex() const { return m_target; }
    // The enclosure processor found together with the enclosure behind a host bus adapter;
    // empty otherwise. Clones share it.
    const Common::shared_ptr<Core::Device>& getEnclosureProcessor() const { return m_enclosureProcessor; }
    void setEnclosureProcessor(const Common::shared_ptr<Core::Device>& processor);

    // Takes over the twin's key, addresses, target byte and enclosure processor; the
    // attributes are merged afterwards by the parent.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // The owner's ID, ",SE:" and the key; without an owner the own part alone.
    Common::string pUniqueIDImpl() const override;
    // The same device when the keys are equal texts (case-sensitive).
    bool IsSameKey(const StorageEnclosure& other) const;

private:
    Common::string m_key;
    DriveCageAddressList m_driveCageAddresses;
    std::uint8_t m_target;
    Common::shared_ptr<Core::Device> m_enclosureProcessor;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::StorageEnclosure>::sm_operations;
