#pragma once

#include <cstdint>
#include <utility>

#include "process/run_time_error.h"

namespace tessarel {

// Makes one call of the program and stamps its location number on any run-time error that
// escapes it, so the report can name the call that failed.
template <typename Call>
decltype(auto) at(std::uint32_t location, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (RunTimeError& error) {
    error.stamp(location);
    throw;
  }
}

}  // namespace tessarel
