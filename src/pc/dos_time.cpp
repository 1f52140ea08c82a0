#include "dos_time.h"

namespace wordpal::pc {

DosTime dos_time_at(int64_t micros_since_midnight) {
  // Wrap into [0, one day): the remainder keeps the dividend's sign.
  int64_t t = micros_since_midnight % kMicrosPerDay;
  if (t < 0) t += kMicrosPerDay;
  // t < 8.64e10, so t * 1193180 < 1.04e17: no overflow in 64 bits.
  const int64_t ticks = t * 1193180 / (int64_t{65536} * 1'000'000);
  const int64_t s = ticks * 6553600 / 1193180;  // hundredths since midnight
  return DosTime{static_cast<uint8_t>(s / 360000), static_cast<uint8_t>(s / 6000 % 60),
                 static_cast<uint8_t>(s / 100 % 60), static_cast<uint8_t>(s % 100)};
}

}  // namespace wordpal::pc
