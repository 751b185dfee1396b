#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"

namespace Schema {

class ModRoot;
using VisitorModRoot = DeviceVisitor<ModRoot>;

// The root of the device tree: a composite without a parent, under which discovery places
// the controllers, adapters and storage systems, and the device the system-wide operations
// visit. Having no parent to own it, the root hands out holders of itself that all share
// one count of its own, which is 0 while nobody holds it; the last holder deletes it.
// A root must therefore live on the heap and be held only through GetSharedPtr (or copies).
class ModRoot : public SchemaDevice<ModRoot, Core::DeviceComposite, 1> {
public:
    // A new identity, "MR:" and the number of roots made before it; publishes the type, the
    // unique ID and the library version.
    ModRoot();
    // The same identity and attributes, no parent, no children, a count of its own.
    ModRoot(const ModRoot& other);
    ModRoot& operator=(const ModRoot&) = delete;
    ~ModRoot() override;

    // One more holder of the root, sharing the root's own count.
    Common::shared_ptr<Core::Device> GetSharedPtr() const override;
    // The stored identity alone.
    Common::string pUniqueIDImpl() const override;
    // An independent root with the same identity, held once by the answer.
    Common::shared_ptr<Core::Device> Clone() const override;
    // Roots are the same device when their identities are equal.
    bool IsSameKey(const ModRoot& other) const;

private:
    Common::string m_uniqueID;
    Common::self_handle<Core::Device> m_self;
};

// Makes the device factory create its root as a ModRoot; called once at start-up, before the
// first request for the root.
void registerRootCreator();

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ModRoot>::sm_operations;
