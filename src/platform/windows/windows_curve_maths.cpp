#include "platform/curve_maths.h"

namespace tessarel::platform {

// The C runtime has the maths functions in it: there is nothing to load.
const CurveMaths& curve_maths() { return linked_curve_maths(); }

}  // namespace tessarel::platform
