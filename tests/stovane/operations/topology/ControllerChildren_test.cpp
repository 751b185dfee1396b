/*
 * Checks the operations that add children to a controller or a drive: the paired controller, the
 * phys of a physical drive and the remote volumes. Each test scripts a raw reply or fills the fake
 * library's records, performs one discovery and compares the published children with the bytes it
 * put in. Filter tests cover which controllers and drives are offered the operations. A last test,
 * which needs no controller, covers attribute values that hold a list. Replies are scripted before
 * the discovery, and one that is left out makes the read fail.
 */
#include "OperationTestFixture.h"

#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "operations/topology/DiscoverPairedController.h"
#include "operations/topology/DiscoverPhy.h"
#include "operations/topology/DiscoverRemoteVolumes.h"
#include "schema/PhysicalDrive.h"

namespace {

using namespace OperationTest;
using FakeReveVad::Node;
namespace Paired = Interface::StorageMod::PairedController;
namespace PhyNames = Interface::StorageMod::Phy;
namespace Volume = Interface::StorageMod::RemoteVolume;

constexpr IMHandle CONTROLLER = 3;

class ControllerChildren : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        // The second argument gives the controller SAS features. The phy tests depend on it, since
        // a drive behind a controller added with false is refused.
        controller = &addController(CONTROLLER, true);
    }

    Schema::ArrayController* controller = nullptr;
};

// Status and reason are the bytes at 2 and 3 of the reply; pairing is the text the child should
// show.
struct PairingCase {
    std::uint8_t status;
    std::uint8_t reason;
    const char* pairing; // null: no partner child
};

// The casts are needed because a std::uint8_t is streamed as a character, which would make a
// status such as 0x08 unreadable in the test output.
void PrintTo(const PairingCase& c, std::ostream* out) { *out << "status " << unsigned(c.status) << ", reason " << unsigned(c.reason); }

class PairedControllerDiscovery : public ControllerChildren, public testing::WithParamInterface<PairingCase> {};

// The partner's serial is present in each reply, yet it may be published only when the pairing
// status is paired. In the failed states a child exists without it, and in the remaining states
// there is no child at all.
TEST_P(PairedControllerDiscovery, TheControllerStatusDecidesThePartnerAndItsPairing)
{
    router.onTolk(CONTROLLER, SENSE_REDUNDANT_PARAMETERS_OPCODE,
                  ReplyBuilder(512).byte(2, GetParam().status).byte(3, GetParam().reason).text(48, "PARTNER ").reply());
    EXPECT_TRUE(perform<Operations::DiscoverPairedController>(*controller).IsSuccess());
    const auto children = childrenOf(*controller);
    if (GetParam().pairing == nullptr) {
        EXPECT_TRUE(children.empty());
        return;
    }
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(text(*children[0], Paired::ATTR_NAME_PAIRING_STATUS), GetParam().pairing);
    // Making a std::string compares the characters; two plain pointers would compare addresses.
    const bool paired = std::string(GetParam().pairing) == Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED;
    EXPECT_EQ(children[0]->HasAttribute(Paired::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER), paired);
    if (paired) {
        EXPECT_EQ(text(*children[0], Paired::ATTR_NAME_PAIRED_CONTROLLER_SERIAL_NUMBER), "PARTNER ") << "blanks are kept";
    }
}

// With status 0x08 the reason picks the kind of failure, and a reason without a text of its own,
// such as 7, gives the unknown one. Status 0x0B means paired even though its reason is 2, so the
// reason counts only for a failure. 0x02 and 0x00 give no partner.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PairedControllerDiscovery,
    testing::Values(PairingCase{0x08, 1, Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_NOT_INSTALLED},
                    PairingCase{0x08, 4, Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_FIRMWARE_MISMATCH},
                    PairingCase{0x08, 7, Paired::ATTR_VALUE_PAIRING_STATUS_FAIL_UNKNOWN_REASON},
                    PairingCase{0x0B, 2, Paired::ATTR_VALUE_PAIRING_STATUS_PAIRED},
                    PairingCase{0x02, 0, nullptr}, PairingCase{0x00, 0, nullptr}));

