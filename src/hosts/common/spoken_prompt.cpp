/*
 * Keeps the latest prompt as its parts: a new prompt replaces them, a continuation appends, and an
 * aside leaves them as they are.
 */
#include "spoken_prompt.h"

namespace wordpal::host_common {

void SpokenPrompt::said(std::string_view name, std::string_view text, Saying part) {
  switch (part) {
    case Saying::Prompt:
      parts_.clear();
      parts_.push_back({std::string(name), std::string(text)});
      break;
    case Saying::PromptGoesOn: parts_.push_back({std::string(name), std::string(text)}); break;
    case Saying::Aside: break;
  }
}

}  // namespace wordpal::host_common
