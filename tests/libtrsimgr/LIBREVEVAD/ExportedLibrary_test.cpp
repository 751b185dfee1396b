// The exported interface of the built library, loaded with dlopen by absolute path and used
// through its exported functions only. Each scenario runs in a child process of its own, so
// that it starts with a freshly loaded library.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/LoadedLibrary.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::runInChild;

namespace {

using TestSupport::fileText;

// Compared for equality with what the library defines, so a symbol exported by accident fails the
// test just as a missing one does. A new exported function has to be added here as well.
const std::set<std::string> exportedNames = {
    "ReveVadInitStatus",    "ReveVadOpenObject",     "ReveVadCloseObject",      "ReveVadEnumObject",
    "ReveVadGetObjectInfo", "ReveVadSetObjectInfo",  "ReveVadControlObject",    "ReveVadLockObject",
    "ReveVadUnlockObject",  "ReveVadRegisterObject", "ReveVadUnregisterObject", "ReveVadGetVersion",
    "ReveVadOption",        "ReveVadSupportsEVs",    "revevad_init"};

// The names of the symbols a shared object defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const char* path)
{
    // Reads the ELF file directly instead of loading it, because dlsym can only look up names
    // already known and could not show an unexpected one. The section headers lead to the dynamic
    // symbol table. The structures used are those of 64-bit files.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    std::set<std::string> names;
    for (int index = 0; index < header->e_shnum; ++index) {
        const Elf64_Shdr& table = sections[index];
        if (table.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section holding its strings, and st_name
        // is an offset into that section.
        const char* strings = image.data() + sections[table.sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + table.sh_offset);
        for (std::size_t s = 0; s < table.sh_size / sizeof(Elf64_Sym); ++s) {
            const int binding = ELF64_ST_BIND(symbols[s].st_info);
            // Undefined entries are symbols the library imports from others, and local ones cannot
            // be linked against. What remains, global or weak, is what the library offers.
            if (symbols[s].st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                names.insert(strings + symbols[s].st_name);
        }
    }
    return names;
}

// The library loaded into this process, with its entry points.
class Library : public TrsimgrTest::LoadedLibrary {
public:
    // Created inside the child process in each scenario, so the library's global state starts
    // afresh and nothing one scenario sets can be seen by the next.
    Library() : LoadedLibrary(TRSIMGR_LIBRARY_PATH) {}
};

// A pointer the library never gave out, to a page that faults on any access.
void* inaccessiblePointer()
{
    // The page is mapped without any access rights, so even a single read through the pointer
    // raises a fault. It is never unmapped and goes away with the child process.
    void* page = mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<std::uint8_t*>(page) + 16;
}

void writeFile(const std::string& path, const std::string& text, mode_t mode)
{
    // The stream is a temporary and is closed at the end of this statement, so the text is in the
    // file before the mode changes. The mode is set separately because the umask would limit it at
    // creation and a file that exists would keep its old one.
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

} // namespace

TEST(ExportedLibrary, ExportsOnlyTheReveVadFunctionsAndItsInitialiser)
{
    EXPECT_EQ(definedDynamicSymbols(TRSIMGR_LIBRARY_PATH), exportedNames);
}

// Each function that takes a handle has to look it up among those given out before it reads
// anything through it. The lock and register functions are supported for no object, yet they too
// must answer invalidHandle here, so the handle is checked first.
TEST(ExportedLibrary, RefusesAPointerItNeverGaveOutWithoutTouchingIt)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  // Running in a child means that a fault on this page ends only the child and not
                  // the whole test program.
                  void* bogus = inaccessiblePointer();
                  void* out = nullptr;
                  std::uint32_t size = 12;
                  std::uint8_t buffer[64] = {};
                  EXPECT_EQ(lib.openObject(bogus, 2, &out, nullptr, nullptr), Result::invalidHandle);
                  EXPECT_EQ(lib.closeObject(bogus), Result::invalidHandle);
                  EXPECT_EQ(lib.enumObject(bogus, 2, 0, &out, nullptr, nullptr), Result::invalidHandle);
                  EXPECT_EQ(lib.getObjectInfo(bogus, 8, 0, buffer, &size), Result::invalidHandle);
                  EXPECT_EQ(lib.setObjectInfo(bogus, 0x6005, 0, buffer, &size), Result::invalidHandle);
                  EXPECT_EQ(lib.controlObject(bogus, 0x8002, 1, buffer, &size, nullptr, 0), Result::invalidHandle);
                  EXPECT_EQ(lib.lockObject(bogus, buffer, &size), Result::invalidHandle);
                  EXPECT_EQ(lib.unlockObject(bogus, buffer, &size), Result::invalidHandle);
                  EXPECT_EQ(lib.registerObject(bogus, 0, buffer, &size), Result::invalidHandle);
                  EXPECT_EQ(lib.unregisterObject(bogus), Result::invalidHandle);
                  // A refused handle leaves the size argument as it was passed, through all the
                  // calls above.
                  EXPECT_EQ(size, 12u);
              }),
              0);
}

