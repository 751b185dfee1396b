#pragma once

#include <cstdint>

// The cache-control flags and time-out that a controller or SCSI command hands to its device
// with every send, and the sense buffer each request offers.
class CommandSendSettings {
public:
    void setNoCacheStore(const bool& value) { m_noCacheStore = value; }
    void setBypassCacheLookup(const bool& value) { m_bypassCacheLookup = value; }
    void setCacheFlag4(const bool& value) { m_cacheFlag4 = value; }
    void setTimeout(const std::uint32_t& seconds) { m_timeout = seconds; }

protected:
    // Puts the settings and the whole sense buffer into a request before its first send.
    template <class Request>
    void prepareRequest(Request& request, std::uint8_t* sense, std::uint32_t senseSize) const
    {
        request.senseBuffer = sense;
        request.senseLength = senseSize;
        request.noCacheStore = m_noCacheStore;
        request.bypassCacheLookup = m_bypassCacheLookup;
        request.cacheFlag4 = m_cacheFlag4;
        request.timeout = m_timeout;
    }

private:
    bool m_noCacheStore = false;
    bool m_bypassCacheLookup = false;
    bool m_cacheFlag4 = false;
    std::uint32_t m_timeout = 0;
};
