// The mix of an output that writes changes over sound it has already sent,
// driven step by step in milliseconds with a sink that stands for the
// server's buffer: what each change leaves to be heard, and that the server
// is never left a hole to play.
#include "rewritable_mix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

constexpr int kRate = 48000;
constexpr int64_t kPerMs = 48;
int64_t ms(double m) { return static_cast<int64_t>(m * kPerMs); }
// As the PulseAudio output keeps it: a 1 ms fade, the ring, a margin.
constexpr int64_t kGuard = 48 + 2 * 16 + 64;

// A clip of steady sound, easy to tell from silence sample by sample.
Utterance clip(double length_ms, int16_t level) {
  return {
      std::make_shared<const std::vector<int16_t>>(static_cast<std::size_t>(ms(length_ms)), level),
      kRate, 0};
}

// The server's buffer: the last sample written at each position, and
// whether any was.
struct Buffer {
  std::vector<int16_t> samples;
  std::vector<bool> written;
  void write(int64_t at, std::span<const int16_t> in) {
    const auto end = static_cast<std::size_t>(at) + in.size();
    if (samples.size() < end) {
      samples.resize(end);
      written.resize(end);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
      samples[static_cast<std::size_t>(at) + i] = in[i];
      written[static_cast<std::size_t>(at) + i] = true;
    }
  }
};

enum class Op { Fill, Say, Cut, Note };
struct Step {
  Op op;
  double at_ms;
  double length_ms = 0;  // Say: the clip's; Note: the note's
  int16_t level = 0;     // Say: the clip's level
};
// What is heard from `from_ms` to `to_ms`: the voice at `level` throughout,
// or (level 0) silence. Spans keep clear of the 5 ms fades.
struct Heard {
  double from_ms, to_ms;
  int16_t level;
};

struct Row {
  std::string what;
  std::vector<Step> steps;
  std::vector<Heard> heard;
  double filled_ms;  // every sample up to here has been written
};

TEST(RewritableMix, TableOfChanges) {
  // The output keeps 400 ms written ahead: each step's Fill stands for a
  // top-up of the buffer; the other steps are changes as the output makes
  // them (a note after the last one, an utterance, a cut).
  const std::vector<Row> rows = {
      {"a sentence, then a question asked for to follow it (was: the sentence stopped where the "
       "buffer had reached, 400 ms in, then a hole until the question)",
       {{Op::Fill, 400},
        {Op::Say, 10, 1200, 9000},
        {Op::Say, 1500, 800, 5000},
        {Op::Fill, 800},
        {Op::Fill, 2600}},
       {{16, 1204, 9000}, {1216, 1494, 0}, {1506, 2294, 5000}, {2316, 2600, 0}},
       2600},
      {"a question replacing a sentence still sounding",
       {{Op::Fill, 400},
        {Op::Say, 10, 1200, 9000},
        {Op::Fill, 900},
        {Op::Say, 600, 800, 5000},
        {Op::Fill, 1800}},
       {{16, 594, 9000}, {611, 1394, 5000}, {1416, 1800, 0}},
       1800},
      {"a cut ahead of what was sent",
       {{Op::Fill, 400}, {Op::Say, 10, 1200, 9000}, {Op::Cut, 1000}, {Op::Fill, 1500}},
       {{16, 994, 9000}, {1006, 1500, 0}},
       1500},
      {"a cut inside what was sent",
       {{Op::Fill, 400}, {Op::Say, 10, 1200, 9000}, {Op::Fill, 600}, {Op::Cut, 300}},
       {{16, 294, 9000}, {306, 600, 0}},
       600},
      {"a sentence after a note that has died away, asked for beyond what was sent",
       {{Op::Fill, 400}, {Op::Note, 10, 100}, {Op::Say, 700, 300, 9000}, {Op::Fill, 1200}},
       {{120, 694, 0}, {706, 994, 9000}, {1006, 1200, 0}},
       1200},
      {"a note cuts the voice where it starts",
       {{Op::Fill, 400}, {Op::Say, 10, 1200, 9000}, {Op::Note, 500, 100}, {Op::Fill, 1000}},
       {{16, 494, 9000}, {700, 1000, 0}},
       1000},
  };
  for (const Row& row : rows) {
    Buffer server;
    RewritableMix mix(kRate, kGuard,
                      [&](int64_t at, std::span<const int16_t> in) { server.write(at, in); });
    mix.restart_at(0);
    int64_t notes_end = 0;
    for (const Step& step : row.steps) {
      const int64_t at = ms(step.at_ms);
      if (step.op == Op::Fill) {
        mix.fill_to(at);
        continue;
      }
      Mixer& mixer = mix.begin_change(at, notes_end);
      int64_t keep = at;
      if (step.op == Op::Say) mixer.say(clip(step.length_ms, step.level), at);
      if (step.op == Op::Cut) mixer.cut_voice(at);
      if (step.op == Op::Note) {
        const int64_t start = std::max(at, notes_end);
        notes_end = start + ms(step.length_ms);
        mixer.schedule_note(start, notes_end, 440);
        keep = notes_end - kGuard;
      }
      mix.render_change(keep, notes_end);
      mix.send_change();
    }
    ASSERT_GE(server.written.size(), static_cast<std::size_t>(ms(row.filled_ms))) << row.what;
    for (int64_t i = 0; i < ms(row.filled_ms); ++i) {
      ASSERT_TRUE(server.written[static_cast<std::size_t>(i)])
          << row.what << ": a hole at " << i / kPerMs << " ms";
    }
    for (const Heard& span : row.heard) {
      for (int64_t i = ms(span.from_ms); i < ms(span.to_ms); ++i) {
        ASSERT_EQ(server.samples[static_cast<std::size_t>(i)], span.level)
            << row.what << ": at " << static_cast<double>(i) / kPerMs << " ms";
      }
    }
  }
}

// A change that is dropped (its place came too near while it was rendered)
// leaves the mix as it was: the same change made again sends the same
// samples as one made at once.
TEST(RewritableMix, ADroppedChangeLeavesNoTrace) {
  auto run = [](bool drop_first) {
    Buffer server;
    RewritableMix mix(kRate, kGuard,
                      [&](int64_t at, std::span<const int16_t> in) { server.write(at, in); });
    mix.restart_at(0);
    mix.fill_to(ms(400));
    mix.begin_change(ms(10), 0).say(clip(1200, 9000), ms(10));
    mix.render_change(ms(10), 0);
    mix.send_change();
    if (drop_first) {
      mix.begin_change(ms(200), 0).cut_voice(ms(200));
      mix.render_change(ms(200), 0);
      mix.drop_change();
    }
    mix.begin_change(ms(250), 0).cut_voice(ms(250));
    mix.render_change(ms(250), 0);
    mix.send_change();
    mix.fill_to(ms(1500));
    return server.samples;
  };
  EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace wordpal::host_common
