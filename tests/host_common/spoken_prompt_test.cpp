// The prompt a host keeps to say again: a new prompt replaces it, its next
// parts add to it, asides leave it.

#include "spoken_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

// One call to SpokenPrompt::said: the name it is given and which kind of saying it is.
struct Said {
  const char* name;
  Saying part;
};

// Feeds each entry to a fresh SpokenPrompt with the text "text of " plus its name, then returns
// the names of the parts kept, in order; checking each kept part's text against its own name shows
// that a part is never kept with another entry's text.
std::vector<std::string> kept_after(const std::vector<Said>& said) {
  SpokenPrompt prompt;
  for (const Said& s : said) prompt.said(s.name, std::string("text of ") + s.name, s.part);
  std::vector<std::string> names;
  for (const wordpal::Utterance& u : prompt.parts()) {
    EXPECT_EQ(u.text, "text of " + u.name);
    names.push_back(u.name);
  }
  return names;
}

TEST(SpokenPrompt, KeepsTheLatestPromptAndItsParts) {
  struct Row {
    const char* what;
    std::vector<Said> said;
    std::vector<std::string> kept;
  };
  // Prompt clears what was kept and starts again, PromptGoesOn adds to the end, Aside changes
  // nothing; so sentence-cat, then question-cat going on, then answer-cat as a Prompt leaves only
  // answer-cat.
  const std::vector<Row> rows = {
      {"nothing said yet", {}, {}},
      {"an aside alone is no prompt", {{"goodbye", Saying::Aside}}, {}},
      {"the menu entry", {{"menu-1", Saying::Prompt}}, {"menu-1"}},
      {"the arrow moved on", {{"menu-1", Saying::Prompt}, {"menu-2", Saying::Prompt}}, {"menu-2"}},
      {"sentence and question",
       {{"menu-4", Saying::Prompt},
        {"sentence-cat", Saying::Prompt},
        {"question-cat", Saying::PromptGoesOn}},
       {"sentence-cat", "question-cat"}},
      {"Try again leaves the question",
       {{"sentence-cat", Saying::Prompt},
        {"question-cat", Saying::PromptGoesOn},
        {"try-again", Saying::Aside}},
       {"sentence-cat", "question-cat"}},
      {"the answer replaces the question",
       {{"sentence-cat", Saying::Prompt},
        {"question-cat", Saying::PromptGoesOn},
        {"answer-cat", Saying::Prompt}},
       {"answer-cat"}},
  };
  // kept_after builds a new prompt for every row, so no row sees what an earlier one said.
  for (const Row& row : rows) EXPECT_EQ(kept_after(row.said), row.kept) << row.what;
}

}  // namespace
}  // namespace wordpal::host_common
