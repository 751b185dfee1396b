#pragma once

// Base of every property attached to a request-chain node (device handles, addresses,
// constants of the operating system); properties are found again by their dynamic type.
class MemoryManaged {
public:
    virtual ~MemoryManaged() = default;
};
