// The whole program with keys typed from the input, on the fixture pictures
// held in memory. At every key wait and every note it checks what must hold
// whatever the child types:
//   - word_order is a permutation of 0..49 and sound_on is +1 or -1;
//   - nothing was drawn outside the screen: the 192 bytes after each bank's
//     100 lines of video memory are still zero in mode 4 (ASan watches the
//     rest of memory);
//   - no key wait is skipped: a key is typed only at a wait, one at a time,
//     so every key typed must have been read (one DOS read event each)
//     before the program waits again, and a wait comes only with the key
//     ring empty;
// and at the end that the run ended through the program's own ends or
// through this host, nothing else.
//
// Input: byte 0 picks the machine (mostly the IBM PC, now and then the PCjr)
// and whether a key ends the title screen's wait; bytes 1-2 the start clock's
// seconds; every later byte is one key, at most kMaxKeys of them.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "host.h"
#include "kit/pictures.h"
#include "program_run.h"
#include "script.h"

namespace {

constexpr std::size_t kMaxKeys = 64;
constexpr std::size_t kHead = 3;

// The keys that mean something to the program, some of them twice so that
// activities are entered and answered often, and a few that mean nothing.
const char* const kKeyNames[] = {
    "space", "space",  "space", "enter", "enter", "enter", "esc", "alt-s",
    "alt-r", "ctrl-s", "a",     "7",     "f1",    "up",    "tab", "backspace",
};
constexpr std::size_t kKeyNameCount = sizeof kKeyNames / sizeof kKeyNames[0];

[[noreturn]] void fail() { std::abort(); }

class CheckingHost : public wordpal::Host {
 public:
  CheckingHost(std::vector<wordpal::pc::Keystroke> keys, bool key_at_title, int64_t clock_us)
      : keys_(std::move(keys)), key_at_title_(key_at_title), now_us_(clock_us) {}

  const wordpal::ProgramState* state = nullptr;
  bool ended_here = false;

  void check() {
    if (state != nullptr) {
      // All zero until start-up fills it, a permutation from then on.
      const int16_t count = state->vocabulary.count();
      std::vector<bool> seen(static_cast<std::size_t>(count));
      bool permutation = true, zero = true;
      for (int16_t i = 0; i < count; ++i) {
        const int16_t w = state->word_order[i];
        zero = zero && w == 0;
        if (w < 0 || w >= count || seen[w]) {
          permutation = false;
        } else {
          seen[w] = true;
        }
      }
      if (permutation) filled_ = true;
      if (!permutation && (filled_ || !zero)) fail();
      if (state->sound_on != 1 && state->sound_on != -1) fail();
    }
    if (video_ != nullptr && video_->mode() == 4) {
      const auto memory = video_->memory();
      for (std::size_t bank : {std::size_t{0}, std::size_t{0x2000}}) {
        for (std::size_t i = bank + 8000; i < bank + 0x2000; ++i) {
          if (memory[i] != 0) fail();
        }
      }
    }
  }

  // --- Host ---
  void attach(const wordpal::pc::Video& video, wordpal::pc::Keyboard& keyboard) override {
    video_ = &video;
    keyboard_ = &keyboard;
  }
  int64_t time_of_day_us() override { return now_us_; }
  void spend(int64_t us) override { now_us_ += us; }
  void poll_input(int64_t us) override {
    now_us_ += us;
    // The title screen is the one place that polls; a key there ends its
    // wait and is emptied away with the keyboard, never read.
    if (key_at_title_ && ++polls_ == 1000) keyboard_->push({'x', 0x2D});
  }
  void wait_for_key() override {
    if (keyboard_->pending()) fail();  // a wait with a key to read
    if (reads_ != typed_) fail();      // a key typed and never read
    check();
    if (next_ == keys_.size()) {
      ended_here = true;
      throw wordpal::HostEnded{wordpal::HostEndReason::UserQuit};
    }
    keyboard_->push(keys_[next_++]);
    ++typed_;
  }
  void tone(uint16_t, uint16_t, uint16_t units) override {
    check();
    now_us_ += int64_t{units} * 10'000;
  }
  void trace(const wordpal::TraceEvent& event) override {
    reads_ += std::holds_alternative<wordpal::trace::KeyRead>(event);
  }

 private:
  std::vector<wordpal::pc::Keystroke> keys_;
  bool key_at_title_;
  int64_t now_us_;
  std::size_t next_ = 0;
  std::size_t typed_ = 0;
  std::size_t reads_ = 0;
  int polls_ = 0;
  bool filled_ = false;  // word_order has been filled
  const wordpal::pc::Video* video_ = nullptr;
  wordpal::pc::Keyboard* keyboard_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHead) return 0;
  const uint8_t model_byte = (data[0] & 0x0F) == 0x0F ? 0xFD : 0xFF;
  const bool key_at_title = (data[0] & 0x10) != 0;
  const int64_t clock_us = (int64_t{data[1]} | int64_t{data[2]} << 8) * 1'000'000;
  std::vector<wordpal::pc::Keystroke> keys;
  for (std::size_t i = kHead; i < size && keys.size() < kMaxKeys; ++i) {
    keys.push_back(*wordpal::keystroke_named(kKeyNames[data[i] % kKeyNameCount]));
  }

  const std::vector<wordpal::test::NamedFile> files = wordpal::test::fixture_pictures();
  std::vector<wordpal::pc::MemoryFile> disk_files;
  for (const auto& [name, bytes] : files) disk_files.push_back({name, bytes});

  CheckingHost host(std::move(keys), key_at_title, clock_us);
  wordpal::pc::PcSettings settings;
  settings.model_byte = model_byte;
  settings.drive_c = wordpal::pc::memory_disk(std::move(disk_files));
  wordpal::ProgramRun run(host, std::move(settings));
  host.state = &run.state();
  const wordpal::RunEnd end = run.run();  // any other exception escapes: a finding

  switch (end.ending) {
    case wordpal::RunEnding::ExitEntry:
      if (end.exit_status != 0 || run.pc().video().mode() != 3 || host.ended_here) fail();
      break;
    case wordpal::RunEnding::Refused:
      if (end.exit_status != 0 || model_byte != 0xFD || host.ended_here) fail();
      break;
    case wordpal::RunEnding::HostEnded:
      if (!host.ended_here || end.host_reason != wordpal::HostEndReason::UserQuit ||
          end.exit_status != 0) {
        fail();
      }
      break;
    default: fail();
  }
  host.check();
  return 0;
}
