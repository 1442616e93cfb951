/*
 * Runs the context constructor on a dedicated thread with a fixed stack size and blocks until it
 * is done. The Job on the caller's stack carries the inputs and receives the result. The caller
 * reads it only after pthread_join, so the two threads never use it at the same time.
 */
#include "lib/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "lib/fatal.hpp"

namespace dorvel_lib {

namespace {

struct Job {
  const dorvel::context::EmbeddedAssetTable* assets;
  const ContextConstructor* construct;
  std::optional<dorvel::context::AppContext> result;
};

void* run_job(void* raw) {
  auto* job = static_cast<Job*>(raw);
  pthread_setname_np(pthread_self(), "context-build");
  try {
    // If the constructor throws, result stays empty, but the process ends below, so the caller
    // never dereferences it.
    job->result.emplace((*job->construct)(*job->assets));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dorvel: thread 'context-build' failed: %s\n", e.what());
    std::fprintf(stderr, "dorvel: the generated application context failed while it was being created\n");
    std::fflush(stderr);
    // _Exit skips destructors and atexit handlers, as fatal does.
    std::_Exit(kFatalExitCode);
  }
  return nullptr;
}

}  // namespace

dorvel::context::AppContext build_context_on_thread(const dorvel::context::EmbeddedAssetTable& assets,
                                                    const ContextConstructor& construct) {
  Job job{&assets, &construct, std::nullopt};
  pthread_attr_t attr;
  int error = pthread_attr_init(&attr);
  if (error == 0) error = pthread_attr_setstacksize(&attr, kContextStackSize);
  pthread_t thread;
  if (error == 0) error = pthread_create(&thread, &attr, run_job, &job);
  // The attributes are released whether or not the thread started.
  pthread_attr_destroy(&attr);
  if (error != 0)
    fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  // Reached only after the join, when run_job has either filled result or ended the process.
  return std::move(*job.result);
}

}  // namespace dorvel_lib
