#pragma once

#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "interface/ConfigModNames.h"
#include "schema/SEP.h"

namespace Operations {

// The two settings some enclosure processors keep, read with the processor's settings
// command and published on it: the configuration mode saved in its non-volatile memory and
// the one in force, and whether drive zoning is on. Each is offered only on processors whose
// product and firmware have the setting.
template <const char* Name>
class SEPSettingsRead : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    SEPSettingsRead() : Core::DeviceOperation(0) {}

protected:
    Common::string pNameImpl() const override { return Common::string(Name); }
    int pTypeImpl() const override { return TYPE_READ; }
};

class ReadSEPConfigurationMode : public SEPSettingsRead<Interface::ConfigMod::SEP::OPERATION_READ_SEP_CONFIGURATION_MODE> {
public:
    Core::OperationReturn visit(Schema::SEP& sep) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class ReadSEPZoning : public SEPSettingsRead<Interface::ConfigMod::SEP::OPERATION_READ_SEP_ZONING> {
public:
    Core::OperationReturn visit(Schema::SEP& sep) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