// No reply is scripted for this controller, so the read itself fails. That is different from a
// read that succeeds and reports no partner, which is a success without children.
TEST_F(ControllerChildren, AFailedRedundancyReadIsTheResultAndGivesNoPartner)
{
    const Core::OperationReturn result = perform<Operations::DiscoverPairedController>(*controller);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(childrenOf(*controller).empty());
}

// The steps build on one another on the same controller: it starts without a firmware family and
// is refused, gets the family and is accepted, then gets a model name that is refused in spite of
// the family.
TEST_F(ControllerChildren, OnlyZoqKestovControllersOfOtherModelsPair)
{
    EXPECT_FALSE(filter<Operations::DiscoverPairedController>(controller->GetSharedPtr()).m_available);
    controller->PublishPrivateAttribute(Core::PrivateAttribute(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                               Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV))));
    EXPECT_TRUE(filter<Operations::DiscoverPairedController>(controller->GetSharedPtr()).m_available);
    controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS));
    EXPECT_FALSE(filter<Operations::DiscoverPairedController>(controller->GetSharedPtr()).m_available);
}

TEST_F(ControllerChildren, PhysOfADriveComeFromItsIdentifyReply)
{
    auto* drive = new Schema::PhysicalDrive(0, 4, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    // The shared pointer made here owns the drive from now on, and the raw pointer stays valid as
    // long as the controller keeps its child.
    controller->PublishDevice(Common::shared_ptr<Core::Device>(drive));
    router.onTolk(CONTROLLER, IDENTIFY_PHYSICAL_DRIVE_OPCODE, [](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
        // Answering only for index 4, the one the drive was created with, proves that the
        // operation asks for the right drive; any other index would make the read fail.
        if (physicalIndexOf(call) != 4) {
            return std::nullopt;
        }
        // The count at byte 194 is 300 but the tables hold 256 entries, so the count is cut to
        // 256. The attached types start at 196, the two-byte indexes at 708 and the link rates at
        // 1224. The last index entry ends at 708 + 512 = 1220, just before the link rates; reading
        // 300 entries would run from one table into the next.
        return ReplyBuilder(2048).word(194, 300).byte(196, 1).byte(197, 0xFF).word(708, 17).byte(1224, 9).reply();
    });
    EXPECT_TRUE(perform<Operations::DiscoverPhy>(*drive).IsSuccess());
    const auto phys = childrenOf(*drive);
    ASSERT_EQ(phys.size(), 256U) << "a phy count above the tables' 256 entries reads 256";
    EXPECT_EQ(text(*phys[0], PhyNames::ATTR_NAME_STATUS), PhyNames::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(text(*phys[0], PhyNames::ATTR_NAME_NEGOTIATED_LINK_RATE), PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS);
    const Common::Any index = phys[0]->GetPrivateValue(PhyNames::ATTR_NAME_ATTACHED_TOLK_INDEX);
    // get() yields a null pointer when the value holds another type, so the type is checked before
    // the value is read.
    ASSERT_NE(index.get<std::uint16_t>(), nullptr);
    EXPECT_EQ(*index.get<std::uint16_t>(), 17);
    // Type 0xFF marks a phy with nothing attached. It gets a status but neither a link rate nor an
    // attached type, so code that reads those must first check that they exist.
    EXPECT_EQ(text(*phys[1], PhyNames::ATTR_NAME_STATUS), PhyNames::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
    EXPECT_FALSE(phys[1]->HasAttribute(PhyNames::ATTR_NAME_NEGOTIATED_LINK_RATE));
    EXPECT_FALSE(phys[1]->HasPrivateAttribute(PhyNames::ATTR_NAME_ATTACHED_DEVICE_TYPE));
}

// Each phy reads its own entry of every table: one byte apart in the attached-type and
// link-rate tables, two bytes apart in the attached-index table.
TEST_F(ControllerChildren, EveryPhyReadsItsOwnEntryOfEachTable)
{
    auto* drive = new Schema::PhysicalDrive(0, 4, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    controller->PublishDevice(Common::shared_ptr<Core::Device>(drive));
    router.onTolk(CONTROLLER, IDENTIFY_PHYSICAL_DRIVE_OPCODE, ReplyBuilder(2048)
                                                                  .word(194, 4)
                                                                  .bytes(196, {0xFF, 1, 2, 3})
                                                                  .word(708, 0x0101)
                                                                  .word(710, 0x0202)
                                                                  .word(712, 0x0303)
                                                                  .word(714, 0x0404)
                                                                  .bytes(1224, {0, 8, 9, 10})
                                                                  .reply());
    EXPECT_TRUE(perform<Operations::DiscoverPhy>(*drive).IsSuccess());
    const auto phys = childrenOf(*drive);
    ASSERT_EQ(phys.size(), 4U);
    EXPECT_EQ(text(*phys[0], PhyNames::ATTR_NAME_STATUS), PhyNames::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
    // Codes 8, 9 and 10 stand for 1.5, 3.0 and 6.0 Gbps. The null at index 0 only keeps the array
    // in step with the phy numbers and is not read, because the loop starts at 1.
    const char* rates[] = {nullptr, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS,
                           PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS};
    for (std::size_t i = 1; i < phys.size(); ++i) {
        EXPECT_EQ(text(*phys[i], PhyNames::ATTR_NAME_STATUS), PhyNames::ATTR_VALUE_STATUS_OK) << i;
        EXPECT_EQ(text(*phys[i], PhyNames::ATTR_NAME_NEGOTIATED_LINK_RATE), rates[i]) << i;
        const Common::Any type = phys[i]->GetPrivateValue(PhyNames::ATTR_NAME_ATTACHED_DEVICE_TYPE);
        ASSERT_NE(type.get<std::uint8_t>(), nullptr) << i;
        EXPECT_EQ(*type.get<std::uint8_t>(), i) << i;
        const Common::Any index = phys[i]->GetPrivateValue(PhyNames::ATTR_NAME_ATTACHED_TOLK_INDEX);
        ASSERT_NE(index.get<std::uint16_t>(), nullptr) << i;
        // Phy 2 reads the word at 708 + 2 * 2 = 712, which is 0x0303 = 0x0101 * 3. Stepping one
        // byte per phy instead of two would mix neighbouring entries and give another number.
        EXPECT_EQ(*index.get<std::uint16_t>(), 0x0101 * (i + 1)) << i;
    }
}

// The drive itself is an ordinary one; the refusal comes from its parent, which was added without
// SAS features. The drive therefore has to be published under that controller before the filter is
// asked.
TEST_F(ControllerChildren, APhyOfADriveBehindAControllerWithoutSasFeaturesIsUnavailable)
{
    Schema::ArrayController& legacy = addController(4, false);
    auto* drive = new Schema::PhysicalDrive(0, 1, Schema::PhysicalDrive::DRIVE_TYPE_DATA);
    legacy.PublishDevice(Common::shared_ptr<Core::Device>(drive));
    EXPECT_EQ(text(filter<Operations::DiscoverPhy>(drive->GetSharedPtr()),
                   Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SAS_FEATURES_NOT_SUPPORTED);
}

// The braces zero the whole record. The copied product id thus ends in zeros although memcpy
// brings no terminator, and leaving the copy out gives an id made of NULs only.
ReveVad::REVEVAD_DRIVE_INFO remoteDrive(std::uint8_t remote, std::uint16_t usage, bool productIdOfNuls)
{
    ReveVad::REVEVAD_DRIVE_INFO info{};
    std::strcpy(info.deviceNode, "sdq");
    info.deviceNodeEnd = usage;
    info.externalFlag = remote;
    if (!productIdOfNuls) {
        std::memcpy(info.enclosureProductId, "D2700", 5);
    }
    return info;
}

TEST_F(ControllerChildren, RemoteVolumesAreTheRemoteLogicalDrivesOfTheController)
{
    Node& hostArray = model->addClass(2);
    Node& node = model->addChild(hostArray, 0x8000);
    // The controller must carry the handle the library gives its node, so the node is enumerated
    // first and the handle checked against it. Otherwise the volumes would be looked up under the
    // wrong device.
    const IMHandle handle = TransportTest::enumerate(TransportTest::openClass(0x4002), 0x8000, 1).at(0);
    ASSERT_EQ(handle, TransportTest::handleOf(node));
    Schema::ArrayController& owner = addController(handle);
    Node& remote = model->addChild(node, 0x800A);
    // The upper part of 0x10005 is not part of the volume number: its low 16 bits are 5, and "5"
    // is what is published.
    model->setInfo(remote, 11, ReveVad::REVEVAD_TOLK_INFO{0x10005});
    // The usage value 0xFFFE goes with a volume that is expected to be reported as not in use.
    model->setInfo(remote, 7, remoteDrive(1, 0xFFFE, true));
    Node& local = model->addChild(node, 0x800A);
    model->setInfo(local, 11, ReveVad::REVEVAD_TOLK_INFO{6});
    model->setInfo(local, 7, remoteDrive(0, 1, false));
    EXPECT_TRUE(perform<Operations::DiscoverRemoteVolumes>(owner).IsSuccess());
    const auto volumes = childrenOf(owner);
    ASSERT_EQ(volumes.size(), 1U) << "a drive without the remote flag is no remote volume";
    EXPECT_EQ(text(*volumes[0], Volume::ATTR_NAME_VOLUME_NUMBER), "5");
    EXPECT_EQ(text(*volumes[0], Volume::ATTR_NAME_VOLUME_IN_USE), Volume::ATTR_VALUE_VOLUME_IN_USE_FALSE);
    // The identifier was never filled in, so its zero bytes print as 32 zeros. The child's key
    // joins that text with the volume number, which still tells volumes apart when their
    // identifiers are alike.
    EXPECT_EQ(text(*volumes[0], Volume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), std::string(32, '0'));
    EXPECT_FALSE(volumes[0]->HasAttribute(Volume::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID)) << "a product id of NULs is no text";
    EXPECT_EQ(text(*volumes[0], Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "RV:" + std::string(32, '0') + ",V:5");
}

// An attribute that holds a list of values prints as its elements joined by blanks and equals
// another list of the same elements in any order.
TEST(MultiValuedAttribute, CopiesPrintsAndComparesAsAList)
{
    using List = Common::list<Core::AttributeValue, Common::DefaultAllocator>;
    List forward;
    forward.push_back(Core::AttributeValue("x"));
    forward.push_back(Core::AttributeValue("y"));
    forward.push_back(Core::AttributeValue("z"));
    List backward;
    backward.push_back(Core::AttributeValue("z"));
    backward.push_back(Core::AttributeValue("y"));
    backward.push_back(Core::AttributeValue("x"));
    // The comparison ignores order but not length, so x, y, z equals z, y, x while x, y alone does
    // not. The printed form is no substitute for it: the text "x y z" prints the same and is still
    // unequal to the list.
    const Core::AttributeValue value(forward);
    EXPECT_EQ(std::string(value.toString().c_str()), "x y z");
    EXPECT_TRUE(value == Core::AttributeValue(backward));
    List shorter;
    shorter.push_back(Core::AttributeValue("x"));
    shorter.push_back(Core::AttributeValue("y"));
    EXPECT_FALSE(value == Core::AttributeValue(shorter));
    EXPECT_FALSE(value == Core::AttributeValue("x y z")) << "a text is no list";
    Core::AttributeSource device;
    // Publishing an empty list leaves no attribute behind, so a reader sees it as missing and not
    // as present with an empty text.
    Core::AttributePublisher::PublishAttribute(device, Core::Attribute("EMPTY", Core::AttributeValue(List())));
    EXPECT_FALSE(device.HasAttribute("EMPTY"));
}

}  // namespace
