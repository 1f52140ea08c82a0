#pragma once
// Where the voice comes from: voice.pack beside the program (or installed
// with it), else the pack built into it (the places and their order are
// content_source.h's, the pictures' too); then a parent's recordings from
// --voice-dir in place of the clips they are named after.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "voice_bank.h"

namespace wordpal {

// The voice.pack that belongs to an executable in `exe_dir`:
// `exe_dir/voice.pack`, else `exe_dir/../share/wordpal/voice.pack`; nothing
// when neither is there.
std::optional<std::filesystem::path> installed_voice_pack(const std::filesystem::path& exe_dir);

// The bank with the recordings of `recordings` (when given) in it. Every
// problem (a pack that does not read, a recording not used) is one line in
// `warnings`; a bank that cannot be had at all is an empty one, which says
// nothing.
std::shared_ptr<const host_common::VoiceBank> load_voice_bank(
    const std::optional<std::filesystem::path>& recordings, std::vector<std::string>& warnings);

}  // namespace wordpal
