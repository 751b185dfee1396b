/*
 * Defines the operation list of the parity group type, initially empty.
 */
#include "schema/ParityGroup.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ParityGroup>::sm_operations{};
