#include "catalogue/RegistrationRow.h"

void registerRows(RegistrationTable rows)
{
    for (const RegistrationRow& row : rows) {
        row.registerRow(row.deviceType);
    }
}
