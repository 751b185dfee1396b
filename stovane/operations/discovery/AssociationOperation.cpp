/*
 * Finds the owning controller that association operations use as root of their search.
 */
#include "operations/discovery/AssociationOperation.h"

#include "schema/OwningController.h"

namespace Operations {

Common::shared_ptr<Core::Device> ownerOf(Core::Device* device)
{
    return Schema::findOwningController(device->GetSharedPtr());
}

}  // namespace Operations
