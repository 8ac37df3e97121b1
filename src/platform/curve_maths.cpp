#include "platform/curve_maths.h"

#include <cmath>

namespace tessarel::platform {

const CurveMaths& linked_curve_maths() {
  static constexpr CurveMaths kLinked{
      .atan2 = [](double y, double x) { return std::atan2(y, x); },
      .sincos =
          [](double angle, double* sine, double* cosine) {
            *sine = std::sin(angle);
            *cosine = std::cos(angle);
          },
      .hypot = [](double x, double y) { return std::hypot(x, y); },
  };
  return kLinked;
}

}  // namespace tessarel::platform
