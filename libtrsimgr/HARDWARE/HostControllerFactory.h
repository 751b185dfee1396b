#pragma once

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/RequestChainNode.h"

namespace Hardware {

// Turns what the drivers find into devices of the tree: it builds the head node of the new
// device's chain (with the driver's property attached and `next`, normally the driver's own
// node, behind it), gives the node its self reference and wraps it in its RequestingDevice.
// Every operation returns a device the caller owns, or null when the find is refused (never
// an error code; the reason is logged).
class HostControllerFactory {
public:
    // The one factory of the process; the first call builds the refused-product table.
    static HostControllerFactory& instance();

    // A controller reached through `device` (device object type 0x8000): null when its product
    // is refused or it is not a storage array controller; an unidentified device when its
    // INQUIRY failed, timed out, came back short or does not hold together, so that a node of
    // the driver that did not answer is still listed; otherwise a host controller of the SAS
    // family or of the older family.
    ManageableDevice* create(ScsiDevice* device, boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
    // A port of a Fibre Channel host bus adapter (type 0x8000); never null.
    ManageableDevice* createPelskHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
    // A SAS host bus adapter reached by CSMI (type 0x8000); never null.
    ManageableDevice* createDravoHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
    // A non-array host adapter node the caller built and wrapped (type 0x800C); never null.
    ManageableDevice* createHba(RequestChainNode::Sp node);
    // `next` as a non-array host adapter (type 0x800C), unless the device behind it answers the
    // legacy array commands: null then.
    ManageableDevice* createHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

private:
    HostControllerFactory() = default;
};

} // namespace Hardware
