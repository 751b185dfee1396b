// The frame rules of these device classes: their type value, copies, visitor dispatch and
// refusal of devices of other classes.
#include "ClassFrameTests.h"
#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/FailedArrayController.h"
#include "schema/Initiator.h"
#include "schema/PairedController.h"
#include "schema/RemoteVolume.h"
#include "schema/StorageEnclosure.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace Storage = Interface::StorageMod;
using Common::shared_ptr;


// How each class is built and which type value it carries.
struct FailedControllerKind {
    using Class = Schema::FailedArrayController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class("7")); }
    static constexpr const char* type = Storage::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER;
};

struct InitiatorKind {
    using Class = Schema::Initiator;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class("50:01:43:80")); }
    static constexpr const char* type = Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR;
};

struct PairedControllerKind {
    using Class = Schema::PairedController;
    static shared_ptr<Class> Make() { return shared_ptr<Class>(new Class); }
    static constexpr const char* type = Storage::PairedController::ATTR_VALUE_TYPE_PAIRED_CONTROLLER;
};

struct RemoteVolumeKind {
    using Class = Schema::RemoteVolume;
    static shared_ptr<Class> Make()
    {
        shared_ptr<Class> volume(new Class);
        volume->PublishAttribute(Core::Attribute(Storage::RemoteVolume::ATTR_NAME_VOLUME_DISK_ID, "sdb"));
        return volume;
    }
    static constexpr const char* type = Storage::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME;
};

struct StorageEnclosureKind {
    using Class = Schema::StorageEnclosure;
    static shared_ptr<Class> Make()
    {
        const std::uint8_t target = 0x25;
        shared_ptr<Class> enclosure(new Class(2, "SN1", "KEY1", &target));
        enclosure->addDriveCageAddress(Class::DriveCageAddress(1, 0));
        return enclosure;
    }
    static constexpr const char* type = Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
};

using Kinds = testing::Types<FailedControllerKind, InitiatorKind, PairedControllerKind, RemoteVolumeKind,
                             StorageEnclosureKind>;
INSTANTIATE_TYPED_TEST_SUITE_P(PeerClasses, ClassFrame, Kinds);

}  // namespace
