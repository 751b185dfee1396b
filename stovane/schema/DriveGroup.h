#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/PrintfText.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "interface/MAVEModNames.h"
#include "schema/SchemaDevice.h"

namespace Schema {

using DeviceNumberList = Common::list<std::uint16_t>;

// The shape shared by the mirror group and the parity group: a leaf below a logical drive
// naming a subset of its data drives by device number. The group number lives only in the
// number attribute; identity is the type value and that number, read from the attributes
// of any device. Names gives the type value, the number attribute and the unique-ID tag.
template <class X, class Names>
class DriveGroup : public SchemaDevice<X, Core::Device, 1> {
public:
    // The numbers keep their order, repeats included.
    DriveGroup(const std::uint8_t& groupNumber, const DeviceNumberList& deviceNumbers)
        : m_deviceNumbers(deviceNumbers)
    {
        this->PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::TYPE));
        this->PublishAttribute(Core::Attribute(Names::NUMBER, Common::printfText("%u", groupNumber)));
    }

    const DeviceNumberList& getDeviceNumbers() const { return m_deviceNumbers; }

    bool IsSameDevice(const Core::Device* other) const override
    {
        return other != nullptr && other->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::TYPE) &&
               this->HaveEqualAttribute(*this, *other, Names::NUMBER);
    }
    bool IsSameKey(const X& other) const { return IsSameDevice(&other); }

    // Takes over the drive list of a rediscovered group of the same class.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override
    {
        const X* found = dynamic_cast<const X*>(twin.get());
        if (found != nullptr) {
            m_deviceNumbers = found->getDeviceNumbers();
        }
    }

    // The parent's ID, the tag and the group number text (empty when the attribute is gone).
    Common::string pUniqueIDImpl() const override
    {
        return this->ParentUniqueID() + Names::UNIQUE_ID_TAG + this->GetValueFor(Names::NUMBER);
    }

protected:
    DriveGroup(const DriveGroup&) = default;
    ~DriveGroup() override = default;

private:
    DeviceNumberList m_deviceNumbers;
};

}  // namespace Schema
