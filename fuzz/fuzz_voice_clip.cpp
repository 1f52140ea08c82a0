// Arbitrary bytes as one clip of a voice.pack, split as a pack stores a clip
// (the first pages as the shared prefix, the rest as the clip's own bytes):
// the bank reads its headers when it loads, says it, gives way to the
// built-in clip where it does not decode. No crash, no leak, and nothing
// decoded past the length its headers promised.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "voice_bank.h"

namespace {

using wordpal::host_common::VoiceBank;

// Where a real pack would split the clip: at its third Ogg page (the first
// two hold the Vorbis headers), else in the middle.
std::size_t split_point(std::string_view bytes) {
  std::size_t at = 0;
  for (int page = 0; page < 3; ++page) {
    at = bytes.find("OggS", page == 0 ? 0 : at + 1);
    if (at == std::string_view::npos) return bytes.size() / 2;
  }
  return at;
}

std::vector<uint8_t> pack_of(std::string_view clip) {
  const std::size_t head = split_point(clip);
  const std::string index = "WORDPAL-VOICE 2\nPREFIX 0 " + std::to_string(head) + "\nword-cat " +
                            std::to_string(head) + " " + std::to_string(clip.size() - head) +
                            "\n\n";
  std::vector<uint8_t> pack(index.begin(), index.end());
  pack.insert(pack.end(), clip.begin(), clip.end());
  return pack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // a clip of no bytes is no pack's
  const std::string_view clip(reinterpret_cast<const char*>(data), size);
  auto bank = VoiceBank::from_pack(pack_of(clip), nullptr);
  if (!bank || !bank->has("word-cat")) std::abort();  // the index is always sound
  const bool damaged = !bank->damaged().empty();
  const auto length = bank->length_us("word-cat");
  if (damaged == length.has_value()) std::abort();
  std::string problem;
  if (const auto pcm = bank->decode("word-cat", &problem)) {
    if (!length) std::abort();
    const auto most = (*length + 1'000'000) * pcm->rate / 1'000'000 + 1;
    if (static_cast<int64_t>(pcm->samples.size()) > most) std::abort();
  }
  // Behind a built-in clip that decodes (an empty WAV file's worth), saying
  // it always gives sound.
  VoiceBank built_in;
  static const uint8_t kSilence[] = {'R',  'I',  'F', 'F', 36,   0,    0, 0, 'W', 'A', 'V', 'E',
                                     'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                     0x40, 0x1F, 0,   0,   0x80, 0x3E, 0, 0, 2,   0,   16,  0,
                                     'd',  'a',  't', 'a', 2,    0,    0, 0, 0,   0};
  built_in.replace("word-cat", wordpal::host_common::ClipFormat::Wav,
                   std::vector<uint8_t>(std::begin(kSilence), std::end(kSilence)));
  bank->fall_back_to(built_in);
  if (!bank->decode("word-cat") || !bank->played_length_us("word-cat")) std::abort();
  return 0;
}
