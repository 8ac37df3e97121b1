#include <cstdlib>  // for __GLIBC__

#include "platform/curve_maths.h"

// GNU libc keeps the maths functions in a library of their own, libm. A program linked
// dynamically loads it when it first draws a curve; one linked statically has it in it, and other
// C libraries have the functions in themselves.
#if defined(__GLIBC__) && !defined(TESSAREL_STATIC_LINK)
#include <dlfcn.h>
#include <gnu/lib-names.h>

#include <stdexcept>
#include <string>

namespace tessarel::platform {
namespace {

template <typename Function>
Function function_of(void* library, const char* name) {
  void* const address = dlsym(library, name);
  if (address == nullptr) {
    throw std::runtime_error(std::string("cannot find ") + name + " in " + LIBM_SO);
  }
  return reinterpret_cast<Function>(
      address);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

CurveMaths loaded_curve_maths() {
  // Kept loaded until the program ends.
  void* const library = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* const reason = dlerror();
    throw std::runtime_error(std::string("cannot load ") + LIBM_SO +
                             (reason != nullptr ? std::string(": ") + reason : std::string()));
  }
  return CurveMaths{
      .atan2 = function_of<double (*)(double, double)>(library, "atan2"),
      .sincos = function_of<void (*)(double, double*, double*)>(library, "sincos"),
      .hypot = function_of<double (*)(double, double)>(library, "hypot"),
  };
}

}  // namespace

const CurveMaths& curve_maths() {
  static const CurveMaths loaded = loaded_curve_maths();
  return loaded;
}

}  // namespace tessarel::platform
#else
namespace tessarel::platform {

const CurveMaths& curve_maths() { return linked_curve_maths(); }

}  // namespace tessarel::platform
#endif
