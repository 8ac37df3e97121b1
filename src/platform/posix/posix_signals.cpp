#include "platform/posix/posix_signals.h"

#include <unistd.h>

namespace tessarel::platform {
namespace {

// Read and written by the handlers, so plain flags and pointers only.
volatile sig_atomic_t break_request = 0;
const TerminalEnding* volatile ending = nullptr;   // what gives the console's terminal back
RawTerminals* volatile raw_terminals = nullptr;    // the terminals to give their modes back
TemporaryName* volatile temporary_name = nullptr;  // the temporary file to remove

extern "C" void on_interrupt(int /*signal*/) { break_request = 1; }

// Gives the terminal back and lets the signal end the process as it would have: the default
// action is put back and the signal raised again; it arrives as soon as this handler returns and
// the signal is no longer blocked.
extern "C" void on_termination(int signal) {
  // A RIP file half written must not stay behind under a name of its own.
  if (TemporaryName* const temporary = temporary_name; temporary != nullptr) temporary->remove();
  if (const TerminalEnding* const console = ending; console != nullptr) {
    console->write_now();
  }
  if (RawTerminals* const terminals = raw_terminals; terminals != nullptr) {
    terminals->restore_all();
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

}  // namespace

void PosixSignals::take_over() noexcept {
  ending = ending_;
  raw_terminals = raw_terminals_;
  temporary_name = temporary_name_;

  // Each handler is put in place by the call that also returns the one it replaces. A signal that
  // the parent process set to be ignored gets its SIG_IGN back; until then the handled signals
  // are blocked, so that one arriving meanwhile is dropped by SIG_IGN as it would have been.
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : kHandled) {
    sigaddset(&handled, signal);
  }
  sigset_t mask_before;
  const bool blocked = ::sigprocmask(SIG_BLOCK, &handled, &mask_before) == 0;
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    Saved& saved = saved_[i];
    if (saved.taken) {
      continue;
    }
    struct sigaction handler {};
    handler.sa_mask = handled;
    if (kHandled[i] == SIGINT) {
      handler.sa_handler = on_interrupt;
      // A blocked read carries on after the interrupt key: the key only sets the request.
      handler.sa_flags = SA_RESTART;
    } else {
      handler.sa_handler = on_termination;
    }
    if (::sigaction(kHandled[i], &handler, &saved.previous) != 0) {
      continue;
    }
    saved.taken = saved.previous.sa_handler != SIG_IGN;
    if (!saved.taken) {
      ::sigaction(kHandled[i], &saved.previous, nullptr);
    }
  }
  if (blocked) {
    ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  }

  // A write to a pipe without a reader, or past the file-size limit, then fails with its error,
  // which the run reports, instead of ending the process by the signal.
  for (std::size_t i = 0; i < kIgnored.size(); ++i) {
    Saved& saved = saved_ignored_[i];
    if (saved.taken) {
      continue;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved.taken = ::sigaction(kIgnored[i], &ignore, &saved.previous) == 0;
  }
}

void PosixSignals::give_back() noexcept {
  give_back(kHandled, saved_);
  give_back(kIgnored, saved_ignored_);
}

void PosixSignals::give_back(std::span<const int> signals, std::span<Saved> saved) noexcept {
  for (std::size_t i = 0; i < signals.size(); ++i) {
    if (!saved[i].taken) {
      continue;
    }
    ::sigaction(signals[i], &saved[i].previous, nullptr);
    saved[i].taken = false;
  }
}

bool PosixSignals::break_requested() noexcept { return break_request != 0; }

void PosixSignals::clear_break_request() noexcept { break_request = 0; }

}  // namespace tessarel::platform
