#pragma once

#include "common/Convertible.h"

namespace Common {

template <class A, class B>
class pair : public Convertible {
public:
    pair() : first(), second() {}
    pair(const A& a, const B& b) : first(a), second(b) {}
    pair(const pair&) = default;
    pair(pair&&) = default;
    pair& operator=(const pair&) = default;
    pair& operator=(pair&&) = default;
    virtual ~pair() = default;

    A first;
    B second;
};

}  // namespace Common
