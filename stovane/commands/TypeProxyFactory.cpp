#include "commands/TypeProxyFactory.h"

void TypeProxyFactory::registerTypeProxy(const Common::shared_ptr<TypeProxy>& proxy)
{
    if (!proxy || getTypeProxy(proxy->getName())) {
        return;
    }
    typeProxyList().push_back(proxy);
}

Common::shared_ptr<TypeProxy> TypeProxyFactory::getTypeProxy(const Common::string& name) const
{
    for (const Common::shared_ptr<TypeProxy>& proxy : typeProxyList()) {
        if (proxy->getName() == name) {
            return proxy;
        }
    }
    return Common::shared_ptr<TypeProxy>();
}

Common::list<Common::shared_ptr<TypeProxy>>& TypeProxyFactory::typeProxyList()
{
    static Common::list<Common::shared_ptr<TypeProxy>> list;
    return list;
}
