/*
 * Builds device trees in memory for tests and records what the code under test does to them. The
 * add helpers construct a schema device inside the Scripted wrapper and hand it to attach, which
 * gives it its attributes and hangs it below its parent, so a parent has to exist before its
 * children and devices before the associations that link them. Scripted devices and TestAction
 * operations append to one shared journal, in the order things happen. TreeFixture installs a
 * fresh root as the global tree, replaces some shell services and redirects std::cout, then undoes
 * the redirection and clears the global root when the test ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cli/output/ErrorReporter.h"
#include "cli/target/ShellServices.h"
#include "common/SharedPtr.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/FailedArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/Initiator.h"
#include "schema/LogicalDrive.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/PhysicalDrive.h"
#include "schema/RemoteVolume.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "schema/TapeDrive.h"

// Device trees for the facade and target tests, built in memory from the schema classes
// with the attributes that discovery and the information reads publish. Every device has a
// test label. A re-enumeration or refresh of a device is journaled and runs the device's
// script instead of the registered operations, so the tree stays as the test built it; the
// test operations journal every perform with its arguments.
namespace TargetTest {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;

// The list is a static inside an inline function, so the sources of a test program that include
// this header share one journal. It is returned by reference, which lets callers append to it and
// clear it in place.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> events;
    return events;
}

// Kept apart from the schema classes so that one cast finds the label whatever schema type the
// device has. It needs no virtual function, because the cast in labelOf starts from the
// polymorphic Core::Device.
struct Labelled {
    std::string label;
};

// Casts sideways from the device to its Labelled base. A null pointer, or a device that was not
// built as a Scripted one, gives "?" instead of a crash, so a stray device shows up in a
// comparison.
inline std::string labelOf(const Core::Device* device)
{
    const auto* labelled = dynamic_cast<const Labelled*>(device);
    return labelled != nullptr ? labelled->label : std::string("?");
}

inline std::string labelOf(const DevicePtr& device) { return labelOf(device.get()); }

// The kind of re-enumeration, told by its predicate.
inline std::string predicateKind(const Core::Device::ReenumeratePredicate& predicate)
{
    // The predicate is a reference to a polymorphic object, so typeid gives its dynamic type. The
    // spelling of name() depends on the compiler, hence the search for a part of it rather than a
    // comparison.
    const std::string name = typeid(predicate).name();
    // The first match wins, so a type name containing both "Application" and "Refresh" is reported
    // as "Application".
    for (const char* kind : {"TopLevel", "Application", "Refresh"}) {
        if (name.find(kind) != std::string::npos) {
            return kind;
        }
    }
    return "Plain";
}

// A schema device whose re-enumeration the test scripts.
template <class Base>
class Scripted : public Base, public Labelled {
public:
    // The name comes first and the remaining arguments go to the schema class's constructor
    // unchanged. The label is set in the body, after Base is complete, so it is still empty while
    // Base is being constructed.
    template <class... Arguments>
    explicit Scripted(const std::string& name, Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...)
    {
        label = name;
    }

    // Does not call the schema class's own version, which is what leaves the tree as built. The
    // event is journaled before the script runs, so whatever the script journals follows it, for
    // example "Refresh c1" and then the script's events.
    Core::OperationReturnList Reenumerate(Core::Device::ReenumeratePredicate& predicate) override
    {
        journal().push_back(predicateKind(predicate) + " " + label);
        if (script) {
            script(*this);
        }
        // Read after the script has run, so a script can choose the answer by changing results on
        // the device it receives.
        return results;
    }

    void addOperation(const Common::shared_ptr<Core::DeviceOperation>& operation) { this->m_operations.push_back(operation); }
    // The record an operation's filter leaves when it declares the operation unavailable.
    void addUnavailable(const char* operation, const char* reason)
    {
        // The record carries the operation's name and, if there is one, the reason; a null reason
        // leaves that attribute out altogether rather than publishing an empty one.
        Common::shared_ptr<Core::AttributeSource> record(new Core::AttributeSource());
        record->PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_NAME, Core::AttributeValue(operation)));
        if (reason != nullptr) {
            record->PublishAttribute(Core::Attribute(
                Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, Core::AttributeValue(reason)));
        }
        this->m_unavailableOperations.push_back(record);
    }
    // Sets the flag and nothing more: the device stays published below its parent and in its
    // associations.
    void markDeleted() { this->m_deleted = true; }

    // Receives the device itself, so it can publish attributes or children, add operations or mark
    // the device deleted in the middle of a re-enumeration. It may stay empty.
    std::function<void(Scripted&)> script;
    Core::OperationReturnList results;
};

// A write operation whose work the test gives; each perform is journaled as
// "name@label" followed by " name=value" for every argument.
class TestAction : public Core::DeviceOperation {
public:
    using Work = std::function<Core::OperationReturn(Core::Device&)>;

    TestAction(const char* name, Work work) : DeviceOperation(7), m_name(name), m_work(std::move(work)) {}

    // Journals the call before doing the work, so a perform that fails is recorded too, and events
    // caused by the work come after it.
    Core::OperationReturn Visit(Core::Device* device) override
    {
        std::string event = m_name + "@" + labelOf(device);
        // Arguments are written in the order the operation iterates them, so an expected journal
        // line has to list them in that order. In each entry, second is itself a pair of argument
        // name and value.
        for (ArgumentPosition argument = BeginArgument(); argument != EndArgument(); ++argument) {
            event += " " + std::string(argument->second.first.c_str()) + "=" + argument->second.second.toString().c_str();
        }
        journal().push_back(event);
        // Without work the operation returns a default OperationReturn, the same value the lock
        // operations of addBoxLock return.
        return m_work ? m_work(*device) : Core::OperationReturn();
    }
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override
    {
        return capability ? capability : DeviceOperation::GetCapability(device);
    }

    // While this is empty, the base class answers GetCapability. action() returns a plain
    // DeviceOperation handle, so a test that sets a capability needs to construct the TestAction
    // itself and keep its type.
    Common::shared_ptr<Core::Capability> capability;

protected:
    Common::string pNameImpl() const override { return m_name.c_str(); }
    int pTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
    Work m_work;
};

// Leaving out the work gives an operation that is only journaled.
inline Common::shared_ptr<Core::DeviceOperation> action(const char* name, TestAction::Work work = {})
{
    return Common::shared_ptr<Core::DeviceOperation>(new TestAction(name, std::move(work)));
}

// The default is the general failure status; pass another status value to test how a particular
// one is handled.
inline Core::OperationReturn failure(const char* status = Result::ATTR_VALUE_STATUS_FAILURE)
{
    return Core::OperationReturn(status);
}

inline void publish(Core::Device& device, const char* name, const std::string& value)
{
    device.PublishAttribute(Core::Attribute(name, Core::AttributeValue(value.c_str())));
}

using Attributes = std::initializer_list<std::pair<const char*, std::string>>;

// Publishes in list order. The list refers to a temporary array that ends with the caller's full
// expression, so Attributes should be passed straight on and not stored.
inline void publishAll(Core::Device& device, Attributes attributes)
{
    for (const auto& [name, value] : attributes) {
        publish(device, name, value);
    }
}

// Takes ownership of the raw device; the parent must not be null. The returned handle keeps the
// Scripted type, so callers can still reach script, results and addOperation, which a DevicePtr
// would hide.
template <class Device>
Common::shared_ptr<Scripted<Device>> attach(const DevicePtr& parent, Scripted<Device>* device, Attributes attributes)
{
    Common::shared_ptr<Scripted<Device>> handle(device);
    // The attributes go on before the device is published, so it never appears below its parent
    // without them.
    publishAll(*handle, attributes);
    parent->PublishDevice(handle);
    return handle;
}

// Links the members to the device under the association's name.
inline void associate(const DevicePtr& device, const char* name, std::initializer_list<DevicePtr> members)
{
    // The link runs one way, from the device to the members. A relation that is read from both
    // ends needs a second call in the other direction, as with a spare that names its arrays and
    // arrays that name their spare.
    Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
    for (const DevicePtr& member : members) {
        association->PublishDevice(member);
    }
    device->PublishAssociation(association);
}

using Root = Scripted<Schema::ModRoot>;
using ControllerNode = Common::shared_ptr<Scripted<Schema::ArrayController>>;
using StorageSystemNode = Common::shared_ptr<Scripted<Schema::StorageSystem>>;

inline DevicePtr makeRoot()
{
    // The root has no parent to be attached to, so its handle comes from the object's own
    // GetSharedPtr instead of from attach.
    return (new Root("root"))->GetSharedPtr();
}

// The label also serves as the string argument of the schema constructor. The serial number, slot
// and location are not set here; they come from the attributes.
inline ControllerNode addController(const DevicePtr& parent, const std::string& label, Attributes attributes)
{
    return attach(parent, new Scripted<Schema::ArrayController>(label, 0u, std::uint8_t{0}, std::uint16_t{32},
                                                                 std::uint16_t{128}, Common::string(label.c_str())),
                  attributes);
}

// A controller of this host in the slot, with the serial number.
inline ControllerNode addLocalController(const DevicePtr& parent, const std::string& label, const std::string& slot,
                                         const std::string& serialNumber)
{
    return addController(parent, label,
                         {{Controller::ATTR_NAME_SLOT, slot},
                          {Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, serialNumber},
                          {Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_TUVELL},
                          {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL}});
}

inline StorageSystemNode addStorageSystem(const DevicePtr& parent, const std::string& label,
                                          const std::string& chassisSerialNumber, Attributes attributes)
{
    // The chassis serial number is passed twice, in the controller info and as a constructor
    // argument of its own, so both agree.
    Schema::StorageSystem::ControllerInfo first;
    first.serialNumber = chassisSerialNumber.c_str();
    return attach(parent,
                  new Scripted<Schema::StorageSystem>(label, first, std::uint16_t{32}, std::uint16_t{128},
                                                      Common::string(chassisSerialNumber.c_str()), Common::string("MSA"),
                                                      Common::string("FC")),
                  attributes);
}

// A bit map holding one drive: an array's identity is its data-drive map.
class OneDriveMap : public DriveMap {
public:
    // The storage has to be allocated before the bit is set. With one bit for a drive, 16 bytes
    // have room for drive numbers 0 to 127.
    explicit OneDriveMap(std::uint16_t drive)
    {
        constexpr std::uint32_t BYTES = 16;
        bind(0, BYTES, 0, 0);
        allocate();
        setDrive(drive);
    }
};

// The number is used both as the array's number and as the single drive in its data map, so arrays
// with different numbers get different identities. The map does not describe the real members: in
// Machine, array B has number 1 and a map with drive 1, while its data drives b1 and b2 have
// device numbers 2 and 3. Members are linked separately with associate.
inline DevicePtr addArray(const DevicePtr& parent, const std::string& label, std::uint16_t number,
                          const std::string& arrayLabel)
{
    return attach(parent,
                  new Scripted<Schema::Array>(label, number, LogicalDriveMap(), PhysicalDriveMap(OneDriveMap(number)),
                                              PhysicalDriveMap(),
                                              PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                              Schema::Array::VolumeRecordList(), 0u, false),
                  {{Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL, arrayLabel}});
}

// A logical drive numbered from 0, with its volume identifier.
inline DevicePtr addLogicalDrive(const DevicePtr& array, const std::string& label, std::uint16_t number,
                                 const std::string& identifier, Attributes attributes = {})
{
    // The identifier is published under the attribute name that addRemoteVolume also uses, so
    // giving both the same text makes them the same volume, as with ld1 and v1 in Machine.
    DevicePtr drive = attach(array,
                             new Scripted<Schema::LogicalDrive>(label, number, Common::string("0"), Common::string("0"),
                                                                Common::string("0"), Common::string(""), 0u, false,
                                                                Common::string("")),
                             {{StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifier}});
    publishAll(*drive, attributes);
    return drive;
}

// A drive at port:box:bay (an empty port leaves the port out).
inline DevicePtr addDrive(const DevicePtr& parent, const std::string& label, std::uint16_t deviceNumber,
                          const std::string& port, const std::string& box, const std::string& bay,
                          const char* driveType, Attributes attributes = {})
{
    // SAS is the default interface. The attribute for the port is missing, not empty, when the
    // drive has none, which is how drives addressed by box and bay are built.
    DevicePtr drive = attach(parent, new Scripted<Schema::PhysicalDrive>(label, 0u, deviceNumber, 9u),
                             {{Drive::ATTR_NAME_BOX, box},
                              {Drive::ATTR_NAME_BAY, bay},
                              {Drive::ATTR_NAME_DRIVE_TYPE, driveType},
                              {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}});
    if (!port.empty()) {
        publish(*drive, Drive::ATTR_NAME_PORT, port);
    }
    // Published last, so a caller's value for a name set above follows the default: b1 in Machine
    // first gets SAS and then its solid state interface.
    publishAll(*drive, attributes);
    return drive;
}

// The box number is a constructor argument, whereas a port exists only if the caller passes it as
// an attribute.
inline DevicePtr addEnclosure(const DevicePtr& parent, const std::string& label, std::uint8_t box,
                              const std::string& serialNumber, Attributes attributes = {})
{
    return attach(parent,
                  new Scripted<Schema::StorageEnclosure>(label, box, Common::string(serialNumber.c_str()),
                                                         Common::string(label.c_str()), nullptr),
                  attributes);
}

inline DevicePtr addTapeDrive(const DevicePtr& parent, const std::string& label, std::uint16_t deviceNumber)
{
    return attach(parent, new Scripted<Schema::TapeDrive>(label, 0u, deviceNumber), {});
}

// The parent may be an enclosure, as for s1 below e2. The product ID is published as given,
// trailing blanks included.
inline DevicePtr addSEP(const DevicePtr& parent, const std::string& label, std::uint16_t deviceNumber,
                        const std::string& productId)
{
    return attach(parent, new Scripted<Schema::SEP>(label, deviceNumber),
                  {{StorageMod::SEP::ATTR_NAME_PRODUCT_ID, productId}});
}

// The number is text, not an integer, and is published as an attribute; the schema constructor
// gets nothing but the label's wrapper argument.
inline DevicePtr addRemoteVolume(const DevicePtr& parent, const std::string& label, const std::string& number,
                                 const std::string& identifier)
{
    return attach(parent, new Scripted<Schema::RemoteVolume>(label),
                  {{StorageMod::RemoteVolume::ATTR_NAME_VOLUME_NUMBER, number},
                   {StorageMod::RemoteVolume::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, identifier}});
}

// Publishes the slot but no serial number, so code that selects by serial number finds nothing to
// match on this device.
inline DevicePtr addFailedController(const DevicePtr& parent, const std::string& label, const std::string& slot)
{
    return attach(parent, new Scripted<Schema::FailedArrayController>(label, Common::string(label.c_str())),
                  {{Controller::ATTR_NAME_SLOT, slot}});
}

// Has no attributes from this helper, not even a slot.
inline DevicePtr addNonVantisController(const DevicePtr& parent, const std::string& label)
{
    return attach(parent, new Scripted<Schema::NonVantisController>(label, 0u, Common::string(label.c_str())), {});
}

// The slot uses the host bus adapter's own attribute name, not the one controllers are given.
inline DevicePtr addHostBusAdapter(const DevicePtr& parent, const std::string& label, const std::string& slot)
{
    return attach(parent, new Scripted<Schema::HostBusAdapter>(label, 0u),
                  {{StorageMod::HostBusAdapter::ATTR_NAME_SLOT, slot}});
}

inline DevicePtr addInitiator(const DevicePtr& parent, const std::string& label)
{
    return attach(parent, new Scripted<Schema::Initiator>(label, Common::string(label.c_str())), {});
}

// The storage system's own lock: performing the lock answers that this instance holds it,
// or, while `heldByOther` is set, that another holder has it; the unlock frees it.
struct BoxLock {
    // Read each time the lock is performed, so a test can change it between two attempts.
    bool heldByOther = false;
};

// The lock operation captures the same shared BoxLock that is returned, so the flag stays valid
// even if the test drops its handle. No lock state is published until one of the operations is
// performed.
inline std::shared_ptr<BoxLock> addBoxLock(const StorageSystemNode& storageSystem)
{
    namespace Locking = Interface::ConfigMod::StorageSystem;
    auto box = std::make_shared<BoxLock>();
    // Both outcomes return the same default OperationReturn; what tells them apart is the
    // published lock state, which the caller has to read afterwards.
    storageSystem->addOperation(action(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM, [box](Core::Device& device) {
        publish(device, Locking::ATTR_NAME_LOCK_STATE,
                box->heldByOther ? Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_OTHER : Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS);
        return Core::OperationReturn();
    }));
    // Publishes the unlocked state whoever held the lock and leaves heldByOther alone, so a later
    // lock is still refused while that flag is set.
    storageSystem->addOperation(action(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM, [](Core::Device& device) {
        publish(device, Locking::ATTR_NAME_LOCK_STATE, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE);
        return Core::OperationReturn();
    }));
    return box;
}

// The labels of the devices, in order.
template <class List>
std::vector<std::string> labels(const List& devices)
{
    std::vector<std::string> names;
    for (const auto& device : devices) {
        names.push_back(labelOf(device));
    }
    return names;
}

// A target list holds entries rather than devices, so the label is taken from the entry's device.
// For a TargetList this overload is preferred to the template above.
inline std::vector<std::string> labels(const TargetList& entries)
{
    std::vector<std::string> names;
    for (const TargetEntry& entry : entries) {
        names.push_back(labelOf(entry.device));
    }
    return names;
}

// The show view of the access check, as a recognisable line.
class ShowViewStub : public ShellServices::ShowOperation {
public:
    // The stream is borrowed, so it must outlive the stub.
    explicit ShowViewStub(std::ostream* stream) : m_stream(stream) {}
    // Writes no line break, so the views of several devices run together, as in "[show a1][show
    // a2]".
    void operator()(const DevicePtr& device) override { *m_stream << "[show " << labelOf(device) << "]"; }
    void showSSDInfoSummary() override {}

private:
    std::ostream* m_stream;
};

// A fresh error state, the shell's own services with a show view that names the device,
// standard output collected, and the test's tree as the device tree.
class TreeFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this has to call it before building its tree, because root
    // is created here.
    void SetUp() override
    {
        // These are statics that outlive a test, so an error left by an earlier one would
        // otherwise carry over.
        CError::m_nErrorCode = 0;
        CError::m_shouldExitOnError = false;
        // The reset comes before the replacements below; after them it would throw them away.
        ShellServices::services() = ShellServices::Services{};
        ShellServices::services().makeShowOperation = [](const ShellServices::ShowOptions&, std::ostream* stream) {
            return std::unique_ptr<ShellServices::ShowOperation>(new ShowViewStub(stream));
        };
        // Targets keep the order they were resolved in.
        ShellServices::services().sortDevices = [](DeviceHandleList&, bool) {};
        // Emptied before the tree is built, so events of an earlier test cannot appear in this
        // one.
        journal().clear();
        root = makeRoot();
        CYUDModRoot::sm_pModroot = root;
        // rdbuf returns the buffer it replaces, which TearDown needs to put back.
        m_saved = std::cout.rdbuf(m_output.rdbuf());
    }

    void TearDown() override
    {
        // The buffer belongs to this fixture, so std::cout must let go of it before the fixture is
        // destroyed.
        std::cout.rdbuf(m_saved);
        // Releases the global handle; the fixture's own root keeps the tree alive until the
        // fixture is gone.
        CYUDModRoot::sm_pModroot = DevicePtr();
        ShellServices::services() = ShellServices::Services{};
        CError::m_nErrorCode = 0;
    }

    // Returns what was written since the last call and empties the buffer, so each step of a test
    // can be checked by itself.
    std::string takeOutput()
    {
        const std::string text = m_output.str();
        m_output.str("");
        return text;
    }

    // The journal since the last call.
    std::vector<std::string> takeJournal()
    {
        // The events are copied, since clearing the shared list would otherwise empty the result
        // as well.
        std::vector<std::string> events = journal();
        journal().clear();
        return events;
    }

    DevicePtr root;

private:
    std::ostringstream m_output;
    std::streambuf* m_saved = nullptr;
};

} // namespace TargetTest
