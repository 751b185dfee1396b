/*
 * Swaps the process-wide host through setHost, which returns the host it replaces, and has the
 * real one serving again before the local replacement is destroyed.
 */
#include "platform/Host.h"

#include <gtest/gtest.h>

#include "platform/RealHostIo.h"

namespace {

class MarkedHost : public Platform::RealHostIo {
public:
    // A fixed number tells this host from the real one by its answer as well as by its address.
    uid_t geteuid() override { return 4242; }
};

TEST(HostTest, RealHostServesByDefault)
{
    EXPECT_NE(dynamic_cast<Platform::RealHostIo*>(&Platform::host()), nullptr);
    EXPECT_EQ(Platform::host().geteuid(), ::geteuid());
}

TEST(HostTest, InstalledHostServesUntilReplaced)
{
    MarkedHost marked;
    Platform::HostIo* real = Platform::setHost(&marked);
    EXPECT_EQ(&Platform::host(), &marked);
    EXPECT_EQ(Platform::host().geteuid(), 4242u);

    EXPECT_EQ(Platform::setHost(real), &marked);
    EXPECT_EQ(&Platform::host(), real);
}

TEST(HostTest, NullRestoresTheRealHost)
{
    MarkedHost marked;
    Platform::HostIo* real = Platform::setHost(&marked);
    EXPECT_EQ(Platform::setHost(nullptr), &marked);
    EXPECT_EQ(&Platform::host(), real);
}

} // namespace
