#include "core/ModuleInitialize.h"

#include "core/EventSourceCreatorRegistry.h"
#include "core/EventSourceMAVEModTreeDelta.h"
#include "core/MAVEModSwitches.h"
#include "interface/MAVEModNames.h"

namespace Interface::MAVEMod {

// A repeated call sets the switches again; the registry keeps the first creator and deletes
// the repeated call's.
void Initialize(const bool& enableDebugXMLFile, const bool& enableProfiling)
{
    m_enableDebugXMLFile = enableDebugXMLFile;
    m_enableProfiling = enableProfiling;
    EventSourceCreatorRegistry::Register(Common::string(EventSourceTreeDelta::EVENT_SOURCE_MAVEMOD_TREE_DELTA),
                                         new EventSourceCreator<EventSourceMAVEModTreeDelta>());
}

}  // namespace Interface::MAVEMod
