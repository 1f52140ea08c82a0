/*
 * Maps each speech event to its row of what is said. The rows are static arrays, so the spans
 * returned stay valid for the whole run. Five events share the News row and two share PromptAgain;
 * only a wrong answer has two steps.
 */
#include "speech/speech_rules.h"

#include <array>

namespace wordpal {
namespace {

constexpr std::array<Said, 1> kNews{Said::News};
constexpr std::array<Said, 1> kGoodbye{Said::Goodbye};
constexpr std::array<Said, 1> kAgain{Said::PromptAgain};
// Order matters: "Try again" is said before the prompt is repeated.
constexpr std::array<Said, 2> kTryAgain{Said::TryAgain, Said::PromptAgain};

}  // namespace

std::span<const Said> said_for(SpeechEvent event) {
  switch (event) {
    case SpeechEvent::ArrowLands:
    case SpeechEvent::WordAppears:
    case SpeechEvent::Question:
    case SpeechEvent::GaveUp:
    case SpeechEvent::RightAnswer: return kNews;
    case SpeechEvent::DoorChosen: return kGoodbye;
    case SpeechEvent::StrayKey:
    case SpeechEvent::HearAgain: return kAgain;
    case SpeechEvent::WrongAnswer: return kTryAgain;
  }
  // Reached only for a value outside the named events; the empty span makes speak say nothing.
  return {};
}

}  // namespace wordpal
