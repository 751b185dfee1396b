#include "catalogue/PresentationModRegistration.h"

#include "operations/controller_info/PresentationReads.h"

namespace {

struct PresentationReads {
    using Array = Operations::ReadArrayPresentation;
    using ArrayController = Operations::ReadArrayControllerPresentation;
    using FailedArrayController = Operations::ReadFailedArrayControllerPresentation;
    using HostBusAdapter = Operations::ReadHostBusAdapterPresentation;
    using PhysicalDrive = Operations::ReadPhysicalDrivePresentation;
    using SEP = Operations::ReadSEPPresentation;
    using StorageSystem = Operations::ReadStorageSystemPresentation;
    using StorageEnclosure = Operations::ReadStorageEnclosurePresentation;
};

} // namespace

void registerPresentationModOperations()
{
    registerPresentationRows<PresentationReads>();
}
