#pragma once

#include <ostream>

#include "cli/show/CPerformOp.h"

// The delete command's object: for each target it picks the one deletion the device offers,
// in this order: clearing the configuration of a controller (or of the storage system the
// controller belongs to), deleting an array, deleting a logical drive. The clear runs here
// and its result is checked here; the two deletions are handed back for the base to run and
// check. A device that offers none of them is refused with a message for its kind. Keeps no
// state between targets.
class CDeleteOp : public CPerformOp {
public:
    explicit CDeleteOp(std::ostream* stream);

    bool perform(Common::shared_ptr<Core::Device> device,
                 Common::shared_ptr<Core::DeviceOperation>& operation) override;
};
