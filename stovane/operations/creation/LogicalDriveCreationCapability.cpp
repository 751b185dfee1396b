#include "operations/creation/WriteCreateLogicalDrive.h"

namespace Operations {

Common::shared_ptr<Core::Capability> WriteCreateLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability);
}

}  // namespace Operations
