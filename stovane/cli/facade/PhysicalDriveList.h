#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The drive lists of parameter values and drive targets: addresses separated by ",", each
// a drive address (port:box:bay, box:bay or SwitchBay:PortId:Bay) or a range of two
// addresses joined by "-". A range becomes every address between its ends, each marked
// with a trailing "*" so that its consumers may skip the places where no drive sits.

using DriveAddress = std::vector<std::string>;

namespace Facade {

// The pieces between the separators, in order; empty pieces are kept and the text after the
// last separator is always a piece.
std::vector<std::string> splitAtEvery(const std::string& text, char separator);

} // namespace Facade
// The list upper-cased ("all" and "allunassigned" stay as they are) with every range
// expanded; the empty text after a malformed range, which has been reported.
std::string parsePhysicalDriveList(const std::string& value);
// The value of one address component: the six port names 1I to 4I, 1E and 2E count 1 to 6,
// any other text its leading decimal number (0 without one).
std::int32_t driveComponentValue(const std::string& component);
bool componentNotBelow(const std::string& first, const std::string& second);
// Checks one end of a range against the maxima of its form, clamping its numbers to them
// (a clamped box takes the bay to its maximum too) and writing those not above 0 as "0".
bool checkRangeEnd(DriveAddress& address, const DriveAddress& maxima);
// Steps the address to the next place of the range, advancing the component at the index
// (LAST_COMPONENT for the last one) and carrying into the one before; false at the end.
bool nextDriveInRange(DriveAddress& current, const DriveAddress& last, const DriveAddress& maxima,
                      std::size_t index);

inline constexpr std::size_t LAST_COMPONENT = 9999;
