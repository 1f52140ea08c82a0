// Arbitrary bytes as a voice.pack and as a recording's WAV file: the pack's
// reader and the WAV reader never read past the bytes given, and every clip
// of an accepted pack, put back together from the shared prefix and its own
// bytes, lies inside it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "voice_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so ASan catches a read one past the end.
  const std::vector<uint8_t> bytes(data, data + size);
  using wordpal::host_common::VoiceBank;
  if (const auto bank = VoiceBank::from_pack(bytes, nullptr)) {
    const auto names = bank->names();
    if (names.size() > bytes.size()) std::abort();  // each clip takes a line
    for (const auto& name : names) {
      // The prefix and the clip's own bytes each lie inside the pack.
      const auto file = bank->file(name);
      if (!file || file->empty() || file->size() > 2 * bytes.size()) std::abort();
    }
  }
  if (const auto pcm =
          wordpal::host_common::decode_clip(wordpal::host_common::ClipFormat::Wav, bytes)) {
    if (pcm->samples.size() > bytes.size()) std::abort();  // at least one byte a sample
  }
  return 0;
}
