#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/records/DumpRecord.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "operations/control/ReadSerialOutputBuffer.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// The serial output buffer read of a storage system against a recording device: the reads it
// makes, the dump it publishes for each byte order, and the replies it refuses.
namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Result = Interface::MAVEMod::OperationReturn;
using namespace ReadsTest;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

constexpr IMHandle BOX = 0x4300;

// The buffer as the controller sends it: big-endian header words with the marker bytes
// A5 A5 5A 5A at offset 4, and the ring as given.
Bytes wireBuffer(std::uint32_t version, std::uint32_t length, std::uint32_t wrapped, std::uint32_t split, const std::string& ring)
{
    Bytes bytes(std::max<std::uint32_t>(length, 12), 0);
    const std::uint32_t words[] = {version, 0, length, wrapped, split, 1, 0xBEEF};
    for (std::size_t w = 0; w < 7 && 4 * w + 4 <= bytes.size(); ++w)
        for (int b = 0; b < 4; ++b)
            bytes[4 * w + b] = static_cast<std::uint8_t>(words[w] >> (24 - 8 * b));
    const std::uint8_t marker[] = {0xA5, 0xA5, 0x5A, 0x5A};
    std::copy(std::begin(marker), std::end(marker), bytes.begin() + 4);
    std::copy(ring.begin(), ring.begin() + std::min<std::size_t>(ring.size(), bytes.size() > 1024 ? bytes.size() - 1024 : 0),
              bytes.begin() + std::min<std::size_t>(1024, bytes.size()));
    return bytes;
}

std::uint32_t allocation(const Bytes& cdb)
{
    return static_cast<std::uint32_t>(cdb[6] << 16 | cdb[7] << 8 | cdb[8]);
}

struct SOBRig {
    SOBRig()
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX;
        system = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(
                                               new Schema::StorageSystem(path, 32, 128, "CHASSIS7", "MALVORTH 2000   ", "")));
    }

    void serve(const Bytes& buffer)
    {
        stub.scsi = [buffer](IMHandle, const Bytes& cdb) {
            StubReply reply;
            reply.data.assign(buffer.begin(), buffer.begin() + std::min<std::size_t>(buffer.size(), allocation(cdb)));
            return std::optional<StubReply>(reply);
        };
    }

    Core::OperationReturn run()
    {
        Operations::ReadSerialOutputBuffer read;
        return read.visit(*system);
    }

    ControllerStub stub;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> system;
};

DumpRecord diagnosticData(const Core::OperationReturn& result)
{
    const Core::AttributeValue value = result.GetValue(Records::ATTR_NAME_DIAGNOSTIC_DATA);
    const DumpRecord* record = value.GetAs<DumpRecord>();
    return record != nullptr ? *record : DumpRecord();
}

std::vector<DumpRecord> childrenOf(const DumpRecord& record)
{
    return std::vector<DumpRecord>(record->BeginAttribute(), record->EndAttribute());
}

std::string keyText(const DumpRecord& record, const char* key)
{
    const AttributeMap map = Diagnostics::recordMap(*record);
    const auto found = map.find(key);
    return found == map.end() ? "<none>" : std::string(found->second.toString().view());
}

// Name=value of each member, the text member last.
std::vector<std::string> membersOf(const DumpRecord& structure)
{
    std::vector<std::string> members;
    for (const DumpRecord& member : childrenOf(structure))
        members.push_back(keyText(member, Records::ATTR_NAME_NAME) + "=" + keyText(member, Records::ATTR_NAME_VALUE));
    return members;
}

