#include "libtrsimgr/VTDRIVERS/VorkNodeIndex.h"

std::shared_ptr<const VorkNodeIndex::Listing> VorkNodeIndex::listing(std::uint32_t ctrlIndex, bool again,
                                                                     const std::function<Listing()>& read, bool& fresh)
{
    const std::lock_guard<std::mutex> hold(m_mutex);
    std::shared_ptr<const Listing>& kept = m_listings[ctrlIndex];
    fresh = again || kept == nullptr;
    if (fresh)
        kept = std::make_shared<const Listing>(read());
    return kept;
}
