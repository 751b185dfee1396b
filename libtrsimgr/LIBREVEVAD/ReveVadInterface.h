#pragma once

// The exported interface of the information-manager library: object types, codes,
// results and every record that crosses between the library and its callers.
#include "libtrsimgr/LIBREVEVAD/ReveVadCodeTable.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadObjectTypeNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
