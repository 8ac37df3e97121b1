#pragma once

#include <new>
#include <utility>

#include "errors/run_time_error.h"

namespace tessarel {

// Makes one call of the program and stamps its site on any run-time error that escapes it, so the
// report can name the call that failed. Memory that the free store refuses to a container on the
// way is the same failure as string space running out: error 7. `site` is a CallSite, or anything
// that call_site() turns into one when a call fails, so that a site looked up in a table costs
// nothing while its call succeeds.
template <typename Site, typename Call>
decltype(auto) at(const Site& site, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (RunTimeError& error) {
    error.stamp(call_site(site));
    throw;
  } catch (const std::bad_alloc&) {
    RunTimeError error(errors::kOutOfMemory);
    error.stamp(call_site(site));
    throw error;
  }
}

}  // namespace tessarel
