#include "catalogue/ConfigModRegistration.h"

#include "catalogue/RegistrationRow.h"

namespace {

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>; an operation class gets
// its rows when it is built.
constexpr RegistrationTable CONFIG_MOD_ROWS = {};

} // namespace

void registerConfigModOperations()
{
    registerRows(CONFIG_MOD_ROWS);
}
