// What the library's exit handler does with the object tree, each case in a child process
// of its own: the tree is torn down at exit only when ReveVadInitStatus ran.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"
#include "standins/ChildProcess.h"
#include "standins/StandInMachine.h"
#include "support/TempDirectory.h"

using namespace ReveVad;
using TrsimgrTest::standInMachine;

TEST(ExitCleanUp, TreeIsTornDownOnlyWhenInitStatusRan)
{
    TestSupport::TempDirectory folder("trsimgr-exit");
    for (const bool initialise : {false, true}) {
        const std::string record = folder.file(initialise ? "initialised" : "not-initialised");
        ASSERT_EQ(TrsimgrTest::runInChild([&] {
                      TrsimgrTest::resetStandInMachine();
                      standInMachine().controllers = {"A"};
                      standInMachine().destructionRecord = record;
                      TrsimgrTest::installStandInDiscoverers();
                      if (initialise) {
                          EXPECT_EQ(ReveVadInitStatus(), Result::success);
                      }
                      void* deviceClass = nullptr;
                      ASSERT_EQ(ReveVadOpenObject(nullptr, ObjectType::hostArray, &deviceClass, nullptr, nullptr),
                                Result::success);
                      void* found = nullptr;
                      ASSERT_EQ(ReveVadEnumObject(deviceClass, ObjectType::hostController, 0, &found, nullptr, nullptr),
                                Result::success);
                  }),
                  0);
        std::ifstream destroyed(record);
        std::string line;
        std::getline(destroyed, line);
        EXPECT_EQ(line, initialise ? "A" : "") << initialise;
    }
}
