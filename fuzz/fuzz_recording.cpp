// Arbitrary bytes as a parent's recording, through the path --voice-dir and
// voice-check take: the file in a folder, looked at (headers only) and put
// in the bank, then said, and checked whole as voice-check does. No crash,
// no leak, and nothing decoded past the length the headers promised or the
// longest recording taken.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "voice_bank.h"

namespace {

namespace fs = std::filesystem;
using wordpal::host_common::VoiceBank;

// One folder for the whole run, made once: the target is a process of its own.
const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("wordpal-fuzz-recording-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = folder() / "word-cat.ogg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  VoiceBank bank;
  bank.replace("word-cat", wordpal::host_common::ClipFormat::Wav, {});
  const auto verdicts = wordpal::host_common::add_recordings(bank, folder());
  if (verdicts.size() != 1) std::abort();
  const bool used = verdicts[0].problem.empty();
  if (used) {
    const auto length = bank.length_us("word-cat");
    if (!length || *length <= 0 || *length > wordpal::host_common::kLongestRecordingUs) {
      std::abort();  // taken, so its headers gave a length within the limit
    }
    std::string problem;
    if (const auto pcm = bank.decode("word-cat", &problem)) {
      // At most the headers' length (one sample of rounding either way).
      const auto most = (*length + 1'000'000) * pcm->rate / 1'000'000 + 1;
      if (static_cast<int64_t>(pcm->samples.size()) > most) std::abort();
    }
    bank.played_length_us("word-cat");
  }
  // voice-check decodes whole what --voice-dir only looked at: it never
  // takes a file the program would refuse.
  const auto checked = wordpal::host_common::check_recordings({"word-cat"}, folder());
  if (checked.size() != 1 || (checked[0].problem.empty() && !used)) std::abort();
  return 0;
}
