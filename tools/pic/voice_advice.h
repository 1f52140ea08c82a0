#pragma once
// What a parent recording their own voice needs to hear beyond "used" or "not
// used": which clips there are and what each says (voice-list), and whether a
// recording that is used will sound right beside the built-in voice.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voice_bank.h"

namespace pic {

// The voice.pack the installed or built program uses, seen from this tool:
// beside its executable (a build tree), else in ../share/wordpal (an
// installed tree); nothing when neither is there.
std::optional<std::filesystem::path> program_voice_pack();

// Reads a voice.pack; throws PicError when it cannot be read or is none.
wordpal::host_common::VoiceBank read_voice_pack(const std::filesystem::path& pack);

// Every clip of `bank` the program says, one line each, "NAME<TAB>TEXT", in
// the program's order, after a few '#' lines of how to record them; a clip
// of the bank this program never says is listed last with no text.
void voice_list(const wordpal::host_common::VoiceBank& bank, std::ostream& out);

// The loudness of a bank as one figure: the median of its clips' (LUFS);
// nothing when none decodes.
std::optional<double> bank_loudness(const wordpal::host_common::VoiceBank& bank);

// A recording's departures from the bank, each one line for the parent:
// more than 6 LU quieter or louder than `bank_lufs` (when known), more than
// 300 ms of silence before its first sound.
std::vector<std::string> recording_warnings(const wordpal::host_common::VoicePcm& recording,
                                            std::optional<double> bank_lufs);

// The clip a file would be a recording of but for the case of its name
// ("Word-Fan.wav", "word-TV.ogg"), or nothing.
std::optional<std::string> clip_named_but_for_case(std::string_view file,
                                                   std::span<const std::string> clip_names);

}  // namespace pic
