#pragma once

#include "commands/ScsiCommand.h"

#include <cstdint>

// The zoning and configuration-mode settings of an enclosure processor. They live in their
// own namespace, apart from the operations of the same names that use them. The reads hand
// the reply bytes to the caller unchanged; the writes carry their value in the CDB and send
// no data.
namespace SEPCommand {

class ReadSEPZoning : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 2;

    explicit ReadSEPZoning(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

class ReadSEPConfigurationMode : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 4;

    explicit ReadSEPConfigurationMode(void* reply) : m_reply(reply) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void* m_reply;
};

// Any non-zero flag switches zoning on.
class WriteSEPZoning : public ScsiCommand {
public:
    explicit WriteSEPZoning(std::uint8_t zoning) : m_zoning(zoning) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t m_zoning;
};

class WriteSEPConfigurationMode : public ScsiCommand {
public:
    explicit WriteSEPConfigurationMode(std::uint8_t mode) : m_mode(mode) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t m_mode;
};

} // namespace SEPCommand
