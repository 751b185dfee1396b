#include "diagnostics/collection/StorageEnclosureVisit.h"

#include "core/DeviceFinder.h"
#include "diagnostics/DumpEnclosureSubcomponentVersions.h"
#include "diagnostics/SenseBusParametersDump.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/SEP.h"

#include <algorithm>
#include <span>

namespace Diagnostics {

namespace {

namespace Processor = Interface::StorageMod::SEP;

// The enclosure models whose processors keep their subcomponent versions in a vendor buffer,
// and those that list them in their enclosure-services element descriptors.
constexpr const char* BUFFER_VERSION_MODELS[] = {"D2600 ENCLOSURE", "D2700 ENCLOSURE", "D6000 ENCLOSURE"};
constexpr const char* ELEMENT_VERSION_MODELS[] = {"D3600 ENCLOSURE", "D3700 ENCLOSURE"};

bool listed(const Common::string& productId, std::span<const char* const> models)
{
    return std::any_of(models.begin(), models.end(), [&](const char* model) { return productId == model; });
}

Common::shared_ptr<Core::Device> firstProcessor(Schema::StorageEnclosure& enclosure)
{
    Core::DeviceFinder finder(enclosure.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(Processor::ATTR_VALUE_TYPE_SEP))));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

void dumpSubcomponentVersions(Schema::StorageEnclosure& enclosure, const DumpRecord& record)
{
    const Common::shared_ptr<Core::Device> found = firstProcessor(enclosure);
    auto* sep = dynamic_cast<Schema::SEP*>(found.get());
    if (sep == nullptr || !sep->HasAttribute(Processor::ATTR_NAME_PRODUCT_ID)) {
        return;
    }
    const Common::string productId = sep->GetValueFor(Processor::ATTR_NAME_PRODUCT_ID).trim();
    SCSIDevice& scsi = *sep;
    if (listed(productId, BUFFER_VERSION_MODELS)) {
        dumpEnclosureSubcomponentVersions(scsi, record);
    } else if (listed(productId, ELEMENT_VERSION_MODELS)) {
        dumpEnclosureSubcomponentVersions2(scsi, record);
    }
}

} // namespace

void collectStorageEnclosure(Schema::StorageEnclosure& enclosure, const DumpRecord& record)
{
    auto& access = static_cast<TOLKForwardDevice&>(enclosure);
    for (const auto& address : enclosure.getDriveCageAddresses()) {
        dumpSenseBusParameters(access, record, address.second, address.first);
    }
    dumpSubcomponentVersions(enclosure, record);
}

} // namespace Diagnostics
