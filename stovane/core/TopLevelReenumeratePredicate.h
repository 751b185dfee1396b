#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace Interface::StorageMod {

// Judges discoveries with respect to a reference device: below the root of the tree, array
// controllers discover nothing and storage systems only their array controllers; with any
// other reference device every discovery runs.
class DefaultReenumeratePredicate : public Core::Device::ReenumeratePredicate {
public:
    explicit DefaultReenumeratePredicate(const Common::shared_ptr<Core::Device>& reference);
    ~DefaultReenumeratePredicate() override = default;

    bool ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device, Common::string operation) override;

private:
    Common::shared_ptr<Core::Device> m_reference;
};

}  // namespace Interface::StorageMod

// Keeps a re-enumeration from the root at the top of the tree: the discoveries of the
// reference rule, and no association operation at all.
class TopLevelReenumeratePredicate : public Interface::StorageMod::DefaultReenumeratePredicate {
public:
    using DefaultReenumeratePredicate::DefaultReenumeratePredicate;
    ~TopLevelReenumeratePredicate() override = default;

    bool ShouldPerformAssociation(Common::shared_ptr<Core::Device> device, Common::string operation) override;
};
