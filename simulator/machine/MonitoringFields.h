#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `performanceMonitoring` object of a controller and `serialOutput`
// object of a storage system; each written back only when the file gave it.
namespace Simulator {

// The longest serial output ring a storage system keeps: the buffer's length, its 1024-byte
// header included, must fit a 24-bit allocation length.
inline constexpr unsigned LARGEST_SERIAL_RING = 0xFFFFFF - 1024;
// The highest drive number a performance record names.
inline constexpr unsigned LARGEST_PERFORMANCE_RECORD = 1023;

void readPerformanceMonitoring(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writePerformanceMonitoring(JsonTextWriter& out, const ControllerDescription& controller);
void readSerialOutput(JsonFields& fields, ControllerDescription& controller);
void writeSerialOutput(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
