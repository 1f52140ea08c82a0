#pragma once
// `pack-speak`: a pack's missing clips said by the synthesizer for its
// language (espeak-ng), shaped like the built-in bank's (clip_shaping.h) and
// encoded as Ogg Vorbis in the pack's voice/. A clip already there, a
// parent's recording, is left as it is unless `replace`.

#include <filesystem>
#include <ostream>

namespace pic {

// 0 when every clip the pack lacked was made (or none was missing); 1 for a
// pack with problems (listed on `err`, nothing made). Throws PicError when
// the synthesizer or the encoder is missing or fails.
int pack_speak(const std::filesystem::path& dir, bool replace, std::ostream& out,
               std::ostream& err);

}  // namespace pic
