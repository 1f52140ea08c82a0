/*
 * Models the BIOS and DOS services the program calls, forwarding video calls to a Video and
 * keystrokes through a Keyboard ring, and handing tracing, time, sound and speech to the host. The
 * host is attached to both at construction. Open files live in a table of 15 slots whose handles
 * start at 5.
 */
#include "pc.h"

#include <algorithm>

#include "host.h"
#include "speaker.h"

namespace wordpal::pc {

namespace {
// DOS gives the first free handle after its five standard ones.
constexpr int kFirstHandle = 5;
// One DOS read moves at most 65535 bytes (CX is 16 bits).
constexpr std::size_t kMaxReadBytes = 0xFFFF;
}  // namespace

Pc::Pc(Host& host, PcSettings settings) : host_(host), settings_(std::move(settings)) {
  host_.attach(video_, keyboard_);
}

void Pc::set_video_mode(uint8_t mode) {
  video_.set_mode(mode);
  host_.trace(trace::VideoMode{mode});
}

void Pc::set_cursor_shape(uint16_t cx) { video_.set_cursor_shape(cx); }

void Pc::set_cursor_position(uint8_t page, uint8_t row, uint8_t column) {
  video_.set_cursor_position(page, row, column);
}

void Pc::scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right) {
  video_.scroll_up(lines, attribute, top, left, bottom, right);
}

void Pc::set_colour(uint8_t id, uint8_t value) {
  video_.set_colour(id, value);
  // The program always sets the background and then the palette, so one
  // record when the palette is set gives exactly one line per colour change,
  // with both values as they then stand.
  if (id == 1) {
    host_.trace(trace::Colours{video_.background(), video_.palette()});
  }
}

VideoModeInfo Pc::get_video_mode() const { return video_.get_mode(); }

void Pc::display_output(uint8_t ch) { video_.teletype(ch); }

uint8_t Pc::char_input_no_echo() {
  // The held scan code of an extended key comes back without waiting or tracing: F1 (ascii 0, scan
  // 3Bh) gives 0, then 3Bh on the next call.
  if (pending_scan_ >= 0) {
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  while (!keyboard_.pending()) host_.wait_for_key();
  const Keystroke key = *keyboard_.pop();
  host_.trace(trace::KeyRead{key.ascii, key.scan});
  if (key.ascii == 0) pending_scan_ = key.scan;
  return key.ascii;
}

void Pc::select_disk(uint8_t drive) {
  if (drive <= kDriveC) default_drive_ = drive;
}

DosTime Pc::get_time() {
  const int64_t t = host_.time_of_day_us();
  host_.spend(kClockReadingCostUs);
  return dos_time_at(t);
}

void Pc::set_interrupt_vector(uint8_t number, uint16_t segment, uint16_t offset) {
  // Print Screen counts as on only when the vector is F000:FF54, the BIOS routine; any other
  // address turns it off.
  if (number != 5) return;
  print_screen_enabled_ = segment == kBiosSegment && offset == kBiosPrintScreenOffset;
  host_.trace(trace::PrintScreen{print_screen_enabled_});
}

const std::shared_ptr<Disk>& Pc::default_disk() const {
  switch (default_drive_) {
    case kDriveA: return settings_.drive_a;
    case kDriveB: return settings_.drive_b;
    default: return settings_.drive_c;
  }
}

int Pc::open_file(std::string_view name) {
  const auto dos_name = dos_file_name(name);
  const auto& disk = default_disk();
  // The first empty slot; its index plus kFirstHandle is the handle, so slot 0 gives handle 5.
  const auto slot = std::find(files_.begin(), files_.end(), nullptr);
  std::unique_ptr<DiskFile> file;
  // The disk is asked only when the name converts, the drive has a disk and a slot is free; the
  // attempt is traced either way.
  if (dos_name && disk && slot != files_.end()) file = disk->open(*dos_name);

  host_.trace(
      trace::FileOpen{std::string(name), static_cast<char>('A' + default_drive_), file != nullptr});

  if (!file) return -1;
  *slot = std::move(file);
  return kFirstHandle + static_cast<int>(slot - files_.begin());
}

std::unique_ptr<DiskFile>* Pc::file_slot(int handle) {
  const int index = handle - kFirstHandle;
  // Handles below 5, past the table, or on a closed slot give null.
  if (index < 0 || index >= static_cast<int>(files_.size()) || !files_[index]) return nullptr;
  return &files_[index];
}

int Pc::read_file(int handle, std::span<uint8_t> into) {
  auto* slot = file_slot(handle);
  if (!slot) return -1;
  // Requests over 65535 bytes are cut to that; an empty result from the file becomes -1.
  const auto count = (*slot)->read(into.first(std::min(into.size(), kMaxReadBytes)));
  return count ? static_cast<int>(*count) : -1;
}

bool Pc::close_file(int handle) {
  auto* slot = file_slot(handle);
  if (!slot) return false;
  slot->reset();
  return true;
}

bool Pc::keyboard_pending() {
  // Each poll spends host time first, so a loop of polls moves the clock on.
  host_.poll_input(kKeyPollCostUs);
  return keyboard_.pending();
}

void Pc::keyboard_flush() { keyboard_.flush(); }

void Pc::sound_tone(uint16_t frequency, uint16_t units) {
  const uint16_t divisor = pit_divisor(frequency);
  host_.trace(trace::Tone{frequency, divisor, units});
  host_.tone(frequency, divisor, units);
}

void Pc::say(std::string_view name, std::string_view text, Saying part) {
  host_.say(name, text, part);
}

void Pc::say_prompt_again() { host_.say_prompt_again(); }
void Pc::announce(std::string_view text) { host_.announce(text); }

void Pc::sound_switched(bool on) { host_.sound_switched(on); }

}  // namespace wordpal::pc
