// The choice among the operating-system variants, over a host whose system name, kernel
// release and appliance controller node the test sets.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "libtrsimgr/LINUXOS/OsVariants.h"
#include "libtrsimgr/LINUXOS/RokvaleLinux.h"
#include "support/ScratchHostIo.h"

using namespace OperatingSystem;

namespace {

class KernelHost : public TestSupport::ScratchHostIo {
public:
    int uname(struct utsname* result) override
    {
        if (!readable)
            return -1;
        *result = {};
        std::strncpy(result->sysname, sysname.c_str(), sizeof result->sysname - 1);
        std::strncpy(result->release, release.c_str(), sizeof result->release - 1);
        return 0;
    }

    bool readable = true;
    std::string sysname = "Linux";
    std::string release;
};

enum class Variant { none, appliance24, kernel24, kernel26, hypervisor };

Variant variantOf(OsInterface* os)
{
    if (os == nullptr)
        return Variant::none;
    if (dynamic_cast<X86K24RokvaleLinuxOs*>(os) != nullptr)
        return Variant::appliance24;
    if (dynamic_cast<X86Kernel24LinuxOs*>(os) != nullptr)
        return Variant::kernel24;
    if (dynamic_cast<X86Kernel26LinuxOs*>(os) != nullptr)
        return Variant::kernel26;
    return dynamic_cast<X86KernelVMLinuxOs*>(os) != nullptr ? Variant::hypervisor : Variant::none;
}

struct Case {
    const char* sysname;
    const char* release;
    bool applianceNode;
    Variant chosen;
};

const Case cases[] = {
    {"Linux", "2.4.21-4.ELsmp", false, Variant::kernel24},
    {"Linux", "2.4.21-4.ELsmp", true, Variant::appliance24},
    {"Linux", "2.6.9-42.ELsmp", false, Variant::kernel26},
    {"Linux", "3.10.0", true, Variant::kernel26},
    {"Linux", "6.1.0-18-amd64", false, Variant::kernel26},
    {"Linux", "2.5.1", false, Variant::none},
    {"Linux", "custom", false, Variant::none},
    {"VMkernel", "5.5.0", false, Variant::kernel26},
    {"VMkernel", "2.5.1", false, Variant::hypervisor},
};

} // namespace

TEST(OsVariants, TheFirstVariantThatAcceptsTheHostIsChosen)
{
    for (const Case& c : cases) {
        KernelHost host;
        host.sysname = c.sysname;
        host.release = c.release;
        if (c.applianceNode)
            host.createFile(RokvaleLinux::controllerNode);
        const std::unique_ptr<OsInterface> chosen(chooseOperatingSystem());
        EXPECT_EQ(variantOf(chosen.get()), c.chosen) << c.sysname << " " << c.release << " " << c.applianceNode;
    }
}

TEST(OsVariants, AHostWhoseReleaseCannotBeReadIsTakenForALaterKernel)
{
    KernelHost host;
    host.readable = false;
    const std::unique_ptr<OsInterface> chosen(chooseOperatingSystem());
    EXPECT_EQ(variantOf(chosen.get()), Variant::kernel26);
}

TEST(OsVariants, TheApplianceCarriesItsOwnDeviceNodeFormats)
{
    KernelHost host;
    host.release = "2.4.20";
    host.createFile(RokvaleLinux::controllerNode);
    const std::unique_ptr<OsInterface> appliance(chooseOperatingSystem());
    ASSERT_EQ(variantOf(appliance.get()), Variant::appliance24);
    const auto* consts = appliance->tryGetExternalPropertyInChain<DefaultLinux::Consts>();
    ASSERT_NE(consts, nullptr);
    EXPECT_STREQ(consts->controllerNodeFormat, "/dev/tvork/c%dd0/tvork/c%dd0");
    EXPECT_STREQ(consts->logicalDriveNodeFormat, "/dev/tvork/c%dd%d/disc");

    host.release = "3.10.0";
    const std::unique_ptr<OsInterface> standard(chooseOperatingSystem());
    ASSERT_EQ(variantOf(standard.get()), Variant::kernel26);
    EXPECT_STREQ(standard->tryGetExternalPropertyInChain<DefaultLinux::Consts>()->controllerNodeFormat,
                 "/dev/tvork/c%dd0");
}

TEST(OsVariants, ALaterPartKeepsTheRefusalOfAnEarlierOne)
{
    KernelHost host;
    host.release = "2.4.21";
    bool ok = false;
    X86K24RokvaleLinuxOs withoutApplianceNode(ok);
    EXPECT_FALSE(ok);
}

TEST(DefaultLinux, SuppliesItsServicesAndItsIdentifier)
{
    bool ok = false;
    DefaultLinux os(ok);
    EXPECT_TRUE(ok);
    std::string identifier;
    EXPECT_EQ(os.read(nullptr, &identifier), 0u);
    EXPECT_EQ(identifier, "WindowsOsSingleton");
    const auto* consts = os.tryGetExternalPropertyInChain<DefaultLinux::Consts>();
    ASSERT_NE(consts, nullptr);
    EXPECT_EQ(consts->first, 16);
    EXPECT_EQ(consts->second, 21);
    EXPECT_STREQ(consts->controllerEntryFormat, "/proc/driver/tvork/tvork%d");
    const boost::shared_ptr<Mutex> mutex = os.createMutex();
    EXPECT_EQ(mutex->Take(), 0);
    EXPECT_EQ(mutex->Release(), 0);
    EXPECT_TRUE(os.createAsynExecutor());
    EXPECT_TRUE(os.createTimeService());
}

TEST(DefaultLinux, OpensADeviceNodeForTheLifeOfAScope)
{
    TestSupport::ScratchHostIo host;
    host.createFile("/dev/tvork/c0d0", "node");
    DefaultLinux::OpenLinuxDevice missing("/dev/tvork/c9d0");
    EXPECT_LT(missing.descriptor(), 0);
    DefaultLinux::OpenLinuxDevice present("/dev/tvork/c0d0");
    EXPECT_GE(present.descriptor(), 0);
    EXPECT_EQ(present.path(), "/dev/tvork/c0d0");
}
