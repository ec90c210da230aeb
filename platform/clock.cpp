/*
 * nowMs reads the steady clock for measuring intervals; epochMs reads wall time since the Unix
 * epoch, both in fractional milliseconds.
 */
#include <chrono>

#include "platform/platform.h"

namespace nook::platform {

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double epochMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace nook::platform
