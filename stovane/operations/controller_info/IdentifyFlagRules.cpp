#include "operations/controller_info/IdentifyFlagRules.h"

#include "operations/controller_info/AttributePublishing.h"

namespace Operations {

void publishFlagTo(Core::Device& device, FlagStore store, const Interface::FlagNames& names, bool set)
{
    switch (store) {
    case FlagStore::Public:
        Publish::flag(device, names, set);
        return;
    case FlagStore::Direct:
        Publish::directFlag(device, names, set);
        return;
    case FlagStore::Private:
        Publish::privateFlag(device, names, set);
        return;
    }
}

void applyFlagRules(Core::Device& device, const ReplyFields& reply, std::initializer_list<FlagRule> rules)
{
    for (const FlagRule& rule : rules)
        publishFlagTo(device, rule.store, rule.names, reply.bit(rule.offset, rule.mask) != rule.whenClear);
}

} // namespace Operations
