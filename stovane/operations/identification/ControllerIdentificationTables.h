#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "common/String.h"

namespace Operations {

// The identification tables the discoveries and the controller information read name
// controllers and storage systems by. Lookups never fail: an unknown key gives the empty
// text (or the generic controller name while generic controller support is on).

// A board id in unsigned decimal, or a 16-character inquiry product id, to a controller name.
Common::string lookupControllerNameByBoardId(const Common::string& key);
// A controller name to its firmware family; the empty text for a name outside the table.
Common::string lookupControllerFirmwareFamily(const Common::string& name);
// A 16-character inquiry product id (padding included) to a storage-system name.
Common::string lookupStorageSystemNameByProductId(const Common::string& productId);
// The bus-type value of a host-device record's bus code; the empty text above 4.
Common::string busTypeName(std::uint32_t code);

using IdentificationTable = std::map<std::string, std::string>;
// The tables themselves, in key order (byte order of the keys).
const IdentificationTable& controllerNameTable();
const IdentificationTable& firmwareFamilyTable();
const IdentificationTable& storageSystemNameTable();

// Fills every table. The start-up registration calls it, before any discovery may run on
// another thread; the tables never change afterwards.
void fillControllerIdentificationTables();

// The inquiry product ids of the supported external storage systems and their controllers,
// 16 characters each, in the order of the product-id table (index 0 is product id 1).
inline constexpr std::size_t STORAGE_PRODUCT_ID_COUNT = 16;
const char* storageProductId(std::size_t index);

}  // namespace Operations
