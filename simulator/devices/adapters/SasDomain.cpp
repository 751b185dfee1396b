/*
 * Answers who is attached to what in the SAS domain by searching the adapter's link list afresh at
 * each call. attachedTo is the base: reaches and portOf are built on it, and addressOf turns its
 * result into an address. Nothing is cached, so a name added to the vanished set takes effect at
 * the next call. The description and the set are held by reference and must outlive the object.
 */
#include "simulator/devices/adapters/SasDomain.h"

#include <vector>

namespace Simulator {

namespace {

bool samePhy(const SasEndpoint& a, const SasEndpoint& b)
{
    return a.kind == b.kind && a.index == b.index && a.phy == b.phy;
}

SasAttachment attachmentOf(const SasEndpoint& far, bool virtualPhy)
{
    return {far.kind, true, far.index, far.phy, virtualPhy};
}

} // namespace

SasDomain::SasDomain(const CsmiAdapterDescription& adapter, const std::set<std::string>& vanished)
    : m_adapter(adapter), m_vanished(vanished)
{
}

bool SasDomain::isThere(const SasEndpoint& end) const
{
    if (end.kind == SasEndpoint::Kind::expander)
        return m_vanished.count(m_adapter.expanders[end.index].name) == 0;
    if (end.kind == SasEndpoint::Kind::device)
        return m_vanished.count(m_adapter.devices[end.index].name) == 0;
    // The adapter itself has no name to look up and always counts as present.
    return true;
}

SasAttachment SasDomain::attachedTo(const SasEndpoint& phy) const
{
    if (!isThere(phy))
        return {};
    // The first link whose other end is present wins; a link to a vanished end is passed over and
    // the search goes on.
    for (const SasLinkDescription& link : m_adapter.links) {
        if (samePhy(link.from, phy) && isThere(link.to))
            return attachmentOf(link.to, link.virtualPhy);
        // The same link seen from its far side. The virtual flag describes the phy on the from
        // side, so it is not reported here.
        if (link.to.kind != SasEndpoint::Kind::device && samePhy(link.to, phy) && isThere(link.from))
            return attachmentOf(link.from, false);
    }
    return {};
}

std::uint64_t SasDomain::addressOf(const SasAttachment& attachment) const
{
    if (!attachment.present)
        return 0;
    switch (attachment.kind) {
    case SasEndpoint::Kind::adapter:
        return m_adapter.sasAddress;
    case SasEndpoint::Kind::expander:
        return m_adapter.expanders[attachment.index].sasAddress;
    default:
        return m_adapter.devices[attachment.index].sasAddress;
    }
}

bool SasDomain::reaches(unsigned adapterPhy, std::uint64_t address) const
{
    // A depth-first walk from the adapter phy, with the phys still to be looked at on a stack.
    std::vector<SasAttachment> waiting{attachedTo({SasEndpoint::Kind::adapter, 0, adapterPhy})};
    std::set<unsigned> walked;
    while (!waiting.empty()) {
        const SasAttachment at = waiting.back();
        waiting.pop_back();
        // The link back to the adapter ends the path; otherwise the walk could leave again through
        // the adapter's other phys.
        if (!at.present || at.kind == SasEndpoint::Kind::adapter)
            continue;
        if (addressOf(at) == address)
            return true;
        // The insert fails for an expander already walked, which is what ends a loop of expanders.
        if (at.kind != SasEndpoint::Kind::expander || !walked.insert(at.index).second)
            continue;
        for (unsigned p = 0; p < m_adapter.expanders[at.index].phys; ++p)
            waiting.push_back(attachedTo({SasEndpoint::Kind::expander, at.index, p}));
    }
    return false;
}

std::optional<unsigned> SasDomain::expanderAt(std::uint64_t address) const
{
    for (std::size_t e = 0; e < m_adapter.expanders.size(); ++e) {
        if (m_adapter.expanders[e].sasAddress == address && isThere({SasEndpoint::Kind::expander, static_cast<unsigned>(e), 0}))
            return static_cast<unsigned>(e);
    }
    return std::nullopt;
}

std::optional<unsigned> SasDomain::deviceAt(std::uint64_t address) const
{
    for (std::size_t d = 0; d < m_adapter.devices.size(); ++d) {
        if (m_adapter.devices[d].sasAddress == address && isThere({SasEndpoint::Kind::device, static_cast<unsigned>(d), 0}))
            return static_cast<unsigned>(d);
    }
    return std::nullopt;
}

std::optional<unsigned> SasDomain::portOf(unsigned adapterPhy) const
{
    const SasAttachment mine = attachedTo({SasEndpoint::Kind::adapter, 0, adapterPhy});
    if (!mine.present)
        return std::nullopt;
    // Same kind and index means the same far end: with phys 0 to 3 on one expander and phy 4 on a
    // device, phy 2 gives 0 and phy 4 gives 4.
    for (unsigned p = 0; p < adapterPhy; ++p) {
        const SasAttachment other = attachedTo({SasEndpoint::Kind::adapter, 0, p});
        if (other.present && other.kind == mine.kind && other.index == mine.index)
            return p;
    }
    return adapterPhy;
}

} // namespace Simulator
