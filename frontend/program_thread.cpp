/*
 * Runs a function on a new POSIX thread with a chosen stack size, and carries any exception back
 * to the waiting caller through a shared thread_call record.
 */
#include "frontend/program_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <string>

#include "core/errors.hpp"

namespace Program_thread {
namespace {

struct thread_call {
  const std::function<void()>* body;
  std::exception_ptr escaped;
};

void* run_call(void* argument) {
  auto* call = static_cast<thread_call*>(argument);
  try {
    (*call->body)();
  } catch (...) {
    // The exception is caught here because one that left the thread's start routine would end the
    // process; it is rethrown after the join.
    call->escaped = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void run_with_stack(std::size_t stack_size, const std::function<void()>& body) {
  thread_call call{&body, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread;
  if (error == 0) error = pthread_create(&thread, &attributes, run_call, &call);
  pthread_attr_destroy(&attributes);
  // The pthread functions return the error number instead of setting errno, so strerror is applied
  // to that number.
  if (error != 0) throw Failure(std::string("cannot start a thread: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  if (call.escaped) std::rethrow_exception(call.escaped);
}

}  // namespace Program_thread
