#pragma once

#include "common/String.h"

namespace QVYUDCOMMON {

// A key-to-text mapper: turns attribute names and values, and other display keys, into the
// texts shown to the user. A key the mapper does not know maps to itself, so callers learn
// whether a key is known by comparing the result with the key.
class StringMapper {
public:
    // One row of the mapper's table.
    struct Entry {
        Common::string key;
        Common::string text;
    };
    // The rows are held in one contiguous array in ascending key order (byte order).
    using const_iterator = const Entry*;

    virtual ~StringMapper() = default;

    // The text for the key, or a copy of the key when the table has no row for it.
    virtual Common::string getString(const Common::string& key) const = 0;

    // The text for the key with its markers "<n...>" (n a digit 0 to 9) replaced by value n.
    virtual Common::string getFormattedString(const Common::string& key, const Common::string& value0,
                                              const Common::string& value1, const Common::string& value2,
                                              const Common::string& value3, const Common::string& value4,
                                              const Common::string& value5, const Common::string& value6,
                                              const Common::string& value7, const Common::string& value8,
                                              const Common::string& value9) const = 0;

    // The first row and the position after the last row, in ascending key order.
    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
};

} // namespace QVYUDCOMMON