TEST(ExportedLibrary, NullHandleIsTheRootEvenBeforeInitialisation)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  void* viaOpen = nullptr;
                  void* viaEnum = nullptr;
                  // The array-controller block driver is always tried: the root holds its class.
                  EXPECT_EQ(lib.openObject(nullptr, ObjectType::hostArray, &viaOpen, nullptr, nullptr),
                            Result::success);
                  EXPECT_EQ(lib.enumObject(nullptr, ObjectType::hostArray, 0, &viaEnum, nullptr, nullptr),
                            Result::success);
                  EXPECT_NE(viaOpen, nullptr);
                  // Opening a class and enumerating it at index 0 lead to the same object. There
                  // is one object for each class, so index 1 is already past the end.
                  EXPECT_EQ(viaEnum, viaOpen);
                  EXPECT_EQ(lib.enumObject(nullptr, ObjectType::hostArray, 1, &viaEnum, nullptr, nullptr),
                            Result::noMoreEntries);
                  // Asked only now, so that the calls above prove that they need no earlier
                  // initialisation.
                  EXPECT_EQ(lib.initStatus(), Result::success);
                  EXPECT_EQ(lib.closeObject(nullptr), Result::success);
              }),
              0);
}

TEST(ExportedLibrary, RootObjectInformationAcceptsLargerBuffers)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  struct Case {
                      std::uint32_t size;
                      std::uint32_t result;
                      bool written;
                  };
                  // The record takes 12 bytes: 11 are refused, 12 are a plain success, and 16
                  // succeed with an answer that tells the caller its buffer was larger.
                  for (const Case& c : {Case{11, Result::bufferTooSmall, false}, Case{12, Result::success, true},
                                        Case{16, Result::successLargerBuffer, true}}) {
                      std::uint8_t buffer[16];
                      // The root's record holds zeros at the places checked, so the buffer is
                      // filled with another value to tell written bytes from untouched ones.
                      std::memset(buffer, 0x5A, sizeof buffer);
                      std::uint32_t size = c.size;
                      EXPECT_EQ(lib.getObjectInfo(nullptr, 8, 0, buffer, &size), c.result) << c.size;
                      // Bytes 0 and 11 are the ends of the record, and byte 12 is the first one
                      // after it. That one must stay untouched even when the caller offers 16
                      // bytes.
                      EXPECT_EQ(buffer[0], c.written ? 0 : 0x5A) << c.size;
                      EXPECT_EQ(buffer[11], c.written ? 0 : 0x5A) << c.size;
                      EXPECT_EQ(buffer[12], 0x5A) << c.size;
                  }
                  std::uint8_t buffer[16] = {};
                  std::uint32_t size = sizeof buffer;
                  EXPECT_EQ(lib.getObjectInfo(nullptr, 1, 0, buffer, &size), Result::notSupported);
              }),
              0);
}

TEST(ExportedLibrary, VersionTextNeedsRoomForItsTerminatingZero)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  struct Case {
                      std::uint32_t size;
                      std::uint32_t result;
                  };
                  // The text "6.1-29.0" has 8 characters and needs 9 with its terminating zero. A
                  // size of 9 is therefore the smallest that works, and 8 is refused although the
                  // characters alone would fit. This function answers 1 for success and 0 for
                  // failure.
                  for (const Case& c : {Case{32, 1}, Case{9, 1}, Case{8, 0}, Case{6, 0}, Case{0, 0}}) {
                      char text[32];
                      std::memset(text, '#', sizeof text);
                      EXPECT_EQ(lib.getVersion(text, c.size), c.result) << c.size;
                      if (c.result == 1) {
                          EXPECT_STREQ(text, "6.1-29.0");
                      } else {
                          // A buffer that is too small gets nothing at all, not a shortened text.
                          EXPECT_EQ(text[0], '#') << c.size;
                      }
                  }
              }),
              0);
}

