/*
 * Exercises the payload converters from two sides. The converters themselves are run on this
 * little-endian host, where they must change nothing, while the field tables are driven directly
 * through byteSwapFields so that the swapping is tested without a big-endian machine. The
 * remaining tests feed performance samples to convertPMSData and check the record offsets, strides
 * and valid lengths it returns.
 */
#include "commands/PayloadByteOrder.h"
#include "commands/PayloadConverters.h"
#include "commands/TolkTraits.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

using TestSupport::putDWord;

// Counts up in a uint8_t, so the pattern wraps after 255 and repeats each 256 bytes; byte 1291,
// for example, holds 11. Neighbouring bytes differ, which makes a swap visible.
std::vector<std::uint8_t> countingBytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

TEST(PayloadConvertersTest, LittleEndianHostLeavesEveryPayloadAlone)
{
    // The rest of the test holds only on a little-endian host, so a fatal assertion stops it here
    // on another one.
    ASSERT_TRUE(isLittleEndianHost());
    const PayloadConverter converters[] = {
        convertServerName,          convertSurfaceStatus,       convertMNPParameterControl,
        convertRedundantControllerParameters, convertCacheConfigStatus, convertSerialSCSIPhysicalDriveErrorLog,
        convertIdentifyController,  convertLogicalDriveStatus,  convertLogicalDriveConfig,
        convertMNPStatistics,       convertIdentifyPhysicalDrive};
    for (PayloadConverter convert : converters) {
        for (bool toController : {false, true}) {
            // A fresh buffer for each call keeps a change made by one converter from showing up
            // under the next.
            std::vector<std::uint8_t> payload = countingBytes(2048);
            convert(payload.data(), 2048, toController);
            EXPECT_EQ(payload, countingBytes(2048));
        }
    }
}

TEST(PayloadConvertersTest, IdentifyControllerSwapsExactlyItsListedFields)
{
    std::vector<std::uint8_t> payload = countingBytes(512);
    PayloadConverters::byteSwapFields(payload.data(), 512, PayloadConverters::IDENTIFY_CONTROLLER_FIELDS);
    // The expected bytes are built by reversing the listed ranges by hand, so comparing the whole
    // buffer also catches a swap at an offset that is not listed.
    std::vector<std::uint8_t> expected = countingBytes(512);
    for (std::uint32_t offset : {1u, 18u, 22u, 26u, 31u, 45u, 49u})
        std::reverse(expected.begin() + offset, expected.begin() + offset + 4);
    for (std::uint32_t offset : {102u, 143u, 158u, 272u, 274u, 280u})
        std::reverse(expected.begin() + offset, expected.begin() + offset + 2);
    EXPECT_EQ(payload, expected);
    // Bytes 54 to 101 are the three 16-byte maps, which have no byte order to convert.
    EXPECT_EQ(std::vector<std::uint8_t>(payload.begin() + 54, payload.begin() + 102),
              std::vector<std::uint8_t>(expected.begin() + 54, expected.begin() + 102));
}

TEST(PayloadConvertersTest, FieldsBeyondAShortPayloadAreLeftAlone)
{
    std::vector<std::uint8_t> payload = countingBytes(20);
    PayloadConverters::byteSwapFields(payload.data(), 20, PayloadConverters::IDENTIFY_CONTROLLER_FIELDS);
    std::vector<std::uint8_t> expected = countingBytes(20);
    // Only the field at 1 to 4 fits completely. The next one starts at 18 and would need byte 21,
    // past the 20 given, so it must be skipped whole and not half swapped.
    std::reverse(expected.begin() + 1, expected.begin() + 5);
    EXPECT_EQ(payload, expected);
}

TEST(PayloadConvertersTest, ErrorLogEntriesAreConvertedAtTheirStride)
{
    std::vector<std::uint8_t> payload = countingBytes(1292);
    PayloadConverters::byteSwapFields(payload.data(), 1292,
                                      PayloadConverters::SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG_FIELDS);
    // The 64th entry starts at 1268. Its four-byte field at 1276 takes the value from 1279, and
    // its two-byte field at 1284 takes the one from 1285, each cut to eight bits as in
    // countingBytes.
    const std::uint32_t lastEntry = 8 + 63 * 20;
    EXPECT_EQ(payload[lastEntry + 8], static_cast<std::uint8_t>(lastEntry + 11));
    EXPECT_EQ(payload[lastEntry + 16], static_cast<std::uint8_t>(lastEntry + 17));
    // The trailing field occupies 1288 to 1291, the last four bytes of the 1292 supplied, so a
    // bounds check that is one too strict fails here.
    EXPECT_EQ(payload[1288], static_cast<std::uint8_t>(1291));
}

TEST(PayloadConvertersTest, PMSVersion100UsesTheFirstLayout)
{
    std::vector<std::uint8_t> sample(5464, 0);
    putDWord(sample, 4, 100);
    const auto layout = convertPMSData(sample.data(), 5464, false, 3, 8);
    EXPECT_EQ(layout.volumeStride, 64u);
    EXPECT_EQ(layout.physicalStride, 52u);
    EXPECT_EQ(layout.volumeValidLength, 32u);
    EXPECT_EQ(layout.physicalValidLength, 0u);
    EXPECT_EQ(layout.firstVolumeRecord, 88u);
    // Three volume records of 64 bytes follow the 88-byte start, which puts the physical records
    // at 280.
    EXPECT_EQ(layout.firstPhysicalRecord, 88u + 64u * 3u);
}

TEST(PayloadConvertersTest, PMSVersion110WithHeaderOffsetsReadsThem)
{
    std::vector<std::uint8_t> sample(5464, 0);
    putDWord(sample, 4, 110);
    // Computed placement would give 88 and 88 + 4 * 320 = 1368, so 200 and 3000 can only come from
    // these two header fields.
    putDWord(sample, 80, 200);
    putDWord(sample, 84, 3000);
    const auto layout = convertPMSData(sample.data(), 5464, true, 4, 16);
    EXPECT_EQ(layout.volumeStride, 320u);
    EXPECT_EQ(layout.physicalStride, 52u);
    EXPECT_EQ(layout.volumeValidLength, 320u);
    EXPECT_EQ(layout.physicalValidLength, 28u);
    EXPECT_EQ(layout.firstVolumeRecord, 200u);
    EXPECT_EQ(layout.firstPhysicalRecord, 3000u);
}

TEST(PayloadConvertersTest, PMSWithoutVolumesPutsPhysicalRecordsFirst)
{
    std::vector<std::uint8_t> sample(5464, 0);
    putDWord(sample, 4, 105);
    // With a volume count of zero, nothing lies between the start of the records and the physical
    // ones.
    EXPECT_EQ(convertPMSData(sample.data(), 5464, false, 0, 4).firstPhysicalRecord, 88u);
}

TEST(PayloadConvertersTest, PMSWithATinyBufferReadsNothingOutside)
{
    // Six bytes end inside the version field at 4 to 7 and far before the offsets at 80 and 84, so
    // the default start of 88 has to be used.
    std::vector<std::uint8_t> sample(6, 0);
    const auto layout = convertPMSData(sample.data(), 6, true, 1000, 1000);
    EXPECT_EQ(layout.firstVolumeRecord, 88u);
}

TEST(PayloadConvertersTest, LittleEndianHelpersKeepHostOrderOnThisHost)
{
    EXPECT_EQ(hostToLittleEndian64(0x0102030405060708ull), 0x0102030405060708ull);
}

} // namespace
