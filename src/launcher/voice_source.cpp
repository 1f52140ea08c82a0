#include "voice_source.h"

#include <fstream>
#include <iterator>

#include "data_folder.h"
#include "embedded_voice.h"

namespace wordpal {
namespace {

// A bank of 207 clips is under 2 MB; a file many times that is no pack.
constexpr std::uintmax_t kLargestPackBytes = 64u << 20;

std::optional<std::vector<uint8_t>> read_pack(const std::filesystem::path& path,
                                              std::vector<std::string>& warnings) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kLargestPackBytes) {
    warnings.push_back(path.string() + ": " + (ec ? ec.message() : "too large for a voice pack"));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    warnings.push_back(path.string() + ": cannot be read");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::filesystem::path> installed_voice_pack(const std::filesystem::path& exe_dir) {
  for (const std::filesystem::path& candidate :
       {exe_dir / "voice.pack", exe_dir / ".." / "share" / "wordpal" / "voice.pack"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<const host_common::VoiceBank> load_voice_bank(
    const std::optional<std::filesystem::path>& recordings, std::vector<std::string>& warnings) {
  std::optional<host_common::VoiceBank> bank;
  std::string error;
  const auto exe_dir = executable_dir();
  const auto pack_path = exe_dir ? installed_voice_pack(*exe_dir) : std::nullopt;
  if (pack_path) {
    if (const auto bytes = read_pack(*pack_path, warnings)) {
      bank = host_common::VoiceBank::from_pack(*bytes, &error);
      if (!bank) warnings.push_back(pack_path->string() + ": " + error);
    }
  }
  if (!bank && !embedded_voice_pack().empty()) {
    bank = host_common::VoiceBank::from_pack(embedded_voice_pack(), &error);
    if (!bank) warnings.push_back("the voice built into the program: " + error);
  }
  if (!bank) {
    warnings.push_back("no voice pack found: the program will say nothing");
    bank.emplace();
  }
  if (recordings) {
    for (const auto& verdict : host_common::add_recordings(*bank, *recordings)) {
      if (!verdict.problem.empty()) {
        warnings.push_back("--voice-dir: " + verdict.file + " not used: " + verdict.problem);
      }
    }
  }
  return std::make_shared<const host_common::VoiceBank>(std::move(*bank));
}

}  // namespace wordpal
