#pragma once

namespace tessarel::platform {

// The functions of the system's maths library that tessarel-view's curves are drawn with: the
// points of arcs, ellipses and pie slices come from them, and so their pixels are the ones this
// library gives.
struct CurveMaths {
  double (*atan2)(double y, double x);
  void (*sincos)(double angle, double* sine, double* cosine);
  double (*hypot)(double x, double y);
};

// The library's functions as the program is linked with them.
const CurveMaths& linked_curve_maths();

// The functions the drawing calls. Where the program would load the maths library as a shared
// library of its own, it is loaded on the first call instead: most pictures draw no curve, and
// loading it at start-up cost every preview a tenth of a millisecond. Throws std::runtime_error
// when the library cannot be loaded.
const CurveMaths& curve_maths();

}  // namespace tessarel::platform
