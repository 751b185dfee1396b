#pragma once

#include <string>

#include "cli/CMFacade.h"

// The check of an operation's (attribute name, value) pairs against the choices that the
// operation describes for the device. Accepted values are rewritten in place into what the
// operation takes (keywords into attribute values, sizes in MB and their keywords into block
// counts); the value "default" stays and is never to be sent. Answers false after printing
// the choices of a "?" value, or after reporting a refused value, a second query or an
// operation that the device does not offer.
bool processLogicalDriveOptions(const CMFacade& facade, const Common::shared_ptr<Core::Device>& device,
                                const std::string& operationName, CMFacade::ParameterPairs& pairs);