TEST(ExportedLibrary, UnsupportedCallsLeaveTheirArgumentsAlone)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  std::uint32_t value = 1234;
                  EXPECT_EQ(lib.option(1, &value, 1), Result::notSupported);
                  EXPECT_EQ(value, 1234u);
                  std::uint32_t size = 8;
                  std::uint8_t buffer[8] = {};
                  EXPECT_EQ(lib.lockObject(nullptr, buffer, &size), Result::notSupported);
                  EXPECT_EQ(lib.unlockObject(nullptr, buffer, &size), Result::notSupported);
                  EXPECT_EQ(lib.registerObject(nullptr, 1, buffer, &size), Result::notSupported);
                  EXPECT_EQ(lib.unregisterObject(nullptr), Result::notSupported);
                  // Codes meant for devices are refused by the root as not supported. The 8 bytes
                  // passed would be too few for 0x6001 on a device, but the root does not answer
                  // with bufferTooSmall.
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6001, 0, buffer, &size), Result::notSupported);
                  EXPECT_EQ(lib.controlObject(nullptr, 0x8002, 1, buffer, &size, nullptr, 0), Result::notSupported);
                  // No system ROM services yet: the probe answers the same twice.
                  EXPECT_EQ(lib.supportsEVs(), Result::notSupported);
                  EXPECT_EQ(lib.supportsEVs(), Result::notSupported);
              }),
              0);
}

TEST(ExportedLibrary, SystemEnvironmentVariableRequestChecksItsSize)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  char value[8] = "keep";
                  REVEVAD_SYSTEM_EV_REQUEST request{"TQHORD", value, sizeof value};
                  // Fewer bytes than the request record needs, so the call is refused before the
                  // name or the value pointer in it is used.
                  std::uint32_t size = 11;
                  EXPECT_EQ(lib.controlObject(nullptr, 0x8003, 1, &request, &size, nullptr, 0),
                            Result::bufferTooSmall);
                  size = sizeof request;
                  // The operating-system node offers no system environment variables yet.
                  EXPECT_EQ(lib.controlObject(nullptr, 0x8003, 1, &request, &size, nullptr, 0), Result::notSupported);
                  // Neither refusal may change the caller's value or the size.
                  EXPECT_STREQ(value, "keep");
                  EXPECT_EQ(size, sizeof request);
              }),
              0);
}

// Follows the root's set codes through a whole registration: register, register again, remove and
// remove again. The repeated calls have the right size, so their invalidRequest answers come from
// the state the calls before them left behind. The order of the steps therefore matters.
TEST(ExportedLibrary, RootSetCodesCheckTheirSizes)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  std::uint32_t seconds = 0;
                  std::uint32_t size = 3;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6005, 0, &seconds, &size), Result::bufferTooSmall);
                  size = 4;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6005, 0, &seconds, &size), Result::success);
                  // The address of seconds only serves as the context that tells this registration
                  // apart. The same kind of event and the same context are used to remove it
                  // below, without naming the callback again.
                  REVEVAD_REG_EVENT registration{EventKind::topologyChange, 5,
                                                 [](std::uint32_t, void*, void*, void*) -> std::uint32_t { return 0; },
                                                 &seconds};
                  size = sizeof registration - 1;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6003, 0, &registration, &size), Result::bufferTooSmall);
                  size = sizeof registration;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6003, 0, &registration, &size), Result::success);
                  // The same event and context a second time is refused instead of being entered
                  // twice.
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6003, 0, &registration, &size), Result::invalidRequest);
                  REVEVAD_DEREG_EVENT deregistration{EventKind::topologyChange, &seconds};
                  size = sizeof deregistration - 1;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6004, 0, &deregistration, &size), Result::bufferTooSmall);
                  size = sizeof deregistration;
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6004, 0, &deregistration, &size), Result::success);
                  // The registration was already removed by the call before, so there is nothing
                  // left that matches.
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6004, 0, &deregistration, &size), Result::invalidRequest);
                  EXPECT_EQ(lib.setObjectInfo(nullptr, 0x6006, 0, &deregistration, &size), Result::notSupported);
              }),
              0);
}

TEST(ExportedLibrary, XmlReportOfTheRootIsWellFormed)
{
    EXPECT_EQ(runInChild([] {
                  Library lib;
                  std::vector<char> text(4096, '#');
                  REVEVAD_XML_REPORT_INFO request{nullptr, text.data()};
                  // The size passed is the room for text plus 4, and the size that comes back is
                  // the length of the text plus 2.
                  std::uint32_t size = static_cast<std::uint32_t>(text.size()) + 4;
                  ASSERT_EQ(lib.getObjectInfo(nullptr, 10, 0, &request, &size), Result::success);
                  const std::string document(text.data());
                  EXPECT_EQ(size, document.size() + 2);
                  xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "report.xml",
                                                   nullptr, XML_PARSE_NONET);
                  ASSERT_NE(parsed, nullptr);
                  // The document has one Report element on the outside, and the object asked for,
                  // here the root, is the first element in it.
                  xmlNodePtr report = xmlDocGetRootElement(parsed);
                  EXPECT_STREQ(reinterpret_cast<const char*>(report->name), "Report");
                  xmlNodePtr root = xmlFirstElementChild(report);
                  ASSERT_NE(root, nullptr);
                  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "Root");
                  xmlFreeDoc(parsed);
              }),
              0);
}

