// A whole session at the speed of the headless host: 100 words of activity 1
// and all 49 questions of each quiz activity, answered by judging the
// options in turn, then out through the exit entry.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless_run.h"
#include "disk.h"
#include "vocab/vocabulary.h"

namespace wordpal {
namespace {

void put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> solid_frames(int width, int height, int frames, uint8_t fill) {
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    put16(out, width);
    put16(out, height);
    put16(out, 0);
    out.insert(out.end(), static_cast<std::size_t>(height * width / 4), static_cast<uint8_t>(fill + f));
  }
  return out;
}

// Word pictures of three 64 by 40 frames and the menu pictures; no logo and
// no title image, which only cost their reading.
std::shared_ptr<pc::Disk> picture_disk() {
  static std::vector<std::pair<std::string, std::vector<uint8_t>>> files = [] {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> f;
    f.push_back({"arrow.pic", solid_frames(16, 8, 1, 0x1B)});
    f.push_back({"salida.pic", solid_frames(32, 16, 1, 0x2C)});
    f.push_back({"title.pic", solid_frames(64, 20, 1, 0x3D)});
    f.push_back({"wordpal", solid_frames(320, 200, 1, 0xE4)});
    for (int w = 0; w < WORD_COUNT; ++w) {
      f.push_back({std::string(word_names[w]).substr(0, 8),
                   solid_frames(64, 40, 3, static_cast<uint8_t>(3 * w + 1))});
    }
    return f;
  }();
  std::vector<pc::MemoryFile> list;
  for (const auto& [name, bytes] : files) list.push_back({name, bytes});
  return pc::memory_disk(std::move(list));
}

HeadlessResult run(const std::string& script) {
  HeadlessOptions options;
  options.script = script;
  options.drive_c = picture_disk();
  return run_headless(options);
}

// "enter space" pairs that answer exactly 49 questions from where `prefix`
// leaves the quiz: one pair per wrong option and one per right answer.
std::string forty_nine_questions(const std::string& prefix) {
  std::string stream;
  for (int i = 0; i < 49 * 4; ++i) stream += "enter space ";
  const HeadlessResult before = run(prefix);
  const HeadlessResult r = run(prefix + stream);
  int rewards = 0, pairs = 0;
  for (std::size_t i = before.tones.size(); i < r.tones.size() && rewards < 49; ++i) {
    if (r.tones[i].first == 50) ++pairs;
    if (r.tones[i].first == 196) ++rewards, ++pairs;
  }
  if (rewards != 49) throw std::runtime_error("the quiz did not answer 49 questions");
  std::string out;
  for (int i = 0; i < pairs; ++i) out += "enter space ";
  return out;
}

const std::string& session_script() {
  static const std::string script = [] {
    std::string s = "space enter ";                      // title, then activity 1
    for (int i = 0; i < 100; ++i) s += "space ";         // 100 words
    s += "esc ";
    for (int activity = 2; activity <= 4; ++activity) {  // the menu offers each in turn
      s += "enter ";
      s += forty_nine_questions(s);
      s += "esc ";
    }
    return s + "space enter ";                           // the exit entry
  }();
  return script;
}

void BM_WholeSession(benchmark::State& state) {
  const std::string& script = session_script();
  for (auto _ : state) {
    HeadlessResult r = run(script);
    if (r.ended != RunEnding::ExitEntry) state.SkipWithError("the session did not reach the exit entry");
    benchmark::DoNotOptimize(r.tones.size());
  }
}
BENCHMARK(BM_WholeSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordpal
