/*
 * Answers the commands an enclosure processor knows by matching the command block, building a byte
 * string from the enclosure's description and delivering as much of it as the command has room
 * for. answerProcessorDevice resolves a device number to an enclosure and hands over to
 * answerProcessor, which tries the vendor buffer, then the settings read, and leaves the rest to
 * the diagnostic pages. An empty optional means that the command was not recognised here, which
 * differs from an outcome that reports an error. Nothing in the description is changed.
 */
#include "simulator/devices/controllers/ProcessorReplies.h"

#include <algorithm>
#include <cstdint>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/controllers/EnclosureDevices.h"
#include "simulator/devices/controllers/ProcessorDiagnosticPages.h"
#include "simulator/machine/DeviceVocabulary.h"

namespace Simulator {

namespace {

constexpr std::uint8_t READ_BUFFER = 0x3C;
constexpr std::uint8_t VENDOR_MODE = 0x01;
constexpr std::uint8_t MODE_BITS = 0x1F;
constexpr std::uint8_t SUBCOMPONENT_BUFFER = 0xD0;
constexpr std::uint8_t SETTINGS_READ = 0x26;
constexpr std::uint8_t SETTINGS_READ_SELECTOR = 0x11;

// Buffer 0xD0: a 4-byte header whose bytes 2-3 hold the descriptors' length, then up to
// twenty 8-byte descriptors: a mark, its type in byte 2, its version text in bytes 4-7.
constexpr std::size_t BUFFER_BYTES = 164;
constexpr std::size_t HEADER_BYTES = 4;
constexpr std::size_t DESCRIPTOR_BYTES = 8;
// Twenty descriptors fill the buffer exactly, 4 + 20 * 8 = 164, so a higher number needs a larger
// BUFFER_BYTES as well.
constexpr std::size_t LARGEST_DESCRIPTORS = 20;
constexpr char DESCRIPTOR_MARK = 0x10;
constexpr std::size_t TYPE_OFFSET = 2;
constexpr std::size_t VERSION_OFFSET = 4;
constexpr std::size_t VERSION_BYTES = 4;

constexpr std::uint32_t ZONING_REPLY = 2;
constexpr char ZONING_ON = 0x02;
constexpr const char USUAL_FIRMWARE[] = "0100";

CommandOutcome delivered(const std::string& reply, const ScsiCommand& command, std::uint32_t allocation)
{
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(reply, command.data, std::min(command.length, allocation));
    return outcome;
}

// The reply keeps its full 164 bytes however few versions there are; the header tells how much is
// in use. Three versions put 24 in bytes 2-3 and leave the bytes from 28 on zero. Versions after
// the twentieth are not reported.
std::string subcomponentBuffer(const EnclosureProcessorDescription& processor)
{
    std::string buffer(BUFFER_BYTES, '\0');
    const std::size_t count = std::min(processor.versions.size(), LARGEST_DESCRIPTORS);
    Bytes::putBig16(reinterpret_cast<std::uint8_t*>(buffer.data()) + 2, static_cast<std::uint32_t>(count * DESCRIPTOR_BYTES));
    for (std::size_t i = 0; i < count; ++i) {
        const ComponentVersionDescription& version = processor.versions[i];
        char* descriptor = buffer.data() + HEADER_BYTES + i * DESCRIPTOR_BYTES;
        // The type sent is the component's position in PROCESSOR_COMPONENTS, so reordering that
        // table changes the reply.
        const auto* kind = std::find(std::begin(PROCESSOR_COMPONENTS), std::end(PROCESSOR_COMPONENTS), version.component);
        descriptor[0] = DESCRIPTOR_MARK;
        descriptor[TYPE_OFFSET] = static_cast<char>(kind - std::begin(PROCESSOR_COMPONENTS));
        // A version shorter than four characters is followed by zero bytes, not by the spaces used
        // in the diagnostic pages.
        std::copy_n(version.version.begin(), std::min(version.version.size(), VERSION_BYTES), descriptor + VERSION_OFFSET);
    }
    return buffer;
}

// The expander card's buffer 0xD0: 24 bytes, its descriptor identifier in byte 12 and the
// expander chip's revision, big-endian, in bytes 20-23.
constexpr std::size_t REVISION_RECORD_BYTES = 24;
constexpr std::size_t REVISION_DESCRIPTOR_OFFSET = 12;
constexpr char REVISION_DESCRIPTOR = 0x11;
constexpr std::size_t REVISION_OFFSET = 20;

std::string revisionRecord(unsigned revision)
{
    std::string record(REVISION_RECORD_BYTES, '\0');
    record[REVISION_DESCRIPTOR_OFFSET] = REVISION_DESCRIPTOR;
    Bytes::putBig32(reinterpret_cast<std::uint8_t*>(record.data()) + REVISION_OFFSET, revision);
    return record;
}

// Both forms answer the same buffer number. A revision that is present, even a zero one, selects
// the expander's record, and the component versions are then not reported.
std::string vendorBuffer(const EnclosureProcessorDescription& processor)
{
    return processor.asicRevision ? revisionRecord(*processor.asicRevision) : subcomponentBuffer(processor);
}

// The allocation length acts as a selector here as well as a limit: exactly 2 asks for zoning, any
// other value for the modes. An allocation of 1 therefore gets the saved mode alone. Saved and
// current mode are separate because a settings write changes only the saved one.
std::string settings(const EnclosureProcessorDescription& processor, std::uint32_t allocation)
{
    if (allocation == ZONING_REPLY)
        return {processor.zoning ? ZONING_ON : '\0', '\0'};
    return {static_cast<char>(processor.savedMode), static_cast<char>(processor.currentMode), '\0', '\0'};
}

} // namespace

std::string processorFirmware(const EnclosureDescription& enclosure)
{
    // The configuration page takes its product revision from here, so a file without firmware
    // shows 0100 there.
    return enclosure.processor.firmware.empty() ? USUAL_FIRMWARE : enclosure.processor.firmware;
}

std::optional<CommandOutcome> answerProcessor(const EnclosureDescription& enclosure, const ScsiCommand& command)
{
    const std::uint8_t* cdb = command.cdb;
    // The length test comes first because bytes up to 8 are read. The mask drops the top three
    // bits of byte 1, which are not part of the mode.
    if (command.cdbLength >= 10 && cdb[0] == READ_BUFFER && (cdb[1] & MODE_BITS) == VENDOR_MODE && cdb[2] == SUBCOMPONENT_BUFFER) {
        // The allocation is 24 bits wide, high byte first: 00 01 00 is 256, more than the 164
        // bytes the buffer has.
        const std::uint32_t allocation = static_cast<std::uint32_t>(cdb[6] << 16 | cdb[7] << 8 | cdb[8]);
        return delivered(vendorBuffer(enclosure.processor), command, allocation);
    }
    if (command.cdbLength >= 10 && cdb[0] == SETTINGS_READ && cdb[6] == SETTINGS_READ_SELECTOR) {
        const std::uint32_t allocation = Bytes::big16(cdb + 7);
        return delivered(settings(enclosure.processor, allocation), command, allocation);
    }
    return answerProcessorDiagnosticPage(enclosure, command);
}

std::optional<CommandOutcome> answerProcessorDevice(const ControllerDescription& controller, unsigned number, const ScsiCommand& command)
{
    const std::optional<EnclosureDevices::Device> device = EnclosureDevices::deviceNumbered(controller, number);
    // The kind must be checked before device->enclosure is used, as other devices are numbered in
    // the same range.
    if (!device || device->kind != EnclosureDevices::Kind::processor)
        return std::nullopt;
    return answerProcessor(controller.enclosures[device->enclosure], command);
}

} // namespace Simulator
