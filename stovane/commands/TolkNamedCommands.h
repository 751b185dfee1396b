#pragma once

#include "commands/ControllerCommand.h"
#include "commands/PayloadConverters.h"
#include "commands/TolkTraits.h"

#include <cstdint>

// Commands whose addressing is fixed by their class.

// Monitoring statistics of one physical drive, addressed by its drive number N and two
// parameter bytes: the address word is (N & 0xFF) << 24 | P1 << 16 | P2 << 8, the index byte
// N >> 8. P1 names the statistics set, P2 what is done with it.
namespace MNPStatistics {
constexpr std::uint8_t SINCE_FACTORY = 0;
constexpr std::uint8_t SINCE_RESET = 1;
constexpr std::uint8_t SENSE = 2;
constexpr std::uint8_t SET = 8;
constexpr std::uint8_t ERASE_DATA = 0x10;
constexpr std::uint8_t RESET_ALL = 0x84;
} // namespace MNPStatistics

template <class Base>
class MNPStatisticsAddressing : public Base {
public:
    MNPStatisticsAddressing(std::uint16_t driveNumber, std::uint8_t p1, std::uint8_t p2)
        : m_driveNumber(driveNumber)
    {
        setParameters(p1, p2);
    }

    // Readdresses the command to the same drive; the next send carries the new bytes.
    void setParameters(std::uint8_t p1, std::uint8_t p2)
    {
        this->setPhysicalDriveIndex(m_driveNumber);
        this->setAddressWord(this->getAddressWord() | static_cast<std::uint32_t>(p1) << 16 |
                             static_cast<std::uint32_t>(p2) << 8);
    }

private:
    std::uint16_t m_driveNumber;
};

class SenseMNPStatistics : public MNPStatisticsAddressing<SensePhysicalDriveCommand<SenseMNPStatisticsTrait, false>> {
public:
    // Without parameter bytes as the drive information read sends it.
    explicit SenseMNPStatistics(std::uint16_t driveNumber, std::uint8_t p1 = 0, std::uint8_t p2 = 0)
        : MNPStatisticsAddressing(driveNumber, p1, p2)
    {
    }
};

class SetMNPStatistics : public MNPStatisticsAddressing<SetPhysicalDriveCommand<SetMNPStatisticsTrait, false>> {
public:
    explicit SetMNPStatistics(std::uint16_t driveNumber, std::uint8_t p1 = 0, std::uint8_t p2 = 0)
        : MNPStatisticsAddressing(driveNumber, p1, p2)
    {
    }
};

// Sends its 512-byte buffer (zero, or the guard text of a reset of all statistics).
class ResetMNPStatistics : public MNPStatisticsAddressing<SetPhysicalDriveCommand<ResetMNPStatisticsTrait, false>> {
public:
    explicit ResetMNPStatistics(std::uint16_t driveNumber, std::uint8_t p1 = 0, std::uint8_t p2 = 0)
        : MNPStatisticsAddressing(driveNumber, p1, p2)
    {
    }
};

class MNPParameterControl : public SensePhysicalDriveCommand<MNPParameterControlTrait, false> {
public:
    explicit MNPParameterControl(std::uint16_t physicalDriveIndex) { setPhysicalDriveIndex(physicalDriveIndex); }
};

// A performance-monitoring sample. The controller's drive limits are captured when it is
// sent; after the read the converter reports where the volume and physical records lie.
class SamplePMSData : public SenseControllerCommand<SamplePMSDataTrait> {
public:
    // Sample flag telling that the sample header carries the record offsets.
    static constexpr std::uint32_t HEADER_OFFSETS_FLAG = 0x400;

    // The flags travel in the address word; the converter reads the header-offsets flag.
    void setSampleFlags(std::uint32_t flags)
    {
        m_sampleFlags = flags;
        setAddressWord(flags);
    }
    const PayloadConverters::PMSLayout& getLayout() const { return m_layout; }
    std::uint32_t getLogicalDriveLimit() const { return m_logicalDriveLimit; }
    std::uint32_t getPhysicalDriveLimit() const { return m_physicalDriveLimit; }

protected:
    void prepareAddress(TOLKDevice& device) override
    {
        m_logicalDriveLimit = device.getMaxLogicalDrives();
        m_physicalDriveLimit = device.getMaxPhysicalDrives();
    }
    void unmarshalPayload() override
    {
        m_layout = convertPMSData(data(), size(), (m_sampleFlags & HEADER_OFFSETS_FLAG) != 0, m_logicalDriveLimit,
                                  m_physicalDriveLimit);
    }

private:
    std::uint32_t m_sampleFlags = 0;
    std::uint32_t m_logicalDriveLimit = 0;
    std::uint32_t m_physicalDriveLimit = 0;
    PayloadConverters::PMSLayout m_layout;
};

// The SSD-cache commands address a LUN and a sub-operation through the address word
// ((sub-operation << 16) | LUN index) and unit byte 1.
template <class Base>
class SSDCacheAddressing : public Base {
public:
    void setLunIndex(std::uint16_t lun) { m_lunIndex = lun; }

protected:
    explicit SSDCacheAddressing(std::uint32_t subOperation)
        : m_subOperation(subOperation)
    {
    }

    void setSubOperation(std::uint32_t subOperation) { m_subOperation = subOperation; }
    std::uint8_t unitByte() const override { return 1; }
    void prepareAddress(TOLKDevice&) override { this->setAddressWord((m_subOperation << 16) | m_lunIndex); }

private:
    std::uint32_t m_subOperation;
    std::uint16_t m_lunIndex = 0;
};

class SenseControllerCacheConfigStatusBase : public SSDCacheAddressing<SenseControllerCommand<SenseSSDCacheLUNTrait>> {
protected:
    using SSDCacheAddressing::SSDCacheAddressing;
};

class SenseControllerCacheRamInfo : public SenseControllerCacheConfigStatusBase {
public:
    static constexpr std::uint32_t SUB_OPERATION = 3;
    SenseControllerCacheRamInfo()
        : SenseControllerCacheConfigStatusBase(SUB_OPERATION)
    {
    }
};

class SenseControllerCacheConfigStatistics : public SenseControllerCacheConfigStatusBase {
public:
    static constexpr std::uint32_t SUB_OPERATION = 1;
    SenseControllerCacheConfigStatistics()
        : SenseControllerCacheConfigStatusBase(SUB_OPERATION)
    {
    }
};

class SetSSDCacheConfigBase : public SSDCacheAddressing<SetControllerCommand<SetSSDCacheLUNTrait>> {
protected:
    using SSDCacheAddressing::SSDCacheAddressing;
};

class SetSSDCacheConfigCreate : public SetSSDCacheConfigBase {
public:
    static constexpr std::uint32_t SUB_OPERATION = 1;
    SetSSDCacheConfigCreate()
        : SetSSDCacheConfigBase(SUB_OPERATION)
    {
    }
};

class SetSSDCacheChangeParameters : public SetSSDCacheConfigBase {
public:
    static constexpr std::uint32_t SUB_OPERATION = 5;
    SetSSDCacheChangeParameters()
        : SetSSDCacheConfigBase(SUB_OPERATION)
    {
    }
};

class SetSSDCacheDestroy : public SetSSDCacheConfigBase {
public:
    explicit SetSSDCacheDestroy(std::uint32_t subOperation)
        : SetSSDCacheConfigBase(subOperation)
    {
    }
};
