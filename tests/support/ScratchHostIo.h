#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/RealHostIo.h"
#include "support/TempDirectory.h"

namespace TestSupport {

// A host seam for tests: absolute paths are served from a scratch folder (so
// "/dev/disk/by-id/" is a folder of the test's own and "/dev/mem" an image file in
// it), while mounting, helper programs and the effective user answer from knobs and
// are recorded. It installs itself as the process's host for its lifetime and
// removes the scratch folder at the end.
class ScratchHostIo : public Platform::RealHostIo {
public:
    struct MountCall {
        std::string source;
        std::string target;
        std::string fileSystemType;
        unsigned long flags;
    };
    struct ProgramRun {
        std::vector<std::string> arguments;
        bool discardOutput;
    };

    ScratchHostIo();
    ~ScratchHostIo() override;
    ScratchHostIo(const ScratchHostIo&) = delete;
    ScratchHostIo& operator=(const ScratchHostIo&) = delete;

    // Where an absolute host path lives inside the scratch folder.
    std::filesystem::path scratchPath(const std::string& hostPath) const;
    void createDirectory(const std::string& hostPath) const;
    void createFile(const std::string& hostPath, const std::string& contents = {}) const;
    // Writes bytes into the "/dev/mem" image at a physical address (the image grows,
    // sparse, as needed).
    void writePhysicalMemory(std::uint64_t address, const std::vector<std::uint8_t>& bytes) const;

    // Knobs.
    uid_t effectiveUser = 0;
    int mountResult = 0;
    int mountErrno = 0;
    std::map<std::string, int> programExitStatus; // by program path; 0 when absent
    std::map<std::string, std::string> programOutput; // by program path; empty when absent
    std::map<std::string, std::string> environment;

    // Records.
    std::vector<MountCall> mounts;
    std::vector<std::string> unmounts;
    std::vector<ProgramRun> programRuns;

    int open(const char* path, int flags, mode_t mode = 0) override;
    std::FILE* fopen(const char* path, const char* mode) override;
    int stat(const char* path, struct stat* result) override;
    int lstat(const char* path, struct stat* result) override;
    int access(const char* path, int mode) override;
    ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
    int mknod(const char* path, mode_t mode, dev_t device) override;
    int unlink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int mkdir(const char* path, mode_t mode) override;
    int listDirectory(const char* path, std::vector<std::string>& names) override;
    const char* getenv(const char* name) override;
    uid_t geteuid() override;
    int runProgram(const std::vector<std::string>& arguments, bool discardOutput) override;
    // Recorded as a run whose output is kept; answers the program's knobs.
    int readProgramOutput(const std::vector<std::string>& arguments, std::string& output) override;
    int mount(const char* source, const char* target, const char* fileSystemType,
              unsigned long flags, const void* data) override;
    int umount(const char* target) override;

private:
    std::string mapped(const char* path) const;

    TempDirectory m_folder;
    std::filesystem::path m_root;
    Platform::HostIo* m_previous;
};

} // namespace TestSupport
