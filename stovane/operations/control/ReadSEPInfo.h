#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "schema/SEP.h"

namespace Operations {

// Reads the expander-chip revision of the enclosure processor of the maker's SAS expander
// card and publishes it on the processor as ATTR_NAME_ASIC_REVISION, "Rev " and a letter
// (A for revision 0). Not applicable to any other processor.
class ReadSEPInfo : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    // The product identification of the expander card's processor, as its inquiry data holds it.
    static constexpr char EXPANDER_CARD_PRODUCT_ID[] = "VANTIS EXP CARD ";

    ReadSEPInfo();

    Core::OperationReturn visit(Schema::SEP& sep) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
