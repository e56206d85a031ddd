#pragma once
// The start-up chain of the program: shell builder, URL opener, asset record, application context
// built on its own thread, shell run. `main` passes the real context builder; tests pass one that
// fails.
#include "context/context.h"

namespace startup {

using ContextBuilder = tavoro::ApplicationContext (*)(tavoro::AssetRecord);

// The start-up thread's stack, set explicitly so that no default or environment changes it: the
// context is one large value built by one large routine.
inline constexpr std::size_t kStartupStackBytes = 8 * 1024 * 1024;

// Never returns: the process ends with status 0 when the main window closes, or with status 101
// and a one-line message on standard error when the program cannot start.
[[noreturn]] void run_application(ContextBuilder build_context);

}  // namespace startup
