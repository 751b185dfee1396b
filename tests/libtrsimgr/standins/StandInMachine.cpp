/*
 * Simulates storage controllers and drives as nodes of the library's request chain and answers
 * requests with fixed, recognisable values. The installed factory supplies two driver nodes;
 * discovery on the host-array one creates a node per configured controller name, and discovery on
 * a controller creates its drive nodes. The nodes take their knobs from one process-wide machine
 * object and keep their records there, so a change to its lists shows at the next discovery. The
 * lists have no lock: change them only while no discovery runs.
 */
#include "standins/StandInMachine.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>

#include "libtrsimgr/BUSINESS/LibraryStartup.h"
#include "libtrsimgr/BUSINESS/ReveVadRoot.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"

using namespace ReveVad;

namespace TrsimgrTest {

namespace {

// Bounds awaitWaiting() in real time, so a thread that never reaches the gate yields false instead
// of a hang.
constexpr auto longestRealWait = std::chrono::seconds(20);

using DeviceList = std::list<ManageableDevice*>;

// One drive of a controller. Its index is its position in the machine's list at discovery, and
// both the drive index and the SCSI target are derived from it, so the two agree. A later
// discovery numbers the drives afresh if the list has changed.
class StandInDriveNode : public RequestChainNode,
                         public ReadOp<void, std::string>,
                         public ReadOp<void, REVEVAD_TOLK_INFO> {
public:
    StandInDriveNode(std::string identifier, std::uint32_t index, const Sp& controller)
        : RequestChainNode(boost::shared_ptr<MemoryManaged>(), controller), m_identifier(std::move(identifier)),
          m_index(index)
    {
    }

    std::uint32_t read(void*, std::string* out) override
    {
        *out = m_identifier;
        return Result::success;
    }

    std::uint32_t read(void*, REVEVAD_TOLK_INFO* info) override
    {
        info->driveIndex = m_index;
        return Result::success;
    }

    std::uint32_t index() const { return m_index; }

private:
    std::string m_identifier;
    std::uint32_t m_index;
};

class StandInControllerNode : public RequestChainNode,
                              public ReadOp<void, std::string>,
                              public ReadOp<void, REVEVAD_HOST_DEVICE_INFO>,
                              public ReadOp<void, REVEVAD_OBJECT_INFO>,
                              public ReadOp<void, REVEVAD_REMOTE_DEVICE_INFO>,
                              public ReadOp<void, REVEVAD_VERSION_INFO>,
                              public ReadOp<StandInDriveNode, REVEVAD_SCSI_ADDRESSING_INFO>,
                              public WriteOp<void, ScsiRequestStruct>,
                              public WriteOp<void, TolkRequestStruct>,
                              public WriteOp<void, CsmiRequestStruct>,
                              public WriteOp<void, PassthruRequestStruct>,
                              public WriteOp<void, OpenDumbStruct>,
                              public WriteOp<void, CloseDumbStruct>,
                              public WriteOp<void, REVEVAD_REG_NEW_DISK>,
                              public DiscoveryOp<void> {
public:
    StandInControllerNode(std::string name, const Sp& driver)
        : RequestChainNode(boost::shared_ptr<MemoryManaged>(), driver), m_name(std::move(name))
    {
        // Paired with the decrement in the destructor, so the count is that of the controller
        // nodes existing now, whichever discovery made them.
        ++standInMachine().liveControllerNodes;
    }
    ~StandInControllerNode() override
    {
        --standInMachine().liveControllerNodes;
        // Append mode gathers the names of several nodes in the order of their destruction; an
        // empty path turns the record off.
        if (!standInMachine().destructionRecord.empty())
            std::ofstream(standInMachine().destructionRecord, std::ios::app) << m_name << "\n";
    }

    std::uint32_t read(void*, std::string* out) override
    {
        *out = controllerIdentifier(m_name);
        return Result::success;
    }

    std::uint32_t read(void*, REVEVAD_HOST_DEVICE_INFO* info) override
    {
        info->busType = BusType::pci;
        std::strncpy(info->serialNumber, m_name.c_str(), sizeof info->serialNumber - 1);
        return Result::success;
    }

    std::uint32_t read(void*, REVEVAD_OBJECT_INFO* info) override
    {
        info->capabilities = controllerCapabilities;
        return Result::success;
    }

    std::uint32_t read(void*, REVEVAD_REMOTE_DEVICE_INFO* info) override
    {
        ++standInMachine().remoteInfoCalls;
        // The old value is tested, then lowered: set to 2, the calls see 2 and 1 and fail, and the
        // third sees 0 and succeeds. Later calls take it below zero, so assign a new number of
        // failures rather than adding to it.
        if (standInMachine().remoteInfoFailures-- > 0)
            return Result::commandFailed;
        info->deviceType = 12;
        return Result::success;
    }

    std::uint32_t read(void*, REVEVAD_VERSION_INFO* info) override
    {
        // Keeps the signature the caller had filled in before the read, then refuses. A test can
        // thus check the input even though no version comes back.
        standInMachine().versionSignatureSeen = info->signature;
        return Result::notSupported;
    }

    std::uint32_t read(StandInDriveNode* drive, REVEVAD_SCSI_ADDRESSING_INFO* info) override
    {
        info->bus = 0;
        // Narrowed to eight bits, so targets are distinct for the first 256 drives of a list.
        info->target = static_cast<std::uint8_t>(drive->index());
        info->lun = 0;
        return Result::success;
    }

    std::uint32_t write(void*, ScsiRequestStruct* data) override
    {
        // Stored before the gate, so once awaitWaiting() reports the request as held, the test can
        // already read which thread carries it. The answer is written after the gate, so a held
        // request still has its buffers untouched.
        standInMachine().lastScsiThread = std::this_thread::get_id();
        standInMachine().scsiGate.pass();
        answerScsi(data->direction, *data->request);
        return Result::success;
    }

    std::uint32_t write(void*, TolkRequestStruct* data) override
    {
        REVEVAD_TOLK_REQUEST& request = *data->request;
        // Fills the buffer with the low byte of the command, so the data shows which command
        // arrived: 0x1234 gives bytes of 0x34.
        std::memset(request.dataBuffer, static_cast<int>(request.command & 0xFF), request.dataLength);
        request.commandStatus = 0;
        return Result::success;
    }

    std::uint32_t write(void*, CsmiRequestStruct* data) override
    {
        // Echoes the control code as the return code and marks the first data byte, so the buffer
        // must hold at least one byte.
        data->request->returnCode = data->controlCode;
        static_cast<std::uint8_t*>(data->request->buffer)[0] = 0xC5;
        return Result::success;
    }

    std::uint32_t write(void*, PassthruRequestStruct* data) override
    {
        REVEVAD_PASSTHRU_REQUEST& request = *data->request;
        // Gives the same answer as a plain SCSI request but does not stop at the gate.
        answerScsi(data->direction, request.scsiRequest);
        request.targetAddress[0] = 0xEE;
        return Result::success;
    }

    std::uint32_t write(void*, OpenDumbStruct*) override
    {
        ++standInMachine().opens;
        return Result::success;
    }

    std::uint32_t write(void*, CloseDumbStruct*) override
    {
        ++standInMachine().closes;
        return Result::success;
    }

    std::uint32_t write(void*, REVEVAD_REG_NEW_DISK*) override
    {
        ++standInMachine().newDiskRegistrations;
        return Result::success;
    }

    std::uint32_t discover(void*, std::uint32_t childType, DeviceList& out) override
    {
        // Counts each call, also one for a child type that yields nothing. The map lookups below
        // add an empty entry for a controller without drives, so that case needs no check and
        // leaves the output list as it was.
        ++standInMachine().discoveries;
        if (childType == ObjectType::logicalDisk)
            addDrives<ObjectType::logicalDisk>(standInMachine().logicalDrives[m_name], " ld ", out);
        if (childType == ObjectType::physicalDisk)
            addDrives<ObjectType::physicalDisk>(standInMachine().physicalDrives[m_name], " pd ", out);
        return Result::success;
    }

private:
    // Writes data only for a request that reads from the device and has a buffer; the mask drops
    // the other bits of the direction first. The status fields are set in any case.
    static void answerScsi(std::uint32_t direction, REVEVAD_SCSI_REQUEST& request)
    {
        if ((direction & Direction::mask) == Direction::fromDevice && request.dataBuffer != nullptr)
            std::memset(request.dataBuffer, scsiDataByte, request.dataLength);
        // The sense text needs 6 bytes, five letters and the terminator. With less room neither
        // the buffer nor its length is changed; with more, the length is cut to 6.
        if (request.senseBuffer != nullptr && request.senseLength >= sizeof scsiSense) {
            std::memcpy(request.senseBuffer, scsiSense, sizeof scsiSense);
            request.senseLength = sizeof scsiSense;
        }
        request.scsiStatus = scsiStatusAnswered;
        request.commandStatus = scsiCommandStatus;
    }

    // The object type is a template parameter because RequestingDevice takes it at compile time.
    // For controller "a" and the logical drives "x" and "y" this appends "ctrl a ld x" with index
    // 0 and "ctrl a ld y" with index 1.
    template <std::uint32_t type>
    void addDrives(const std::vector<std::string>& names, const char* kind, DeviceList& out)
    {
        for (std::uint32_t index = 0; index < names.size(); ++index) {
            const std::string identifier = controllerIdentifier(m_name) + kind + names[index];
            RequestChainNode::Sp node(new StandInDriveNode(identifier, index, self()));
            out.push_back(new RequestingDevice<StandInDriveNode, type>(node));
        }
    }

    std::string m_name;
};

class StandInDriverNode : public RequestChainNode,
                          public ReadOp<void, ClassTypeStruct>,
                          public ReadOp<void, std::string>,
                          public DiscoveryOp<void> {
public:
    // Asks for the operating-system instance while being built, so its source must be set before
    // the factory runs; installStandInDiscoverers() sees to that.
    explicit StandInDriverNode(std::uint32_t classType)
        : RequestChainNode(boost::shared_ptr<MemoryManaged>(), OperatingSystem::OsInterface::instance()->self()),
          m_classType(classType)
    {
    }

    std::uint32_t read(void*, ClassTypeStruct* out) override
    {
        out->classType = m_classType;
        return Result::success;
    }

    std::uint32_t read(void*, std::string* out) override
    {
        *out = "StandInDriver " + std::to_string(m_classType);
        return Result::success;
    }

    std::uint32_t discover(void*, std::uint32_t childType, DeviceList& out) override
    {
        // Finding nothing is a success with an unchanged list, not an error. Only the host-array
        // driver asked for host controllers goes on.
        if (childType != ObjectType::hostController || m_classType != ObjectType::hostArray)
            return Result::success;
        // Makes new nodes on each discovery, even for names found before, so nodes of two
        // discoveries can exist side by side.
        for (const std::string& name : standInMachine().controllers) {
            RequestChainNode::Sp node(new StandInControllerNode(name, self()));
            out.push_back(new RequestingDevice<StandInControllerNode, ObjectType::hostController>(node));
        }
        return Result::success;
    }

private:
    std::uint32_t m_classType;
};

ManageableDevice* standInDiscoverer(std::uint32_t classType)
{
    RequestChainNode::Sp node(new StandInDriverNode(classType));
    return new RequestingDevice<StandInDriverNode, ObjectType::none>(node);
}

void addStandInDiscoverers(DeviceList& discoverers)
{
    discoverers.push_back(standInDiscoverer(ObjectType::hostArray));
    discoverers.push_back(standInDiscoverer(ObjectType::nonVantisClass));
}

} // namespace

// Needs no notification, since closing lets no waiter go. Threads already past the gate are not
// called back.
void Gate::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
}

