// A whole session at the speed of the headless host: 100 words of activity 1
// and all 49 questions of each quiz activity, answered by judging the
// options in turn, then out through the exit entry.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "disk.h"
#include "headless_run.h"
#include "kit/pictures.h"
#include "vocabulary.h"

namespace wordpal {
namespace {

// The test kit's fixture pictures, without the logo, which only costs its
// reading.
std::shared_ptr<pc::Disk> picture_disk() {
  static const std::vector<test::NamedFile> files = test::fixture_pictures({.with_logo = false});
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
    std::string s = "space enter ";               // title, then activity 1
    for (int i = 0; i < 100; ++i) s += "space ";  // 100 words
    s += "esc ";
    for (int activity = 2; activity <= 4; ++activity) {  // the menu offers each in turn
      s += "enter ";
      s += forty_nine_questions(s);
      s += "esc ";
    }
    return s + "space enter ";  // the exit entry
  }();
  return script;
}

void BM_WholeSession(benchmark::State& state) {
  const std::string& script = session_script();
  for (auto _ : state) {
    HeadlessResult r = run(script);
    if (r.ended != RunEnding::ExitEntry)
      state.SkipWithError("the session did not reach the exit entry");
    benchmark::DoNotOptimize(r.tones.size());
  }
}
BENCHMARK(BM_WholeSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordpal
