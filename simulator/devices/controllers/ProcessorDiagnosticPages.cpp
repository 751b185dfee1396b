/*
 * Builds the reply to RECEIVE DIAGNOSTIC RESULTS from an enclosure's description, which it only
 * reads. The entry point picks the page from the command block, has its body assembled as a byte
 * string and limits the delivery to the room the command gives. Texts are set to a fixed width or
 * wrapped in descriptors and appended to the body; page adds the header last, because its length
 * field needs the finished body. The configuration page announces how many elements a type has and
 * the element descriptor page lists them, so both walk PROCESSOR_ELEMENT_TYPES in the same order.
 */
#include "simulator/devices/controllers/ProcessorDiagnosticPages.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/ProcessorReplies.h"
#include "simulator/machine/DeviceVocabulary.h"

namespace Simulator {

namespace {

constexpr std::uint8_t RECEIVE_DIAGNOSTIC_RESULTS = 0x1C;
constexpr std::uint8_t PAGE_CODE_VALID = 0x01;
constexpr std::uint8_t SUPPORTED_PAGES = 0x00;
constexpr std::uint8_t CONFIGURATION_PAGE = 0x01;
constexpr std::uint8_t ELEMENT_DESCRIPTOR_PAGE = 0x07;
constexpr std::size_t ALLOCATION_OFFSET = 3;

// Every page: code, a reserved byte, the length of what follows the first four bytes, and
// (pages 0x01 and 0x07) a generation code.
constexpr std::size_t PAGE_LENGTH_OFFSET = 2;
constexpr std::size_t PAGE_HEADER = 4;
constexpr std::size_t GENERATION_BYTES = 4;

// The enclosure descriptor: process ids, subenclosure id, type header count, its length after
// the first four bytes, logical id, vendor, product and revision.
constexpr std::uint8_t ONE_PROCESS = 0x11;
constexpr std::size_t LOGICAL_ID_BYTES = 8;
constexpr std::size_t VENDOR_BYTES = 8;
constexpr std::size_t PRODUCT_BYTES = 16;
constexpr std::size_t REVISION_BYTES = 4;
constexpr std::size_t ENCLOSURE_DESCRIPTOR_LENGTH = LOGICAL_ID_BYTES + VENDOR_BYTES + PRODUCT_BYTES + REVISION_BYTES;
constexpr const char VENDOR[] = "TARSEL";

// Element descriptors: two reserved bytes, the text length (16 bits), the text; a version takes
// four characters.
constexpr std::size_t VERSION_BYTES = 4;
constexpr unsigned LARGEST_ELEMENTS = 255;

// A position in PROCESSOR_ELEMENT_TYPES, not an element type code: the drive bays must stay first
// in that table.
constexpr std::size_t DRIVE_BAY_TYPE = 0;
// The versions of the type's elements, in the file's order.
std::vector<std::string> versionsOf(const EnclosureProcessorDescription& processor, const ProcessorElementType& type)
{
    std::vector<std::string> versions;
    // A type without a name has no entries to match, and the comparison below must not be given a
    // null text.
    if (type.name == nullptr)
        return versions;
    for (const ComponentVersionDescription& element : processor.elementVersions) {
        if (element.component == type.name)
            versions.push_back(element.version);
    }
    return versions;
}

unsigned elementCount(const EnclosureDescription& enclosure, std::size_t type)
{
    // The count goes into one byte of the type descriptor header, so 300 bays are reported as 255.
    if (type == DRIVE_BAY_TYPE)
        return std::min(enclosure.bays, LARGEST_ELEMENTS);
    return static_cast<unsigned>(versionsOf(enclosure.processor, PROCESSOR_ELEMENT_TYPES[type]).size());
}

std::string page(std::uint8_t code, const std::string& body)
{
    std::string bytes(PAGE_HEADER, '\0');
    bytes[0] = static_cast<char>(code);
    Bytes::putBig16(reinterpret_cast<std::uint8_t*>(bytes.data()) + PAGE_LENGTH_OFFSET, static_cast<std::uint32_t>(body.size()));
    return bytes + body;
}

std::string field(const std::string& text, std::size_t width)
{
    // Starting from spaces pads a short text: six characters in a width of eight get two trailing
    // spaces. A longer text is cut at the width.
    std::string bytes(width, ' ');
    std::copy_n(text.begin(), std::min(width, text.size()), bytes.begin());
    return bytes;
}

// PAGE_HEADER serves here as the size of the descriptor's own four-byte header. A four-character
// version gives 00 00 00 04 and then the text, eight bytes in all.
std::string descriptor(const std::string& text)
{
    std::string bytes(PAGE_HEADER, '\0');
    Bytes::putBig16(reinterpret_cast<std::uint8_t*>(bytes.data()) + 2, static_cast<std::uint32_t>(text.size()));
    return bytes + text;
}

// With 22 element types the body is 4 generation bytes, 4 bytes opening the enclosure descriptor,
// 36 bytes of identity and 22 * 4 = 88 bytes of type headers. That makes 132, the value page puts
// in the length field, and a reply of 136 bytes.
std::string configurationPage(const EnclosureDescription& enclosure)
{
    std::string body(GENERATION_BYTES, '\0');
    body += {static_cast<char>(ONE_PROCESS), '\0', static_cast<char>(PROCESSOR_ELEMENT_TYPES.size()), static_cast<char>(ENCLOSURE_DESCRIPTOR_LENGTH)};
    body += std::string(LOGICAL_ID_BYTES, '\0') + field(VENDOR, VENDOR_BYTES) + field(enclosure.model, PRODUCT_BYTES) +
            field(processorFirmware(enclosure), REVISION_BYTES);
    for (std::size_t type = 0; type < PROCESSOR_ELEMENT_TYPES.size(); ++type)
        body += {static_cast<char>(PROCESSOR_ELEMENT_TYPES[type].code), static_cast<char>(elementCount(enclosure, type)), '\0', '\0'};
    return page(CONFIGURATION_PAGE, body);
}

std::string elementDescriptorPage(const EnclosureDescription& enclosure)
{
    std::string body(GENERATION_BYTES, '\0');
    for (std::size_t type = 0; type < PROCESSOR_ELEMENT_TYPES.size(); ++type) {
        body += descriptor("");
        if (type == DRIVE_BAY_TYPE) {
            // Uses the same capped count as the configuration page, so that a reader who pairs the
            // two pages by position stays in step.
            for (unsigned bay = 0; bay < elementCount(enclosure, type); ++bay)
                body += descriptor("");
            continue;
        }
        for (const std::string& version : versionsOf(enclosure.processor, PROCESSOR_ELEMENT_TYPES[type]))
            body += descriptor(field(version, VERSION_BYTES));
    }
    return page(ELEMENT_DESCRIPTOR_PAGE, body);
}

} // namespace

std::optional<CommandOutcome> answerProcessorDiagnosticPage(const EnclosureDescription& enclosure, const ScsiCommand& command)
{
    // The length is tested first, since the bytes read below go up to byte 4 of the command block.
    if (command.cdbLength < 6 || command.cdb[0] != RECEIVE_DIAGNOSTIC_RESULTS)
        return std::nullopt;
    // With the valid bit clear, byte 2 is ignored and the list of supported pages is returned.
    const std::uint8_t code = (command.cdb[1] & PAGE_CODE_VALID) != 0 ? command.cdb[2] : SUPPORTED_PAGES;
    std::string reply;
    // The braces make a three-byte string, so its leading zero byte is kept and the reply is 00 00
    // 00 03 00 01 07.
    if (code == SUPPORTED_PAGES)
        reply = page(SUPPORTED_PAGES, {static_cast<char>(SUPPORTED_PAGES), static_cast<char>(CONFIGURATION_PAGE),
                                       static_cast<char>(ELEMENT_DESCRIPTOR_PAGE)});
    else if (code == CONFIGURATION_PAGE)
        reply = configurationPage(enclosure);
    else if (code == ELEMENT_DESCRIPTOR_PAGE)
        reply = elementDescriptorPage(enclosure);
    else
        return invalidField();
    CommandOutcome outcome;
    const std::uint32_t allocation = Bytes::big16(command.cdb + ALLOCATION_OFFSET);
    // Only the delivery is limited. The length field still states the full page, so a reader that
    // allows just 4 bytes learns how much to ask for.
    outcome.transferred = Bytes::deliver(reply, command.data, std::min(command.length, allocation));
    return outcome;
}

} // namespace Simulator
