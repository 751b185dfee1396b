#pragma once

#include "interface/InterfaceName.h"

// Attribute names published by the presentation (display-name) reads.
namespace Interface::PresentationMod::ArrayController {
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
}
