#pragma once
// Whether an utterance follows the one before (waits its turn, as activity
// 4's sentence and then its question do) or replaces whatever is said: it
// follows when the program read no key since the last one was asked for.
// The key reads are the PC model's own (trace::KeyRead), the same event in
// every host; the child's "hear it again" replaces too.
//
// Pure: the host tells it what happened and asks for each utterance.

namespace wordpal::host_common {

class UtteranceOrder {
 public:
  // The program read a key (the host's trace of trace::KeyRead).
  void key_read() { replace_next_ = true; }
  // The child asked to hear the prompt again: it replaces what is said.
  void hear_again() { replace_next_ = true; }
  // An utterance is asked for now: true when it follows the one before.
  // Until the next key read, the ones after it follow it.
  bool next_follows() {
    const bool follows = !replace_next_;
    replace_next_ = false;
    return follows;
  }

 private:
  bool replace_next_ = true;  // nothing said yet: the first replaces (nothing)
};

}  // namespace wordpal::host_common
