// The reply decoders of discovery and the information reads: the library's controller
// discovery, the program's discoveries below the root and below each controller, and the reads
// of controllers, arrays, logical and physical drives that the re-enumeration of a controller
// runs, on the simulated small machine against an emulated controller whose replies are the
// fuzzer's bytes (ReplyScript.h). Each run rescans from the root and re-enumerates every
// controller, as a command naming all controllers does.
//
// With STOVANE_FUZZ_WRITE_SEEDS naming a folder, the target first writes the seed corpus there:
// one input per command the discoveries send, answering it with the emulator's own reply, and
// one input with all of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ReplyScript.h"
#include "SimulatedFuzzMachine.h"
#include "cli/target/DeviceLibraryStartup.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"

namespace {

void discover(const Common::shared_ptr<Core::Device>& root)
{
    TopLevelReenumeratePredicate topLevel(root);
    CYUDModRoot::Rescan(false, topLevel);
    for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
        ApplicationReenumeratePredicate predicate(false);
        (*child)->Reenumerate(predicate);
    }
}

// Notes the first request of every command and lets the emulator answer it.
class CommandRecorder : public Simulator::ReplyInjector {
public:
    struct Sent {
        unsigned controller = 0;
        std::uint8_t lun[8] = {};
        std::vector<std::uint8_t> cdb;
        std::uint32_t length = 0;
    };

    std::optional<Simulator::InjectedReply> replyFor(unsigned controller, const Simulator::ControllerRequest& request,
                                                     const Simulator::CommandIdentity& command) override
    {
        const bool scsi = command.scsiCommand.has_value();
        const std::uint8_t opcode = static_cast<std::uint8_t>(scsi ? *command.scsiCommand : *command.controllerCommand);
        Sent& sent = m_sent[{scsi, opcode}];
        if (sent.cdb.empty()) {
            sent.controller = controller;
            std::copy(request.lun, request.lun + 8, sent.lun);
            sent.cdb.assign(request.cdb, request.cdb + request.cdbLength);
            sent.length = request.length;
        }
        return std::nullopt;
    }

    std::map<std::pair<bool, std::uint8_t>, Sent> m_sent;
};

Fuzz::ReplyScript::Record replayed(Simulator::MachineStore& store, bool scsi, std::uint8_t opcode,
                                   const CommandRecorder::Sent& sent)
{
    std::vector<std::uint8_t> data(sent.length);
    Simulator::ControllerRequest request;
    std::copy(sent.lun, sent.lun + 8, request.lun);
    request.cdb = sent.cdb.data();
    request.cdbLength = static_cast<unsigned>(sent.cdb.size());
    request.data = data.data();
    request.length = sent.length;
    bool timedOut = false;
    const Simulator::CommandOutcome outcome =
        Simulator::ArrayControllerEmulator(store, sent.controller).execute(request, timedOut);
    Fuzz::ReplyScript::Record record;
    record.scsi = scsi;
    record.opcode = opcode;
    record.status = static_cast<std::uint8_t>(outcome.commandStatus & 0x07);
    record.data.assign(data.begin(), data.begin() + outcome.transferred);
    return record;
}

void writeSeeds(Fuzz::SimulatedFuzzMachine& simulated, const Common::shared_ptr<Core::Device>& root,
                const std::string& folder)
{
    CommandRecorder recorder;
    Simulator::ReplyInjector* previous = Simulator::setReplyInjector(&recorder);
    discover(root);
    Simulator::setReplyInjector(previous);
    std::string all;
    for (const auto& [command, sent] : recorder.m_sent) {
        const std::string bytes =
            Fuzz::ReplyScript::encode(replayed(simulated.host().store(), command.first, command.second, sent));
        const std::string name = std::string(command.first ? "scsi-" : "legacy-") + std::to_string(command.second);
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        all += bytes;
    }
    std::ofstream(folder + "/all", std::ios::binary) << all;
    simulated.restore();
}

struct Started {
    Fuzz::SimulatedFuzzMachine* machine;
    Common::shared_ptr<Core::Device> root;
    Fuzz::ReplyScript* script;
};

Started& started()
{
    static Started state = [] {
        Started made{new Fuzz::SimulatedFuzzMachine("small.json"), {}, nullptr};
        CYUDModRoot::SetApplicationName("STOVANE");
        Common::YUDCommon::disableSEPDefaultDiscovery();
        applyOperationFilter(true);
        made.root = CYUDModRoot::GetModRoot(false);
        if (const char* folder = std::getenv("STOVANE_FUZZ_WRITE_SEEDS"))
            writeSeeds(*made.machine, made.root, folder);
        made.script = new Fuzz::ReplyScript();
        return made;
    }();
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Started& state = started();
    if (!state.root)
        return 0;
    state.script->load(data, size);
    discover(state.root);
    state.script->load(nullptr, 0);
    state.machine->restore();
    return 0;
}
