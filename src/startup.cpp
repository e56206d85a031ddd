#include "startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "shell/shell.h"

namespace startup {
namespace {

constexpr int kFailureStatus = 101;

[[noreturn]] void fail(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(kFailureStatus);
}

// Moved into the start-up thread and read back after the join; the main thread does not touch it
// while the thread runs.
struct StartupJob {
  ContextBuilder build;
  tavoro::AssetRecord assets;
  std::optional<tavoro::ApplicationContext> context;  // empty when the builder failed
};

void* build_context_on_startup_thread(void* data) {
  auto* job = static_cast<StartupJob*>(data);
  pthread_setname_np(pthread_self(), "context-create");
  try {
    job->context.emplace(job->build(std::move(job->assets)));
  } catch (...) {
    // Seen by the main thread after the join as a context that was never built.
  }
  return nullptr;
}

std::optional<tavoro::ApplicationContext> build_context_on_thread(ContextBuilder build, tavoro::AssetRecord assets) {
  StartupJob job{build, std::move(assets), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, kStartupStackBytes);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, build_context_on_startup_thread, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));

  pthread_join(thread, nullptr);
  return std::move(job.context);
}

}  // namespace

void run_application(ContextBuilder build_context) {
  shell::Builder builder;
  builder.add_plugin(shell::UrlOpener{.handle_link_clicks = true});
  tavoro::AssetRecord assets = tavoro::embedded_asset_record();

  std::optional<tavoro::ApplicationContext> context = build_context_on_thread(build_context, std::move(assets));
  if (!context) fail(std::string("the generated ") + shell::kName + " `Context` panicked during creation");

  const std::string error = std::move(builder).run(std::move(*context));
  fail("error running application: " + error);
}

}  // namespace startup
