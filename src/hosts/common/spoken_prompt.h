#pragma once
// The prompt as a host keeps it, to say it again when the child asks (a
// key, a button, a script step): the utterances the program marked as the
// prompt, the latest new one and its next parts. Asides ("Try again",
// "Goodbye") leave it as it is. What is said at each moment is the program's
// table (src/program/speech/speech_rules.h); this only remembers.

#include <string>
#include <string_view>
#include <vector>

#include "utterance_texts.h"

namespace wordpal::host_common {

class SpokenPrompt {
 public:
  // The program said `name` (`text`) as `part`.
  void said(std::string_view name, std::string_view text, Saying part);
  // The prompt's parts in order; empty before the first prompt.
  const std::vector<wordpal::Utterance>& parts() const { return parts_; }

 private:
  std::vector<wordpal::Utterance> parts_;
};

}  // namespace wordpal::host_common
