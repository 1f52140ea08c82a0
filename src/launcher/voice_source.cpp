/*
 * Builds the voice bank a run speaks with. It tries the voice.pack found beside or installed with
 * the program first, then the pack built into the program, and last an empty bank that says
 * nothing. Clips of a file pack that do not decode are reported in a single line. Recordings from
 * a folder are added to whichever bank was had. Every problem along the way becomes one line in
 * the caller's warnings, and loading goes on.
 */
#include "voice_source.h"

#include <fstream>
#include <iterator>

#include "content_source.h"
#include "data_folder.h"
#include "embedded_voice.h"

namespace wordpal {
namespace {

// A bank of 207 clips is under 2 MB; a file many times that is no pack.
constexpr std::uintmax_t kLargestPackBytes = 64u << 20;

// Read once, straight into the buffer the bank keeps.
std::shared_ptr<const std::vector<uint8_t>> read_pack(const std::filesystem::path& path,
                                                      std::vector<std::string>& warnings) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // file_size reports an error for a missing file as well as for one it cannot size. The limit is
  // 64 << 20 bytes, 64 MiB.
  if (ec || size > kLargestPackBytes) {
    warnings.push_back(path.string() + ": " + (ec ? ec.message() : "too large for a voice pack"));
    return nullptr;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  // After size bytes the peek must reach end of file. Bytes beyond it mean the file grew between
  // file_size and the read, and a shorter file fails the read itself.
  if (!in || !in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size)) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    warnings.push_back(path.string() + ": cannot be read (or changed while read)");
    return nullptr;
  }
  return bytes;
}

// "3 clips do not decode (a, b, c)", a long list cut to its first few and
// how many more: one line however damaged the pack.
std::string clips_do_not_decode(const std::vector<std::string>& names) {
  // With 11 names the line is "11 clips do not decode (" then the first eight names, then " and 3
  // more)".
  constexpr std::size_t kShown = 8;
  std::string out = names.size() == 1 ? "1 clip does not decode ("
                                      : std::to_string(names.size()) + " clips do not decode (";
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
    out += (i ? ", " : "") + names[i];
  }
  if (names.size() > kShown) out += " and " + std::to_string(names.size() - kShown) + " more";
  return out + ")";
}

}  // namespace

std::optional<std::filesystem::path> installed_voice_pack(const std::filesystem::path& exe_dir) {
  return find_content(Content::Voice, std::nullopt, exe_dir,
                      [](const std::filesystem::path& pack) {
                        std::error_code ec;
                        return std::filesystem::is_regular_file(pack, ec);
                      })
      .path;
}

std::shared_ptr<const host_common::VoiceBank> load_voice_bank(
    const std::optional<std::filesystem::path>& recordings, std::vector<std::string>& warnings) {
  std::optional<host_common::VoiceBank> bank;
  std::string error;
  const auto exe_dir = executable_dir();
  const auto pack_path = exe_dir ? installed_voice_pack(*exe_dir) : std::nullopt;
  if (pack_path) {
    if (auto bytes = read_pack(*pack_path, warnings)) {
      bank = host_common::VoiceBank::from_pack(std::move(bytes), &error);
      if (!bank) warnings.push_back(pack_path->string() + ": " + error);
    }
  }
  // A bank here can only have come from pack_path. When the built-in pack itself does not load,
  // fall_back_to gets an empty bank, and the names it returns are still reported.
  if (bank && !embedded_voice_pack().empty()) {
    // A pack whose clips are damaged says those with the built-in voice.
    const auto built_in = host_common::VoiceBank::from_pack(embedded_voice_pack(), nullptr);
    const auto damaged = bank->fall_back_to(built_in ? *built_in : host_common::VoiceBank());
    if (!damaged.empty()) {
      warnings.push_back(pack_path->string() + ": " + clips_do_not_decode(damaged) +
                         "; the built-in voice stands in");
    }
  } else if (bank) {
    const auto damaged = bank->damaged();
    if (!damaged.empty()) {
      warnings.push_back(pack_path->string() + ": " + clips_do_not_decode(damaged) +
                         "; they stay silent");
    }
  }
  // Reached too when the file pack was missing or refused above, whose warning is already given.
  if (!bank && !embedded_voice_pack().empty()) {
    bank = host_common::VoiceBank::from_pack(embedded_voice_pack(), &error);
    if (!bank) warnings.push_back("the voice built into the program: " + error);
  }
  if (!bank) {
    warnings.push_back("no voice pack found: the program will say nothing");
    // Default-constructed and empty, so the caller is handed a bank in every case.
    bank.emplace();
  }
  if (recordings) {
    for (const auto& verdict : host_common::add_recordings(*bank, *recordings)) {
      if (!verdict.problem.empty()) {
        warnings.push_back("--voice-dir: " + verdict.file + " not used: " + verdict.problem);
      }
    }
  }
  // Moved into a shared bank of const type, which later holders cannot change.
  return std::make_shared<const host_common::VoiceBank>(std::move(*bank));
}

}  // namespace wordpal
