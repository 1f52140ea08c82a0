#pragma once
// The voice bank's commands: packing the clips into voice.pack, building the
// pack into the program, and checking a folder of a parent's recordings.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "voice_bank.h"

namespace pic {

// The pack's bytes (format in voice_bank.h): every clip the manifest names,
// read from `dir` as NAME.ogg. The clips are listed by their first Ogg page
// (one group for each encoder setting), in the manifest's order within a
// group, each group after the PREFIX of the whole pages its clips all begin
// with alike (their Vorbis headers, when made with one serial number).
// Throws PicError.
std::vector<uint8_t> voice_pack(const std::filesystem::path& manifest,
                                const std::filesystem::path& dir);

// C++ source defining wordpal::embedded_voice_pack() over the pack's bytes.
std::string embedded_voice_source(const std::vector<uint8_t>& pack);

// Names every file in `dir` the program would not use as a recording and
// why (with the clip's name when only its case is wrong), on `err`, and the
// ones it would use on `out`, each with what will sound wrong beside `bank`
// (see voice_advice.h; without a bank, loudness is not compared). Ends with
// how many clips are recorded and how many are still the built-in voice.
// 0 when every file is used, 1 otherwise.
int voice_check(const std::filesystem::path& dir, const wordpal::host_common::VoiceBank* bank,
                std::ostream& out, std::ostream& err);

}  // namespace pic
