#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Available when the first array controller at or below the device's owning controller
// supports and has enabled split mirrors and can split while online (or the process runs with
// offline support). A controller that does not report split-mirror support still passes under
// offline support when some array controller there reports its mirror drive pairs.
class FilterSplitMirrorSupported : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Available when an array controller at or below the device's owning controller supports
// rollback and passes FilterSplitMirrorSupported; the first controller whose verdict is
// available ends the search.
class FilterMirrorBackupAndRollbackSupported : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
