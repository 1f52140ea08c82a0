#include "pack_speak.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <set>
#include <string>
#include <vector>

#include "clip_audio.h"
#include "clip_shaping.h"
#include "file_io.h"
#include "pack_commands.h"
#include "pic_error.h"
#include "speak_plan.h"
#include "word_pack.h"

extern char** environ;

namespace pic {
namespace {

// espeak-ng's words a minute: its own 175 hurries a five-year-old; 150 is
// still one even flow.
constexpr const char* kWordsPerMinute = "150";
// The bank's rate and Vorbis qualities (make-voice-bank.py): a word heard
// alone needs 4 to stay clear; a sentence, carried by its context, -0.5.
constexpr const char* kRate = "16000";
constexpr const char* kAloneQuality = "4";
constexpr const char* kSentenceQuality = "-0.5";
// One Ogg serial number for every clip, as the bank's, so that the same pack
// always gives the same files.
constexpr const char* kSerial = "1";
// More than a sentence said slowly could take as WAV.
constexpr std::size_t kLargestSynthesized = 8u << 20;

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path dir(std::string(rest.substr(0, colon)));
    if (!dir.empty() && access((dir / program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  return false;
}

// Runs a program with `args` and waits for it, its output to /dev/null.
void run(const std::vector<std::string>& args, const std::string& what) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw PicError(args[0] + " could not be started for " + what);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw PicError(args[0] + " was lost while making " + what);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw PicError(args[0] + " failed while making " + what);
}

// A folder of our own for the synthesizer's and the encoder's files, gone
// with this object.
class WorkFolder {
 public:
  WorkFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "wordpal-speak-XXXXXX").string();
    if (!mkdtemp(name.data())) throw PicError("no temporary folder could be made");
    path_ = name;
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Made {
  std::size_t bytes = 0;
  double lufs = 0;
  double seconds = 0;
};

Made make_clip(const SpokenClip& clip, const std::string& voice, const WorkFolder& work,
               const std::filesystem::path& target) {
  const auto text = work.path() / "text.txt";
  const auto raw = work.path() / "said.wav";
  const auto shaped = work.path() / "shaped.wav";
  const auto ogg = work.path() / "clip.ogg";
  std::ofstream(text, std::ios::binary) << clip.text << '\n';
  // -b 1: the text is UTF-8.
  run({"espeak-ng", "-v", voice, "-s", kWordsPerMinute, "-b", "1", "-f", text.string(), "-w",
       raw.string()},
      clip.name);
  using wordpal::host_common::ClipFormat;
  std::string why;
  const auto said = wordpal::host_common::decode_clip(
      ClipFormat::Wav, read_bytes(raw, kLargestSynthesized, "the longest clip"), &why);
  if (!said) throw PicError(clip.name + ": the synthesizer's sound does not read: " + why);
  const std::vector<double> sound = shaped_clip(to_unit(said->samples), said->rate, kBankLufs);
  if (sound.empty())
    throw PicError(clip.name + ": the synthesizer said nothing for \"" + clip.text + "\"");
  write_bytes(shaped, wav_file(to_pcm16(sound), said->rate));
  run({"oggenc", "--quiet", "-q", clip.kind == ClipKind::Alone ? kAloneQuality : kSentenceQuality,
       "--resample", kRate, "--serial", kSerial, "-o", ogg.string(), shaped.string()},
      clip.name);
  const std::vector<uint8_t> bytes =
      read_bytes(ogg, wordpal::host_common::kLargestRecordingBytes, "the largest recording");
  // Measured as the program will hear it.
  const auto heard = wordpal::host_common::decode_clip(ClipFormat::OggVorbis, bytes, &why);
  if (!heard) throw PicError(clip.name + ": the encoded clip does not read: " + why);
  write_bytes(target, bytes);
  return {bytes.size(), loudness_of(to_unit(heard->samples), heard->rate),
          static_cast<double>(heard->samples.size()) / heard->rate};
}

}  // namespace

int pack_speak(const std::filesystem::path& dir, bool replace, std::ostream& out,
               std::ostream& err) {
  const wordpal::PackFiles files = read_pack_folder(dir);
  const wordpal::PackReading reading = wordpal::read_word_pack(files);
  if (!reading.pack) {
    for (const wordpal::PackProblem& problem : reading.problems) err << problem.text() << '\n';
    err << "pic pack-speak: " << dir.string() << " has " << reading.problems.size() << " problem"
        << (reading.problems.size() == 1 ? "" : "s") << "; mend them first, nothing made\n";
    return 1;
  }
  const wordpal::WordPack& pack = *reading.pack;
  const auto voice = synthesizer_voice(pack.language);
  if (!voice) throw PicError("no synthesizer voice for the language \"" + pack.language + "\"");

  std::set<std::string> voice_files;
  for (const auto& [name, bytes] : files)
    if (name.starts_with("voice/")) voice_files.insert(name.substr(6));
  const SpeakPlan plan = plan_speaking(pack_clips(pack), voice_files, replace);
  if (plan.make.empty()) {
    out << dir.string() << ": all " << plan.kept.size()
        << " clips are there already (--replace makes them again)\n";
    return 0;
  }
  for (const char* program : {"espeak-ng", "oggenc"})
    if (!on_path(program))
      throw PicError(std::string("pack-speak needs ") + program +
                     " (Debian: apt-get install espeak-ng vorbis-tools)");

  // A language espeak-ng has no voice for is told as such, not as the
  // failure of the first clip.
  try {
    run({"espeak-ng", "-q", "-v", *voice, "."}, "a test of the voice");
  } catch (const PicError&) {
    throw PicError("espeak-ng has no voice \"" + *voice + "\" for the pack's language \"" +
                   pack.language + "\"");
  }
  const WorkFolder work;
  std::filesystem::create_directories(dir / "voice");
  std::vector<Made> made;
  for (const SpokenClip& clip : plan.make)
    made.push_back(make_clip(clip, *voice, work, dir / "voice" / (clip.name + ".ogg")));
  // A replaced recording goes only once its clip is made, so that a clip is
  // never there twice and never missing.
  for (const std::string& name : plan.remove) std::filesystem::remove(dir / "voice" / name);

  std::size_t bytes = 0;
  std::vector<double> lufs;
  double shortest = made.front().seconds, longest = shortest;
  for (const Made& m : made) {
    bytes += m.bytes;
    lufs.push_back(m.lufs);
    shortest = std::min(shortest, m.seconds);
    longest = std::max(longest, m.seconds);
  }
  std::sort(lufs.begin(), lufs.end());
  out << std::fixed << std::setprecision(1) << dir.string() << ": " << made.size()
      << " clips made (espeak-ng voice " << *voice << "), " << bytes << " bytes; "
      << plan.kept.size() << " kept as they were";
  if (!plan.remove.empty()) out << ", " << plan.remove.size() << " .wav replaced";
  out << "\n  loudness " << lufs.front() << " to " << lufs.back() << " LUFS (median "
      << lufs[lufs.size() / 2] << ", the bank's " << kBankLufs << "); lengths " << shortest
      << " s to " << longest << " s\n";
  return 0;
}

}  // namespace pic
