#include "commands/BasicTypeProxies.h"

#include "commands/TypeProxy.h"
#include "commands/TypeProxyFactory.h"

namespace {

template <class Proxy>
void registerProxy(const char* name)
{
    TypeProxyFactory().registerTypeProxy(Common::shared_ptr<TypeProxy>(new Proxy(Common::string(name))));
}

} // namespace

void registerBasicTypeProxies()
{
    registerProxy<NumberTypeProxy<unsigned char, true>>("BYTE");
    registerProxy<NumberTypeProxy<unsigned short, true>>("WORD");
    registerProxy<NumberTypeProxy<unsigned int, true>>("DWORD");
    registerProxy<NumberTypeProxy<unsigned long long, true>>("QWORD");
    registerProxy<NumberArrayTypeProxy<unsigned char, true>>("BYTE []");
    registerProxy<NumberArrayTypeProxy<unsigned short, true>>("WORD []");
    registerProxy<NumberArrayTypeProxy<unsigned int, true>>("DWORD []");
    registerProxy<NumberArrayTypeProxy<unsigned long long, true>>("QWORD []");
    registerProxy<StringTypeProxy>("char");
    registerProxy<StringTypeProxy>("char []");
    registerProxy<NullTypeProxy>("RESERVED");
    registerProxy<NullTypeProxy>("RESERVED []");
}
