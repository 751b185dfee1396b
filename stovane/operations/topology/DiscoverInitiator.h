#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/Map.h"
#include "common/String.h"
#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// The host ports an external storage system knows, this host's and other hosts' alike, as
// initiator children of the storage system.
class DiscoverInitiator
    : public DiscoverOperation<Interface::StorageMod::StorageSystem::OPERATION_DISCOVER_INITIATORS,
                               Schema::VisitorStorageSystem> {
public:
    using IdList = Common::list<Common::string>;
    using NameMap = Common::map<Common::string, Common::string>;

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;

    // Appends each id of the source that the target does not hold yet, in source order.
    static void mergeUniqueStrings(IdList& target, const IdList& source);
    // The ports of this host's adapters in the text form the storage system uses for them.
    static bool getLocalInitiatorIds(const Common::string& busType, Schema::StorageSystem& storageSystem, IdList& ids);

    // The reads the visit gathers its ids from; each is true when it got its data.
    static bool getLoggedInInitiators(const bool& sas, const Common::string& busType,
                                      Schema::StorageSystem& storageSystem, IdList& ids, const std::uint8_t& selector);
    static bool getInitiatorServerNames(const bool& sas, const Common::string& busType,
                                        Schema::StorageSystem& storageSystem, NameMap& names, IdList& ids);
    static bool getInitiatorHostModes(Schema::StorageSystem& storageSystem, NameMap& modes, IdList& ids);
    static bool getSSP2ACLInitiators(Schema::StorageSystem& storageSystem, IdList& ids);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
