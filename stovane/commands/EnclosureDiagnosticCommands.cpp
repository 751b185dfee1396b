#include "commands/EnclosureDiagnosticCommands.h"

#include "commands/BigEndianFields.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "common/FieldText.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

constexpr std::uint8_t PAGE_CODE_VALID = 0x01;
constexpr std::uint8_t CONFIGURATION_PAGE = 0x01;
constexpr std::uint8_t ELEMENT_DESCRIPTOR_PAGE = 0x07;
constexpr std::uint16_t CONFIGURATION_ALLOCATION = 0x040C;
constexpr std::uint16_t ELEMENT_DESCRIPTOR_ALLOCATION = 0x0408;

constexpr std::uint8_t READ_BUFFER_VENDOR_MODE = 0x01;
constexpr std::uint8_t SUBCOMPONENT_BUFFER_ID = 0xD0;

// Diagnostic pages: an 8-byte header of page code, reserved, page length and generation code.
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t GENERATION_OFFSET = 4;
constexpr std::size_t PAGE_HEADER_LENGTH = 8;
constexpr std::size_t REVISION_OFFSET = 44;
constexpr std::size_t ENCLOSURE_DESCRIPTOR_LENGTH_OFFSET = 11;
constexpr std::size_t ENCLOSURE_DESCRIPTOR_OFFSET = 12;
constexpr std::size_t TYPE_HEADER_LENGTH = 4;
constexpr std::size_t DESCRIPTOR_HEADER_LENGTH = 4;
constexpr std::size_t DESCRIPTOR_LENGTH_OFFSET = 3;

// Offset of the version inside a descriptor of each type-descriptor position; 0 = none.
constexpr std::array<std::uint8_t, ReadEnclosureSubcomponentVersions2::POSITION_COUNT> VERSION_OFFSETS{
    0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 4, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0, 0};
// Two positions that stand for the same subcomponent: an empty one takes the other's text.
constexpr std::size_t SHARED_POSITION_A = 6;
constexpr std::size_t SHARED_POSITION_B = 12;

Cdb<6> receiveDiagnosticCdb(std::uint8_t page, std::uint16_t allocationLength)
{
    Cdb<6> cdb{ScsiOperationCode::RECEIVE_DIAGNOSTIC_RESULTS, PAGE_CODE_VALID, page};
    storeBigEndian16(&cdb[3], allocationLength);
    return cdb;
}

void convertPageHeader(std::uint8_t* page)
{
    bigEndianToHost16(page + PAGE_LENGTH_OFFSET);
    bigEndianToHost32(page + GENERATION_OFFSET);
}

// Appends "(n) version" to the text when the field holds a version, counting it. A text
// shorter than a version field is read as far as it goes, as if blanks followed it.
void appendVersion(Common::string& text, unsigned& counter, const std::uint8_t* field, std::size_t textLength = ENCLOSURE_VERSION_LENGTH)
{
    std::array<std::uint8_t, ENCLOSURE_VERSION_LENGTH> version;
    version.fill(' ');
    std::copy_n(field, std::min(textLength, ENCLOSURE_VERSION_LENGTH), version.begin());
    const Common::string digits = Common::asciiVersionToString(std::span<const std::uint8_t, ENCLOSURE_VERSION_LENGTH>(version));
    if (digits.empty())
        return;
    ++counter;
    if (counter > 1)
        text += ", ";
    text += ("(" + std::to_string(counter) + ") ").c_str();
    text += digits;
}

} // namespace

bool ReadEnclosureConfigurationDiagnosticPage::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = receiveDiagnosticCdb(CONFIGURATION_PAGE, CONFIGURATION_ALLOCATION);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    convertPageHeader(m_reply);
    return true;
}

Common::string ReadEnclosureConfigurationDiagnosticPage::getRevision() const
{
    return Common::asciiVersionToString(std::span<const std::uint8_t, ENCLOSURE_VERSION_LENGTH>(m_reply + REVISION_OFFSET, ENCLOSURE_VERSION_LENGTH));
}

bool ReadEnclosureSubcomponentVersions::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<10> cdb{ScsiOperationCode::READ_BUFFER, READ_BUFFER_VENDOR_MODE, SUBCOMPONENT_BUFFER_ID};
    storeBigEndian24(&cdb[6], DATA_LENGTH);
    startJudging();
    if (!readJudged(device, request, cdb, m_reply, DATA_LENGTH, ReplyConsistency::subcomponentVersionBuffer))
        return false;
    bigEndianToHost16(m_reply + LENGTH_OFFSET);
    return true;
}

