#pragma once

namespace Common {

// Base of the lock classes and of the scoped lock holder: neither copied nor assigned.
class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;

    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace Common
