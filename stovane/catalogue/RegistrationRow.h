#pragma once

#include <initializer_list>

// One row of a module's operation registration: a device type name and the registration of
// one operation class for it (RegisterDeviceOperation<DeviceClass, OperationClass>).
struct RegistrationRow {
    const char* deviceType;
    void (*registerRow)(const char* deviceType);
};

// A module's rows, in registration order.
using RegistrationTable = std::initializer_list<RegistrationRow>;

// Registers every row of the table, in table order.
void registerRows(RegistrationTable rows);
