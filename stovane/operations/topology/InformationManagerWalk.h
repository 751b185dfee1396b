#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Device.h"
#include "transport/iterators/EnumerationWalk.h"

namespace Operations {

// Walks the children of one device class of the information manager below its root: nothing
// when the library is not ready; the class is opened with the given type (rescan flag
// included or not) and closed again whatever the open answered. The walk is the transport's
// bounded one, so a library that keeps failing cannot hold it forever.
void walkRootClass(std::uint32_t openType, std::uint32_t childType, const EnumerationWalk::ChildStep& step);

// Publishes the information manager's version text on the root when the library gives one.
void publishInformationManagerVersion(Core::Device& root);

// Publishes, as the root's private attribute `name`, how many of the devices the information
// manager lists a discovery could not identify, so that a command reports them rather than
// leaving them out unsaid; none removes the attribute.
void publishUnidentifiedCount(Core::Device& root, const char* name, std::size_t count);

}  // namespace Operations