bool ReadEnclosureSubcomponentVersions::formatVersions()
{
    std::array<unsigned, TYPE_COUNT> counters{};
    for (std::size_t i = 0; i < DESCRIPTOR_COUNT; ++i) {
        const std::uint8_t* descriptor = m_reply + FIRST_DESCRIPTOR + DESCRIPTOR_LENGTH * i;
        if (descriptor[0] != DESCRIPTOR_MARK)
            break;
        const std::uint8_t type = descriptor[TYPE_OFFSET];
        if (type < TYPE_COUNT)
            appendVersion(m_versions[type], counters[type], descriptor + VERSION_OFFSET);
    }
    return true;
}

bool ReadEnclosureSubcomponentVersions2::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    const auto cdb = receiveDiagnosticCdb(ELEMENT_DESCRIPTOR_PAGE, ELEMENT_DESCRIPTOR_ALLOCATION);
    if (!sendCommand(device, request, cdb, ScsiRequest::DIRECTION_FROM_DEVICE, m_reply, DATA_LENGTH))
        return false;
    convertPageHeader(m_reply);
    return true;
}

bool ReadEnclosureSubcomponentVersions2::formatVersions(const std::uint8_t* configurationPage)
{
    walkDescriptors(configurationPage);
    Common::string& a = m_versions[SHARED_POSITION_A];
    Common::string& b = m_versions[SHARED_POSITION_B];
    if (a.empty())
        a = b;
    else if (b.empty())
        b = a;
    return true;
}

// Every position has one overall descriptor, then one element descriptor per possible
// element, all taken to be as long as the first. A position whose overall descriptor has text
// carries one version there; otherwise each element descriptor carries one.
void ReadEnclosureSubcomponentVersions2::walkDescriptors(const std::uint8_t* configurationPage)
{
    const std::uint8_t* descriptors = m_reply + PAGE_HEADER_LENGTH;
    const std::size_t size = DATA_LENGTH - PAGE_HEADER_LENGTH;
    const std::uint8_t* typeHeaders =
        configurationPage + ENCLOSURE_DESCRIPTOR_OFFSET + configurationPage[ENCLOSURE_DESCRIPTOR_LENGTH_OFFSET];
    const auto inReply = [size](std::size_t offset, std::size_t length) { return offset + length <= size; };

    std::array<unsigned, POSITION_COUNT> counters{};
    std::size_t position = 0;
    std::size_t elementLength = 0;
    std::size_t elementCount = 0;
    for (std::size_t t = 0; t < POSITION_COUNT; ++t) {
        position += (elementLength + DESCRIPTOR_HEADER_LENGTH) * elementCount;
        if (!inReply(position, DESCRIPTOR_HEADER_LENGTH))
            return;
        const std::size_t overall = position;
        const std::size_t overallLength = descriptors[position + DESCRIPTOR_LENGTH_OFFSET];
        position += overallLength + DESCRIPTOR_HEADER_LENGTH;
        if (!inReply(position, DESCRIPTOR_HEADER_LENGTH))
            return;
        elementLength = descriptors[position + DESCRIPTOR_LENGTH_OFFSET];
        elementCount = typeHeaders[TYPE_HEADER_LENGTH * t + 1];
        const std::size_t versionOffset = VERSION_OFFSETS[t];
        if (versionOffset == 0 || elementCount == 0)
            continue;
        if (overallLength != 0) {
            if (!inReply(overall + versionOffset, std::min(overallLength, ENCLOSURE_VERSION_LENGTH)))
                return;
            appendVersion(m_versions[t], counters[t], descriptors + overall + versionOffset, overallLength);
            continue;
        }
        if (elementLength == 0)
            continue;
        for (std::size_t k = 0; k < elementCount; ++k) {
            const std::size_t field = position + k * (elementLength + DESCRIPTOR_HEADER_LENGTH) + versionOffset;
            if (!inReply(field, std::min(elementLength, ENCLOSURE_VERSION_LENGTH)))
                return;
            appendVersion(m_versions[t], counters[t], descriptors + field, elementLength);
        }
    }
}