// The library log is on only when "revevadlog.txt" is in the current directory.
class LibraryLogFile : public ::testing::Test {
protected:
    TestSupport::TempDirectory folder{"trsimgr-log"};
    // Built from folder, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::string logPath = folder.file("revevadlog.txt");

    // Loads the library in a child in the folder, with the given environment switches,
    // initialises it and exits.
    void runLibrary(const std::vector<std::pair<const char*, const char*>>& switches = {})
    {
        // The directory and the environment are changed in the child only, so neither the test
        // program nor the next run is affected. A log can be read as soon as this returns, because
        // the child that wrote it has ended.
        ASSERT_EQ(runInChild([&] {
                      ASSERT_EQ(chdir(folder.path().c_str()), 0);
                      // Set before the library is loaded, so that the switches are already there
                      // whenever it reads them, during loading or later.
                      for (const auto& [name, value] : switches)
                          setenv(name, value, 1);
                      Library lib;
                      EXPECT_EQ(lib.initStatus(), Result::success);
                  }),
                  0);
    }
};

// Checks one complete log, from the first banner to the last. The file has to exist beforehand
// because the library never creates it, and its old contents must be gone afterwards.
TEST_F(LibraryLogFile, StartsOverWithTheBannersAndTheStartUpLines)
{
    writeFile(logPath, "old contents\n", 0600);
    runLibrary();
    const std::string log = fileText(logPath);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // what the log begins with.
    EXPECT_EQ(log.rfind("----- IMLOG Created: ", 0), 0u) << log;
    EXPECT_EQ(log.find("old contents"), std::string::npos);
    EXPECT_NE(log.find("\n\nRadiVuraziz Version: 6.1-29.0\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*  32-bit lib in-use: ROM initialized    \n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Critical Error"), std::string::npos);
    // This banner comes at the end of the log, so it also shows that the library closes its log
    // when the process exits normally.
    EXPECT_NE(log.find("\n\n----- IMLOG Ended: "), std::string::npos) << log;
}

TEST_F(LibraryLogFile, BypassSwitchesAreOnWhenTheirValueBeginsWithOne)
{
    struct Case {
        const char* nonVantis;
        const char* fibre;
        bool nonVantisLine;
        bool fibreLine;
    };
    // Only the first character counts: "10", "1" and "1x" switch the bypass on, while "0", "yes"
    // and an empty value leave it off. The two switches are read independently of each other, as
    // the last case shows.
    for (const Case& c : {Case{"10", "1", true, true}, Case{"0", "yes", false, false}, Case{"", "1x", false, true}}) {
        // Puts an empty file in place for each case, so lines from the case before cannot be found
        // again.
        writeFile(logPath, "", 0600);
        runLibrary({{"REVEVAD_BYPASS_NONVT", c.nonVantis}, {"REVEVAD_BYPASS_FIBRE", c.fibre}});
        const std::string log = fileText(logPath);
        const std::size_t nonVantis =
            log.find("*  REVEVAD_BYPASS_NONVT ev found! ... NonVantis controller support disabled.    \n");
        const std::size_t fibre = log.find("*  REVEVAD_BYPASS_FIBRE ev found! ... fibre support disabled.    \n");
        EXPECT_EQ(nonVantis != std::string::npos, c.nonVantisLine) << c.nonVantis;
        EXPECT_EQ(fibre != std::string::npos, c.fibreLine) << c.fibre;
        if (c.nonVantisLine && c.fibreLine) {
            // When both lines are written, the one for the controllers comes first.
            EXPECT_LT(nonVantis, fibre);
        }
    }
}

TEST_F(LibraryLogFile, IsNeverCreated)
{
    runLibrary();
    struct stat status {};
    // A stat that fails means there is still no such file after the library has run.
    EXPECT_NE(stat(logPath.c_str(), &status), 0);
}

TEST_F(LibraryLogFile, NeverFollowsALinkNorWritesAFileOthersMayWrite)
{
    const std::string target = folder.file("target.txt");
    // The target has a mode the library accepts for a log, so the link is the only reason left for
    // not writing to it.
    writeFile(target, "precious\n", 0600);
    ASSERT_EQ(symlink(target.c_str(), logPath.c_str()), 0);
    runLibrary();
    EXPECT_EQ(fileText(target), "precious\n");
    // The link has to go before the next step, since writeFile would otherwise follow it and
    // overwrite the target instead of creating a file of its own.
    ASSERT_EQ(unlink(logPath.c_str()), 0);

    // An ordinary file this time, but one that group and others may write. The library must leave
    // it alone, so its contents stay as they are, without even the first banner.
    writeFile(logPath, "shared\n", 0666);
    chmod(logPath.c_str(), 0666);
    runLibrary();
    EXPECT_EQ(fileText(logPath), "shared\n");
}
