#pragma once

#include "errors/run_time_error.h"

namespace tessarel::testing {

// The run-time error number that a call raises, or 0 when it raises none.
template <typename Call>
int error_of(Call&& call) {
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace tessarel::testing
