/*
 * Scripts one controller in the fake library, then lets a second thread build controller iterators
 * and invalidate that controller's cache while the main thread repeats the same read. The tree and
 * its replies are in place before the thread starts, so neither loop changes the script. The join
 * keeps the fixture alive until the second thread has finished.
 */
#include "FakeLibrary.h"

#include "operations/topology/ArrayControllerIterator.h"
#include "transport/CacheStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace TransportTest;

constexpr int ROUNDS = 200;

// The command thread sends and reads while an event thread re-enumerates and empties the
// cache: the transport lock serialises them (the ThreadSanitizer build checks it).
TEST_F(FakeLibraryTest, TheCacheAndTheWalksServeTwoThreadsAtOnce)
{
    FakeReveVad::Node& hostArray = model->addClass(2);
    FakeReveVad::Node& controller = model->addChild(hostArray, 0x8000);
    ReveVad::REVEVAD_HOST_DEVICE_INFO host{};
    host.busType = 2;
    model->setInfo(controller, 1, host);
    controller.tolkReplies[0x64] = {0, FakeReveVad::Bytes(512), 0, 0};
    controller.tolkReplies[0x12] = {0, FakeReveVad::Bytes(64, 1), 0, 0};
    const IMHandle handle = enumerate(openClass(0x4002), 0x8000, 1).at(0);

    std::thread events([handle] {
        for (int round = 0; round < ROUNDS; ++round) {
            ArrayControllerIterator controllers;
            EXPECT_EQ(controllers.size(), 1U);
            CacheMod::cacheModInvalidateDevice(handle, true);
        }
    });
    for (int round = 0; round < ROUNDS; ++round) {
        TolkSend read;
        read.opcode = 0x12;
        // The buffer starts as 64 zero bytes, so finding 64 ones proves that this round filled it.
        read.data = FakeReveVad::Bytes(64);
        EXPECT_EQ(read.send(handle), 0U);
        EXPECT_EQ(read.data, FakeReveVad::Bytes(64, 1));
    }
    events.join();
}

} // namespace
