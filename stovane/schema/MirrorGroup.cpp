#include "schema/MirrorGroup.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::MirrorGroup>::sm_operations{};
