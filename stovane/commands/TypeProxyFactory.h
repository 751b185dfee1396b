#pragma once

#include "commands/TypeProxy.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"

// The registry of type proxies by type name. Every factory object works on the one
// process-wide registry, which is filled on the main thread before the first structure dump
// and kept until the process exits; callers make a factory wherever they need one.
class TypeProxyFactory {
public:
    // Adds the proxy unless one of the same name is registered: the first one stays in force.
    // An empty pointer is ignored.
    void registerTypeProxy(const Common::shared_ptr<TypeProxy>& proxy);
    // The registered proxy of that name, or an empty pointer.
    Common::shared_ptr<TypeProxy> getTypeProxy(const Common::string& name) const;

private:
    static Common::list<Common::shared_ptr<TypeProxy>>& typeProxyList();
};
