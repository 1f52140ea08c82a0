// Picture files reach memory only through here: one read into the caller's
// buffer, after looking on the default drive, then A:, then B:.

#include "screen/picture_loading.h"

namespace wordpal {
namespace {

constexpr int kDriveA = 0;
constexpr int kDriveB = 1;

}  // namespace

void select_drive(Program& p, int drive) { p.pc.select_disk(static_cast<uint8_t>(drive)); }

int load_picture(Program& p, std::span<uint8_t> buffer, const char* name) {
  pc::Pc& pc = p.pc;
  // Each change of drive stays in force: later loads start from it.
  int handle = pc.open_file(name);
  if (handle < 0) {
    select_drive(p, kDriveA);
    handle = pc.open_file(name);
  }
  if (handle < 0) {
    select_drive(p, kDriveB);
    handle = pc.open_file(name);
  }
  if (handle < 0) return -1;

  // A short file fills only its own length; the rest keeps what it held.
  const int read = pc.read_file(handle, buffer);
  const bool closed = pc.close_file(handle);
  return (read >= 0 && closed) ? 1 : -1;
}

}  // namespace wordpal
