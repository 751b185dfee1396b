#include "schema/ModRoot.h"

#include <atomic>

#include "common/PrintfText.h"
#include "core/DeviceFactory.h"
#include "core/MAVEModSwitches.h"
#include "interface/MAVEModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ModRoot>::sm_operations{};

namespace Schema {

namespace {

constexpr const char* UNIQUE_ID_TAG = "MR:";

// Roots made by the default constructor so far.
std::atomic<std::uint32_t> constructedRoots{0};

Common::string NewRootIdentity()
{
    return Common::string(UNIQUE_ID_TAG) + Common::printfText("%u", constructedRoots.fetch_add(1));
}

Common::shared_ptr<Core::Device> CreateRoot()
{
    return (new ModRoot)->GetSharedPtr();
}

}  // namespace

ModRoot::ModRoot() : m_uniqueID(NewRootIdentity()), m_self(this)
{
    namespace Names = Interface::MAVEMod;
    PublishAttribute(Core::Attribute(Names::Device::ATTR_NAME_TYPE, Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    PublishAttribute(Core::Attribute(Names::Device::ATTR_NAME_UNIQUE_ID, m_uniqueID));
    PublishAttribute(Core::Attribute(Names::ModRoot::ATTR_NAME_MAVEMOD_VERSION, Names::GetVersionText()));
}

ModRoot::ModRoot(const ModRoot& other) : SchemaDevice(other), m_uniqueID(other.m_uniqueID), m_self(this) {}

ModRoot::~ModRoot() = default;

Common::shared_ptr<Core::Device> ModRoot::GetSharedPtr() const
{
    return m_self.share();
}

Common::string ModRoot::pUniqueIDImpl() const
{
    return m_uniqueID;
}

Common::shared_ptr<Core::Device> ModRoot::Clone() const
{
    return (new ModRoot(*this))->GetSharedPtr();
}

bool ModRoot::IsSameKey(const ModRoot& other) const
{
    return m_uniqueID == other.m_uniqueID;
}

void registerRootCreator()
{
    Core::DeviceFactory::SetRootCreator(CreateRoot);
}

}  // namespace Schema
