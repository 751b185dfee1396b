// The request rule of the requesting devices: which node of a chain answers a request.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "libtrsimgr/DATA/RequestingDevice.h"

using namespace ReveVad;

namespace {

using Info = REVEVAD_HOST_DEVICE_INFO;

struct Head;

// A head node that answers host information in its head form, its later form, or both,
// with a status of its choice, and records the target it was given.
struct Head : RequestChainNode, ReadOp<void, Info>, ReadOp<Head, Info>, ReadOp<void, std::string>, ReadOp<void, ClassTypeStruct> {
    explicit Head(RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)) {}

    // The head form. It returns headStatus even after filling in the record, so a test can see
    // whether a failure is passed on or makes the search go further.
    std::uint32_t read(void* target, Info* info) override
    {
        headTarget = target;
        info->slotNumber = 1;
        return headStatus;
    }
    // Fails on purpose: if the device chose this form for its own head, the first test would see
    // commandFailed instead of success.
    std::uint32_t read(Head*, Info*) override { return Result::commandFailed; }
    std::uint32_t read(void*, std::string* text) override
    {
        ++identifierAsked;
        *text = identifier;
        return Result::success;
    }
    std::uint32_t read(void* target, ClassTypeStruct* value) override
    {
        classTarget = target;
        value->classType = 2;
        return Result::success;
    }

    std::uint32_t headStatus = Result::success;
    // Both targets start at a non-null address, so a null found later must have been passed in by
    // a call.
    void* headTarget = &headStatus;
    void* classTarget = &headStatus;
    std::string identifier;
    int identifierAsked = 0;
};

// A head that answers nothing itself.
struct PlainHead : RequestChainNode {
    explicit PlainHead(RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)) {}
};

// A later node that answers on behalf of a PlainHead, with its slot number as mark.
struct Later : RequestChainNode, ReadOp<PlainHead, Info>, ReadOp<void, ClassTypeStruct>, WriteOp<PlainHead, ScsiRequestStruct> {
    // The mark comes back as the slot number and so tells which of several such nodes answered.
    Later(std::uint16_t mark, RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)), mark(mark) {}

    // Keeps the head it was given, so that a test can check on whose behalf the node was asked.
    std::uint32_t read(PlainHead* head, Info* info) override
    {
        target = head;
        info->slotNumber = mark;
        return Result::success;
    }
    std::uint32_t read(void* head, ClassTypeStruct* value) override
    {
        classTarget = head;
        value->classType = 5;
        return Result::success;
    }
    std::uint32_t write(PlainHead*, ScsiRequestStruct* request) override
    {
        request->request->scsiStatus = 4;
        return Result::success;
    }

    std::uint16_t mark;
    PlainHead* target = nullptr;
    void* classTarget = nullptr;
};

// A later node that offers only the head form, so it is never asked for another head.
struct HeadFormOnly : RequestChainNode, ReadOp<void, Info> {
    explicit HeadFormOnly(RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)) {}
    // Would report success without touching the record, so being asked by mistake would show as
    // success with slot number 0.
    std::uint32_t read(void*, Info*) override { return Result::success; }
};

// Fixes the object type, leaving the head class as the one thing that varies between the tests.
template <class T>
using Device = RequestingDevice<T, ObjectType::hostController>;

std::uint32_t readInfo(ManageableDevice& device, Info& info)
{
    std::uint32_t size = sizeof info;
    return device.funcGetObjInfo(0, &info, &size);
}

} // namespace

TEST(RequestingDevice, AHeadFormAnswersWithANullTargetAndItsStatusStands)
{
    RequestChainNode::Sp later(new Later(9, RequestChainNode::Sp()));
    // The raw pointer is kept to inspect and change the node. The chain owns it from the next line
    // on, so it is valid as long as the device is.
    auto* head = new Head(later);
    Device<Head> device{RequestChainNode::Sp(head)};
    Info info{};
    EXPECT_EQ(readInfo(device, info), Result::success);
    EXPECT_EQ(head->headTarget, nullptr);
    EXPECT_EQ(+info.slotNumber, 1);
    // The failure is the final answer. The device does not try another form or a later node after
    // the head has replied.
    head->headStatus = Result::commandFailed;
    EXPECT_EQ(readInfo(device, info), Result::commandFailed);
    EXPECT_EQ(device.objectType(), ObjectType::hostController);
}

TEST(RequestingDevice, TheLaterNodeNearestTheHeadAnswersGivenTheHead)
{
    // The chain is built from its end: PlainHead, HeadFormOnly, the node marked 2, the node marked
    // 3. The search passes over HeadFormOnly, stops at 2 and does not reach 3.
    RequestChainNode::Sp far(new Later(3, RequestChainNode::Sp()));
    auto* nearNode = new Later(2, far);
    RequestChainNode::Sp nearer(nearNode);
    auto* head = new PlainHead(RequestChainNode::Sp(new HeadFormOnly(nearer)));
    Device<PlainHead> device{RequestChainNode::Sp(head)};
    Info info{};
    EXPECT_EQ(readInfo(device, info), Result::success);
    EXPECT_EQ(+info.slotNumber, 2);
    EXPECT_EQ(nearNode->target, head);
    EXPECT_EQ(device.head(), head);
}

TEST(RequestingDevice, ALaterNodeWithOnlyTheHeadFormIsNotAsked)
{
    Device<PlainHead> device{RequestChainNode::Sp(new PlainHead(RequestChainNode::Sp(new HeadFormOnly({}))))};
    Info info{};
    EXPECT_EQ(readInfo(device, info), Result::notSupported);
    // Class type and identifier have no status to return, so an unanswered question gives 0 and an
    // empty text.
    EXPECT_EQ(device.classType(), 0u);
    EXPECT_EQ(device.identifier(), "");
}

