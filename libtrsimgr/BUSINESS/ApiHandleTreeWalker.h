#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/LiveMarker.h"

class ReveVadAPIInterface;

// A visitor of the tree walk: called when the walk reaches an object (with whether the
// object has the type asked for) and when it leaves the object's subtree.
class ApiHandlerOperation {
public:
    virtual void operator()(ReveVadAPIInterface* node, bool matches) = 0;
    virtual void pop() {}
    virtual ~ApiHandlerOperation() = default;
};

// Walks the tree from one object, visiting it before its descendants, along the child types
// of the topology rules that are the asked type or lead to it (type 0: all), enumerating each
// object as a client would; so a walk discovers what it enumerates, and a walk without an
// operation serves to make the objects of one type exist. Objects absent at the last
// discovery are skipped; an object may be reached more than once.
class ApiHandleTreeWalker {
public:
    void operator()(ReveVadAPIInterface* node, std::uint32_t type, ApiHandlerOperation* operation) const;

private:
    LiveMarker m_live;
};
