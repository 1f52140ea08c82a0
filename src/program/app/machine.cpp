// What the vector held before the program started is neither saved nor put
// back: on the way out it points at the ROM routine, as on any IBM PC.

#include "app/machine.h"

namespace wordpal {
namespace {

constexpr uint8_t kPcjrModelByte = 0xFD;
constexpr uint8_t kPrintScreenVector = 5;

}  // namespace

int machine_type(Program& p) { return static_cast<uint8_t>(p.pc.model_byte() - kPcjrModelByte); }

void disable_print_screen(Program& p) {
  p.pc.set_interrupt_vector(kPrintScreenVector, pc::kBiosSegment, pc::kBiosIretOffset);
}

void restore_print_screen(Program& p) {
  p.pc.set_interrupt_vector(kPrintScreenVector, pc::kBiosSegment, pc::kBiosPrintScreenOffset);
}

}  // namespace wordpal
