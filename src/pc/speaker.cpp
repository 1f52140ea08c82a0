#include "speaker.h"

namespace wordpal::pc {

uint16_t pit_divisor(uint16_t frequency) {
  if (frequency == 0) return 0;
  // The 8253 takes a 16-bit count: the quotient's high bits are lost, as
  // they are when the program writes only its low word to port 42h.
  return static_cast<uint16_t>(PIT_INPUT_HZ / frequency);
}

double pit_pitch(uint16_t divisor) {
  return static_cast<double>(PIT_INPUT_HZ) / (divisor == 0 ? 65536.0 : divisor);
}

}  // namespace wordpal::pc
