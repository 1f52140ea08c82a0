#pragma once
// The PC as the program sees it: the BIOS and DOS services it calls, the CGA's
// video memory, the keyboard buffer, the speaker, the ROM's model byte and the
// Print Screen vector. One model, shared by every host; the host only shows,
// hears, times and types.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "disk.h"
#include "dos_time.h"
#include "keyboard.h"
#include "utterance_texts.h"
#include "video.h"

namespace wordpal {
class Host;  // the contract (host.h); the program above the PC never needs it
}  // namespace wordpal

namespace wordpal::pc {

// Drive numbers as DOS counts them.
constexpr uint8_t kDriveA = 0;
constexpr uint8_t kDriveB = 1;
constexpr uint8_t kDriveC = 2;  // the drive the program starts from

struct PcSettings {
  uint8_t model_byte = 0xFF;      // F000:FFFE; 0xFF is the IBM PC, 0xFD the PCjr
  std::shared_ptr<Disk> drive_c;  // the starting drive; none finds nothing
  std::shared_ptr<Disk> drive_a;
  std::shared_ptr<Disk> drive_b;
};

// Segment:offset addresses of the BIOS ROM that the Print Screen vector can
// point at.
constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint16_t kBiosIretOffset = 0xFF53;         // an IRET: Print Screen off
constexpr uint16_t kBiosPrintScreenOffset = 0xFF54;  // the Print Screen routine

// Each clock reading costs the program this much of its time, as one pass of
// the quiz's mixing took on the 4.77 MHz PC.
constexpr int64_t kClockReadingCostUs = 1000;
// One poll of the keyboard buffer, so that 20000 polls last about 4.5 s.
constexpr int64_t kKeyPollCostUs = 225;

class Pc {
 public:
  Pc(Host& host, PcSettings settings);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // --- BIOS video services (INT 10h) ---
  void set_video_mode(uint8_t mode);                                    // 00h
  void set_cursor_shape(uint16_t cx);                                   // 01h
  void set_cursor_position(uint8_t page, uint8_t row, uint8_t column);  // 02h
  void scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right);               // 06h
  void set_colour(uint8_t id, uint8_t value);  // 0Bh
  VideoModeInfo get_video_mode() const;        // 0Fh
  // CGA video memory at B800:0000, for the program to draw into directly.
  std::span<uint8_t, Video::kMemoryBytes> video_memory() { return video_.memory(); }

  // --- DOS services (INT 21h) ---
  void display_output(uint8_t ch);  // 02h, through the BIOS teletype
  // 07h: waits for a keystroke; an extended key gives 0, then its scan code
  // on the next call.
  uint8_t char_input_no_echo();
  void select_disk(uint8_t drive);  // 0Eh; drives other than A:, B:, C: are ignored
  uint8_t current_disk() const { return default_drive_; }  // 19h
  // 2Ch. Each reading costs kClockReadingCostUs of the program's time.
  DosTime get_time();
  // 25h. Only vector 5 (Print Screen) is modelled.
  void set_interrupt_vector(uint8_t number, uint16_t segment, uint16_t offset);
  // 3Dh (read only, raw): a handle (5 and up, as DOS gives them; at most 15
  // open at once), or -1 when the file is not on the default drive, the name
  // is not a DOS file name or every handle is in use.
  int open_file(std::string_view name);
  // 3Fh: bytes read (at most 65535 per call, as CX allows), or -1 on an
  // error or a bad handle.
  int read_file(int handle, std::span<uint8_t> into);
  // 3Eh: false for a bad handle.
  bool close_file(int handle);

  // --- BIOS data area and ROM ---
  // Head word differs from tail word at 0040:001A/001C. One poll: costs
  // kKeyPollCostUs and lets the host deliver waiting input first.
  bool keyboard_pending();
  // Copies the tail word into the head word.
  void keyboard_flush();
  uint8_t model_byte() const { return settings_.model_byte; }  // F000:FFFE

  // --- Timer channel 2 and port 61h ---
  // Programs the divisor for `frequency`, gates the speaker on, waits
  // `units` of 10 ms, gates it off.
  void sound_tone(uint16_t frequency, uint16_t units);

  // --- Beyond the PC: notices for a host that can use them ---
  // A text the program would have said aloud at this moment (see Host::say).
  void say(std::string_view name, std::string_view text, Saying part);
  // The prompt said again, as the host keeps it (see Host::say_prompt_again).
  void say_prompt_again();
  // What a screen reader would tell at this moment (see Host::announce).
  void announce(std::string_view text);
  // The program's sound switch now stands at `on`.
  void sound_switched(bool on);

  // --- State, for hosts, reports and tests ---
  const Video& video() const { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  bool print_screen_enabled() const { return print_screen_enabled_; }

 private:
  struct OpenFile;
  const std::shared_ptr<Disk>& default_disk() const;
  std::unique_ptr<DiskFile>* file_slot(int handle);  // null for a bad handle

  Host& host_;
  PcSettings settings_;
  Video video_;
  Keyboard keyboard_;
  uint8_t default_drive_ = kDriveC;
  bool print_screen_enabled_ = true;
  int pending_scan_ = -1;  // the second byte of an extended key, for 07h
  std::array<std::unique_ptr<DiskFile>, 15> files_{};
};

}  // namespace wordpal::pc
