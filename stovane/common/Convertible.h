#pragma once

#include "common/String.h"

namespace Common {

// Root of the printable classes. The destructor is protected and not virtual: objects
// are never destroyed through a Convertible pointer.
class Convertible {
public:
    virtual string toString() const { return string(); }

protected:
    Convertible() = default;
    Convertible(const Convertible&) = default;
    Convertible& operator=(const Convertible&) = default;
    ~Convertible() = default;
};

}  // namespace Common
