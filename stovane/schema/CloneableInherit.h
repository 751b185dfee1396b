#pragma once

namespace Common {

// The layer between a core device class and a device class: it gives the device class its
// Clone, a copy of the object in a pointer of its own, and adds no state. Only Derived
// derives from this layer, so the object it is part of is always a Derived.
template <class Base, class Pointer, class Derived>
class CloneableInherit : public Base {
public:
    Pointer Clone() const override { return Pointer(new Derived(static_cast<const Derived&>(*this))); }

protected:
    CloneableInherit() = default;
    CloneableInherit(const CloneableInherit&) = default;
    ~CloneableInherit() override = default;
};

}  // namespace Common