TEST(RequestingDevice, ClassTypeComesFromTheFirstNodeThatNamesOneGivenTheHead)
{
    auto* later = new Later(1, {});
    auto* head = new PlainHead(RequestChainNode::Sp(later));
    Device<PlainHead> device{RequestChainNode::Sp(head)};
    EXPECT_EQ(device.classType(), 5u);
    // A later node is told whose class type is wanted, whereas a head answering for itself is
    // given null, as the second half shows.
    EXPECT_EQ(later->classTarget, static_cast<void*>(head));

    auto* answering = new Head({});
    Device<Head> headDevice{RequestChainNode::Sp(answering)};
    EXPECT_EQ(headDevice.classType(), 2u);
    EXPECT_EQ(answering->classTarget, nullptr);
}

TEST(RequestingDevice, TheIdentifierIsAskedUntilItIsNotEmpty)
{
    auto* head = new Head({});
    Device<Head> device{RequestChainNode::Sp(head)};
    // An empty answer is not kept, so the second call asks the node again and the counter reaches
    // 2.
    EXPECT_EQ(device.identifier(), "");
    EXPECT_EQ(device.identifier(), "");
    EXPECT_EQ(head->identifierAsked, 2);
    head->identifier = "ctrl 1";
    EXPECT_EQ(device.identifier(), "ctrl 1");
    head->identifier = "ctrl 2";
    // The first text that is not empty is stored. The third question brought "ctrl 1", and this
    // call no longer reaches the node, so the counter stays at 3.
    EXPECT_EQ(device.identifier(), "ctrl 1");
    EXPECT_EQ(head->identifierAsked, 3);
}

TEST(RequestingDevice, AChainWhoseFirstNodeIsNotTheHeadClassAnswersNothing)
{
    RequestChainNode::Sp later(new Later(1, {}));
    // The first node is a PlainHead where a Head is expected, so head() is null. The Later behind
    // it could name class type 5, but without a head the chain is not searched and the answer is
    // 0.
    Device<Head> device{RequestChainNode::Sp(new PlainHead(later))};
    Info info{};
    EXPECT_EQ(readInfo(device, info), Result::notSupported);
    EXPECT_EQ(device.classType(), 0u);
    EXPECT_EQ(device.head(), nullptr);
    // A device over an empty chain can be built and used, and its operations answer notSupported.
    Device<Head> empty{RequestChainNode::Sp()};
    EXPECT_EQ(empty.funcOpenObj(), Result::notSupported);
}

TEST(RequestingDevice, ScsiRequestsThroughEitherInterfaceNeverTouchTheReply)
{
    Device<PlainHead> device{RequestChainNode::Sp(new PlainHead(RequestChainNode::Sp(new Later(1, {}))))};
    // A page without access rights: reading or writing any byte of it ends the process with a
    // signal. Passing it as the reply proves that the reply is not touched.
    void* page = mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
    auto* untouchable = static_cast<REVEVAD_SCSI_REQUEST*>(page);
    REVEVAD_SCSI_REQUEST request{};
    EXPECT_EQ(device.funcControlObjInfo(1, &request, untouchable), Result::success);
    EXPECT_EQ(+request.scsiStatus, 4);
    // Cleared so that the second 4 must come from the second call.
    request.scsiStatus = 0;
    // The same object through its ScsiDevice base, whose entry point must lead to the same chain.
    ScsiDevice& scsi = device;
    EXPECT_EQ(scsi.funcControlObjInfo(1, &request, untouchable), Result::success);
    EXPECT_EQ(+request.scsiStatus, 4);
    REVEVAD_TOLK_REQUEST tolk{};
    // No node of this chain has an operation for this request type, so the null reply is not
    // looked at either.
    EXPECT_EQ(device.funcControlObjInfo(1, &tolk, nullptr), Result::notSupported);
    munmap(page, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

TEST(ManageableDevice, AnOperationNotOverriddenIsNotSupported)
{
    // Overrides just the three descriptive queries, so the operations called below end in the base
    // class's own versions.
    struct Bare : ManageableDevice {
        std::uint32_t objectType() const override { return 0; }
        std::uint32_t classType() const override { return 0; }
        std::string identifier() const override { return {}; }
    } bare;
    ManageableDevice::DeviceList children;
    REVEVAD_DRIVE_INFO drive{};
    REVEVAD_REG_NEW_DISK registration{};
    REVEVAD_CSMI_REQUEST csmi{};
    std::string text;
    EXPECT_EQ(bare.funcDiscover(0x8003, children), Result::notSupported);
    EXPECT_EQ(bare.funcOpenObj(), Result::notSupported);
    EXPECT_EQ(bare.funcCloseObj(), Result::notSupported);
    EXPECT_EQ(bare.funcGetObjInfo(0, &drive, nullptr), Result::notSupported);
    EXPECT_EQ(bare.funcGetObjInfo(0, text, nullptr), Result::notSupported);
    EXPECT_EQ(bare.funcSetObjInfo(0, &registration, nullptr), Result::notSupported);
    EXPECT_EQ(bare.funcControlObjInfo(0, &csmi, nullptr), Result::notSupported);
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    // Called through the ScsiDevice base, to cover the default that is declared there.
    ScsiDevice& scsi = bare;
    EXPECT_EQ(scsi.funcGetObjInfo(0, &address, nullptr), Result::notSupported);
}
