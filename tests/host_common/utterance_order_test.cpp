// Follow or replace, as every host decides it: an utterance follows the one
// before unless a key was read (or the prompt asked again) since.

#include "utterance_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

TEST(UtteranceOrder, FollowsUnlessAKeyWasReadOrThePromptAskedAgain) {
  // Each step: 'k' a key read, 'h' hear again, 's' an utterance, whose
  // answer is written 'F' (follows) or 'R' (replaces).
  struct Row {
    const char* what;
    std::string steps;
    std::string answers;
  };
  const std::vector<Row> rows = {
      {"the first utterance replaces (there is nothing to follow)", "s", "R"},
      {"a sentence, then its question with no key between", "ss", "RF"},
      {"three in a row", "sss", "RFF"},
      {"a key between", "sks", "RR"},
      {"two keys between are one", "skks", "RR"},
      {"after a key, the next two: replace, then follow", "skss", "RRF"},
      {"hear again replaces", "shs", "RR"},
      {"hear again's parts follow each other", "shss", "RRF"},
      {"a key before anything said", "ks", "R"},
  };
  for (const Row& row : rows) {
    UtteranceOrder order;
    std::string answers;
    for (const char step : row.steps) {
      if (step == 'k') order.key_read();
      if (step == 'h') order.hear_again();
      if (step == 's') answers += order.next_follows() ? 'F' : 'R';
    }
    EXPECT_EQ(answers, row.answers) << row.what;
  }
}

}  // namespace
}  // namespace wordpal::host_common
