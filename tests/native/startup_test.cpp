// The start-up chain of the program: where the context is built, and how each failure ends the
// process. Each case runs in a child process, since every path ends the process.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "startup.h"

namespace {

tavoro::ApplicationContext failing_builder(tavoro::AssetRecord) {
  throw std::runtime_error("the version does not parse");
}

// Reports the thread it runs on, then fails so that the process ends without opening a window.
tavoro::ApplicationContext reporting_builder(tavoro::AssetRecord) {
  pthread_attr_t attributes;
  std::size_t stack = 0;
  pthread_getattr_np(pthread_self(), &attributes);
  pthread_attr_getstacksize(&attributes, &stack);
  pthread_attr_destroy(&attributes);
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  std::fprintf(stderr, "stack %zu, thread %s\n", stack, name);
  throw std::runtime_error("stop here");
}

// Caps this process's address space a little above what it uses now, so that no 8 MiB thread stack
// can be mapped any more.
void leave_no_room_for_a_thread_stack() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 2 * 1024 * 1024;
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
}

class StartupChain : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartupChain, FailingContextBuilderEndsWithTheStartupFailureLine) {
  EXPECT_EXIT(startup::run_application(failing_builder), testing::ExitedWithCode(101),
              "^the generated PennaroShell `Context` panicked during creation\n$");
}

TEST_F(StartupChain, ContextIsBuiltOnItsOwnThreadWithAnEightMebibyteStack) {
  EXPECT_EXIT(startup::run_application(reporting_builder), testing::ExitedWithCode(101),
              "^stack 8388608, thread context-create\nthe generated PennaroShell `Context` panicked during creation\n$");
}

TEST_F(StartupChain, ThreadThatCannotBeCreatedEndsWithTheSystemError) {
  EXPECT_EXIT(
      {
        leave_no_room_for_a_thread_stack();
        startup::run_application(failing_builder);
      },
      testing::ExitedWithCode(101), "^unable to create thread with 8MiB stack: [^\n]+\n$");
}

TEST_F(StartupChain, ShellThatCannotStartEndsWithErrorRunningApplication) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        startup::run_application(tavoro::build_context);
      },
      testing::ExitedWithCode(101), "^error running application: cannot open the display\n$");
}

}  // namespace
