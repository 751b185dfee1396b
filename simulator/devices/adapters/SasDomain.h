#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "simulator/machine/AdapterDescription.h"

namespace Simulator {

// What sits at the far end of a phy's link: nothing, the adapter, an expander (with the far
// phy) or an end device; and whether the near phy is a virtual one.
struct SasAttachment {
    SasEndpoint::Kind kind = SasEndpoint::Kind::device;
    bool present = false;
    unsigned index = 0;
    unsigned phy = 0;
    bool virtualPhy = false;
};

// The SAS domain behind one CSMI adapter, from its links: who is attached to each phy and who
// can be reached through which adapter phy. Expanders and devices that have vanished are not
// there, and nothing is reached through a vanished expander. A loop in the links is walked
// once.
class SasDomain {
public:
    SasDomain(const CsmiAdapterDescription& adapter, const std::set<std::string>& vanished);

    // The attachment of a phy of the adapter or of an expander.
    SasAttachment attachedTo(const SasEndpoint& phy) const;
    // The SAS address of what an attachment names.
    std::uint64_t addressOf(const SasAttachment& attachment) const;
    // Whether the expander or device of that address is reached through that adapter phy.
    bool reaches(unsigned adapterPhy, std::uint64_t address) const;
    std::optional<unsigned> expanderAt(std::uint64_t address) const;
    std::optional<unsigned> deviceAt(std::uint64_t address) const;
    // The port of an adapter phy: the lowest adapter phy attached to the same address (a wide
    // port), or none for a phy that is not attached.
    std::optional<unsigned> portOf(unsigned adapterPhy) const;

private:
    bool isThere(const SasEndpoint& end) const;

    const CsmiAdapterDescription& m_adapter;
    const std::set<std::string>& m_vanished;
};

} // namespace Simulator
