#pragma once

#include "common/PrintfText.h"
#include "common/String.h"
#include "transport/IMHandle.h"

namespace Schema {

// An information-manager handle as eight upper-case hexadecimal digits, most significant
// first: the identity of a device whose record names it no better.
inline Common::string handleText(const IMHandle& handle)
{
    return Common::printfText("%08X", static_cast<unsigned>(handle));
}

}  // namespace Schema
