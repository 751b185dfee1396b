/*
 * Maps a device's product id to one id per family by two routes. Ids with an expander prefix are
 * settled by the controller found above the device, and other ids are looked up in the folding
 * table. An id that neither route changes is returned as it is.
 */
#include "operations/controller_info/CanonicalProductId.h"

#include "common/ProcessMutex.h"
#include "interface/ControllerReadNames.h"
#include "interface/HardwareSettings.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Settings = Interface::HardwareSettings;

constexpr char INTERNAL_EXPANDER_PREFIX[] = "IE ";
constexpr char EXTERNAL_EXPANDER_PREFIX[] = "EE ";
// Must match the length of both prefixes, blank included; with another length the comparisons
// below could not succeed.
constexpr Common::size_type EXPANDER_PREFIX_LENGTH = 3;

// One lock for all devices, so calls for different devices wait for each other too.
Common::Synchronization::ProcessMutex GPIDmutex;

// The nearest device, the given one included, that carries a controller name; the topmost
// device when none does.
Common::shared_ptr<Core::Device> namedControllerAbove(Common::shared_ptr<Core::Device> device)
{
    // The device must not be null. The walk stops at a device without a parent, so the caller
    // still gets a device to query when no name is found.
    while (device->HasParent() && !device->HasAttribute(Names::ATTR_NAME_CONTROLLER_NAME))
        device = device->GetParent();
    return device;
}

// Folds the id only below a controller of one firmware family, with one model of that family
// excepted; elsewhere the full id is kept.
Common::string expanderProductId(const Common::shared_ptr<Core::Device>& device, const Common::string& productId)
{
    const Common::shared_ptr<Core::Device> controller = namedControllerAbove(device);
    const bool folds = controller->HasPrivateAttributeAndIs(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                            Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV) &&
                       !controller->HasAttributeAndIs(Names::ATTR_NAME_CONTROLLER_NAME, Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS);
    if (!folds)
        return productId;
    // The caller has already checked for one of the two prefixes, so what is not internal is
    // external.
    return productId.substr(0, EXPANDER_PREFIX_LENGTH) == INTERNAL_EXPANDER_PREFIX ? Settings::PRODUCT_ID_IDP_INTERNAL_EXPANDER
                                                                                   : Settings::PRODUCT_ID_IDP_EXTERNAL_EXPANDER;
}

} // namespace

Common::string getCanonicalProductId(const Common::shared_ptr<Core::Device>& device)
{
    // Taken before the device is first read and held until return, so it also covers the walk up
    // the parents.
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(GPIDmutex);
    const char* productIdName = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    if (!device || !device->HasAttribute(productIdName))
        return Common::string();
    const Common::string productId = device->GetValueFor(productIdName);
    // An id shorter than three characters gives itself here and matches neither prefix.
    const Common::string prefix = productId.substr(0, EXPANDER_PREFIX_LENGTH);
    if (prefix == INTERNAL_EXPANDER_PREFIX || prefix == EXTERNAL_EXPANDER_PREFIX)
        return expanderProductId(device, productId);
    // Compares whole ids, and the first matching row wins.
    for (const Settings::ProductIdFolding& folding : Settings::PRODUCT_ID_FOLDING) {
        if (productId == folding.productId)
            return folding.canonical;
    }
    return productId;
}

} // namespace Operations