void Gate::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = false;
    // Wakes all, because held requests and awaitWaiting() callers share this one condition
    // variable.
    m_changed.notify_all();
}

// Counts itself before waiting and notifies, so awaitWaiting() sees the arrival. At an open gate
// the lock is never released between the two count changes, so passing threads are not seen as
// waiting. A woken thread tests the flag again and stays if the gate has been closed meanwhile.
void Gate::pass()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiting;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_closed; });
    --m_waiting;
}

bool Gate::awaitWaiting(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, longestRealWait, [&] { return m_waiting >= count; });
}

StandInMachine& standInMachine()
{
    // Never deleted, so nodes destroyed during process exit can still update their counters.
    static StandInMachine* const machine = new StandInMachine;
    return *machine;
}

// Leaves the count of live controller nodes alone: nodes from before the reset still lower it when
// they die, and zeroing it here would take it negative.
void resetStandInMachine()
{
    StandInMachine& machine = standInMachine();
    machine.controllers.clear();
    machine.logicalDrives.clear();
    machine.physicalDrives.clear();
    machine.remoteInfoFailures = 0;
    machine.remoteInfoCalls = 0;
    machine.versionSignatureSeen = 0;
    machine.discoveries = 0;
    machine.opens = 0;
    machine.closes = 0;
    machine.newDiskRegistrations = 0;
    machine.destructionRecord.clear();
    // Also releases threads still held from before the reset.
    machine.scsiGate.open();
}

std::string controllerIdentifier(const std::string& name)
{
    return "ctrl " + name;
}

void installStandInDiscoverers()
{
    OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance);
    LibraryStartup::setDiscovererFactory(&addStandInDiscoverers);
    // Comes last, so that a root built from here on finds the new source and factory in place.
    ReveVadRoot::Destroy();
}

void removeStandInDiscoverers()
{
    // The operating-system source set by installStandInDiscoverers() stays in place.
    LibraryStartup::setDiscovererFactory(nullptr);
    ReveVadRoot::Destroy();
}

} // namespace TrsimgrTest