TEST(ReadSerialOutputBuffer, ReadsUntilTheLengthSettlesAndDumpsTheBuffer)
{
    SOBRig rig;
    rig.serve(wireBuffer(2, 1036, 1, 4, "ab\ncd\nef\ngh!"));
    const Core::OperationReturn result = rig.run();
    EXPECT_TRUE(result.IsSuccess());
    ASSERT_EQ(rig.stub.scsiSent.size(), 2u);
    EXPECT_EQ(rig.stub.scsiSent[0].cdb, (Bytes{0x3C, 0x05, 0, 0, 0, 0, 0x00, 0x04, 0x00, 0}));
    EXPECT_EQ(allocation(rig.stub.scsiSent[1].cdb), 1036u);
    const DumpRecord data = diagnosticData(result);
    ASSERT_TRUE(data);
    const std::vector<DumpRecord> structures = childrenOf(data);
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(keyText(structures[0], Records::ATTR_NAME_NAME), "SERIAL_OUTPUT_BUFFER");
    EXPECT_EQ(membersOf(structures[0]),
              (std::vector<std::string>{"dwVersion=0x00000002", "dwSignature=0xA5A55A5A", "dwLength=0x0000040C",
                                        "dwWrapped=0x00000001", "dwSplitOffset=0x00000004", "dwLockupValid=0x00000001",
                                        "dwLockupCode=0x0000BEEF", "bSerialOutput=ef\ngh!ab\nc"}));
    const DumpRecord text = childrenOf(structures[0]).back();
    EXPECT_EQ(keyText(text, Records::ATTR_NAME_TYPE), "char []");
    EXPECT_EQ(keyText(text, Records::ATTR_NAME_SIZE), "10");
    EXPECT_EQ(keyText(childrenOf(structures[0]).front(), Records::ATTR_NAME_SIZE), "4");
}

// A version 0 or 1 buffer has its ring's words in big-endian order too.
TEST(ReadSerialOutputBuffer, OlderBuffersHaveTheirRingWordsTurned)
{
    SOBRig rig;
    rig.serve(wireBuffer(1, 1032, 0, 8, "dcbahgfe"));
    const std::vector<DumpRecord> structures = childrenOf(diagnosticData(rig.run()));
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(membersOf(structures[0]).back(), "bSerialOutput=abcdefgh");
}

TEST(ReadSerialOutputBuffer, LengthChangingBetweenReadsIsReadAgain)
{
    SOBRig rig;
    int reads = 0;
    rig.stub.scsi = [&reads](IMHandle, const Bytes& cdb) {
        ++reads;
        const Bytes buffer = wireBuffer(2, reads == 1 ? 2048 : 2052, 0, 1, "x");
        StubReply reply;
        reply.data.assign(buffer.begin(), buffer.begin() + std::min<std::size_t>(buffer.size(), allocation(cdb)));
        return std::optional<StubReply>(reply);
    };
    EXPECT_TRUE(rig.run().IsSuccess());
    ASSERT_EQ(rig.stub.scsiSent.size(), 3u);
    EXPECT_EQ(allocation(rig.stub.scsiSent[1].cdb), 2048u);
    EXPECT_EQ(allocation(rig.stub.scsiSent[2].cdb), 2052u);
}

TEST(ReadSerialOutputBuffer, FailedReadIsRecordedInsideTheDump)
{
    SOBRig rig;
    rig.stub.scsi = [](IMHandle, const Bytes&) { return std::optional<StubReply>(StubReply::checkCondition(5, 0x24)); };
    const Core::OperationReturn result = rig.run();
    EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    const std::vector<DumpRecord> structures = childrenOf(diagnosticData(result));
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(keyText(structures[0], Records::ATTR_NAME_NAME), "SERIAL_OUTPUT_BUFFER");
    const std::vector<DumpRecord> members = childrenOf(structures[0]);
    ASSERT_FALSE(members.empty());
    for (const DumpRecord& member : members)
        EXPECT_STREQ(member->first.c_str(), Records::ATTR_NAME_ERROR);
}

// A buffer that breaks the ring's rules publishes no member and fails; nothing is read past
// its end.
TEST(ReadSerialOutputBuffer, BufferBreakingTheRingsRulesFails)
{
    struct Case {
        const char* name;
        std::uint32_t length;
        std::uint32_t split;
    };
    const Case cases[] = {{"shorter than its header", 16, 0}, {"split past the ring", 1030, 7}};
    for (const Case& c : cases) {
        SOBRig rig;
        rig.serve(wireBuffer(2, c.length, 0, c.split, "abcdef"));
        const Core::OperationReturn result = rig.run();
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE) << c.name;
        const std::vector<DumpRecord> structures = childrenOf(diagnosticData(result));
        ASSERT_EQ(structures.size(), 1u) << c.name;
        EXPECT_TRUE(childrenOf(structures[0]).empty()) << c.name;
    }
}

} // namespace
