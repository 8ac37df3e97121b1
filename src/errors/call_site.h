#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "errors/run_time_error.h"

namespace tessarel {

// Makes one call of the program and stamps its location number on any run-time error that
// escapes it, so the report can name the call that failed. Memory that the free store refuses to
// a container on the way is the same failure as string space running out: error 7.
template <typename Call>
decltype(auto) at(std::uint32_t location, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (RunTimeError& error) {
    error.stamp(location);
    throw;
  } catch (const std::bad_alloc&) {
    RunTimeError error(errors::kOutOfMemory);
    error.stamp(location);
    throw error;
  }
}

}  // namespace tessarel
