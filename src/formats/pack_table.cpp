/*
 * Reads the text of pack.tsv into a WordPack, adding every problem to the caller's list instead of
 * stopping at the first. Lines are split on newlines and each is checked as UTF-8; before the
 * column row, lines starting with # are headers, the first other line is the column row, and later
 * lines are word rows whose cells are matched to columns by name. Checker turns each finding into
 * a PackProblem for pack.tsv with its line and column. Once all lines are read, the required
 * headers, the word count, the pack id, the language tag, the look-alike groups and the screen's
 * texts are checked, the screen texts defaulting to the program's English ones.
 */
#include "pack_table.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "drawable_text.h"
#include "menu_layout.h"
#include "screen_texts.h"

namespace wordpal {
namespace {

// Every problem Checker reports names this file, and PackProblem::text starts its message with it.
constexpr const char* kFile = "pack.tsv";
// The part of a #format value before its version number, used to tell a newer format from a wrong
// one.
constexpr std::string_view kFormatPrefix = "wordpal-pack-";

// The header lines every pack has.
constexpr std::array<std::string_view, 6> kRequiredHeaders = {"format",   "id",     "name",
                                                              "language", "author", "licence"};
// The screen's texts, needed only when the pack is not in English.
constexpr std::array<std::string_view, 12> kTextHeaders = {
    "menu-1",     "menu-2",     "menu-3",        "menu-4",      "say-menu-1",    "say-menu-2",
    "say-menu-3", "say-menu-4", "say-menu-door", "say-goodbye", "say-try-again", "loading"};
// Words that look too much alike to be offered side by side: ids, by blanks.
constexpr std::string_view kLookAlike = "look-alike";
// The columns every pack must have; the column row may give them in any order, along with ext_
// columns.
constexpr std::array<std::string_view, 5> kColumns = {"id", "word", "sentence", "question",
                                                      "answer"};

// Keeps empty parts, so a run of separators keeps its place: "a\t\tb" gives a, an empty part and
// b, and empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(by, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// A spreadsheet quotes a cell that holds a quotation mark: "say ""hi""".
std::string unquote(std::string_view cell) {
  // The outer marks are dropped and the loop copies each inner character, skipping the second of a
  // doubled mark; a cell shorter than two characters, or not wrapped in marks, comes back as it
  // is.
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return std::string(cell);
  std::string out;
  for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
    out += cell[i];
    if (cell[i] == '"' && cell[i + 1] == '"') ++i;
  }
  return out;
}

// The first part must be 2 to 8 letters and each later part 1 to 8 letters or digits: en and pt-BR
// pass, e fails, and en- fails on its empty last part.
bool valid_language_tag(std::string_view tag) {
  const auto parts = split(tag, '-');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty() || part.size() > 8) return false;
    const bool letters = std::all_of(part.begin(), part.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    const bool alnum = std::all_of(part.begin(), part.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (i == 0 ? !(letters && part.size() >= 2) : !alnum) return false;
  }
  return true;
}

// Holds a reference to the caller's problem list, so every finding lands there in the order it was
// found.
struct Checker {
  std::vector<PackProblem>& problems;

  void problem(int line, std::string column, std::string what) {
    problems.push_back({kFile, line, std::move(column), std::move(what)});
  }

  // A text drawn on the screen: not empty, every character one the font
  // draws, and no longer than its place.
  void drawn(int line, const std::string& column, const std::string& text, std::size_t place,
             const char* what_it_is) {
    // An empty text is reported and checked no further.
    if (text.empty()) {
      problem(line, column, std::string("it is empty — write ") + what_it_is);
      return;
    }
    const auto characters = utf8_characters(text);
    if (!characters) return;  // reported with its line
    // Only the first undrawable character is reported, and the length is then not checked.
    for (char32_t c : *characters) {
      if (!font_draws(c)) {
        problem(line, column,
                "\"" + text + "\" has " + describe_character(c) +
                    ", which the screen's font cannot draw — write it without it");
        return;
      }
    }
    // Length is counted in characters, not bytes: café is 4 characters against its place, though
    // it is 5 bytes in UTF-8.
    if (characters->size() > place) {
      problem(line, column,
              "\"" + text + "\" is " + std::to_string(characters->size()) +
                  " characters long, but its place on the screen holds " + std::to_string(place) +
                  " — make it shorter");
    }
  }

  // A text only spoken: anything but control characters.
  void said(int line, const std::string& column, const std::string& text) {
    if (text.empty()) {
      problem(line, column, "it is empty — write what the voice says");
      return;
    }
    const auto characters = utf8_characters(text);
    // Malformed UTF-8 is left to the report made for its line.
    if (!characters) return;
    for (char32_t c : *characters) {
      // Only control characters are refused here: a spoken text is never drawn, so the font's
      // glyphs do not matter.
      if (c < 0x20 || c == 0x7F) {
        problem(line, column, "it has " + describe_character(c) + " — take it out");
        return;
      }
    }
  }
};

std::string number_list(std::size_t n) { return std::to_string(n); }

}  // namespace

std::string PackProblem::text() const {
  std::string out = file;
  if (line > 0) out += " line " + std::to_string(line);
  if (!column.empty()) out += column.starts_with("column ") ? ", " + column : ", column " + column;
  return out + ": " + what;
}

// 1 to 40 characters of a-z, digits, - and _, not starting with - or _: farm and cow_2 pass, Cow
// and -x fail.
bool valid_pack_id(std::string_view id) {
  if (id.empty() || id.size() > 40) return false;
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  return std::all_of(id.begin(), id.end(), allowed) && id.front() != '-' && id.front() != '_';
}

// Returns false only when #format names a newer version; every other outcome, problems included,
// returns true, so the caller must look at problems to know whether the pack can be used.
bool read_pack_table(std::string_view text, WordPack& pack, std::vector<PackProblem>& problems) {
  Checker check{problems};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the mark some editors begin with
  // A final newline leaves one empty last line, which the blank-line step below skips.
  std::vector<std::string_view> lines = split(text, '\n');
  for (auto& line : lines)
    if (line.ends_with('\r')) line.remove_suffix(1);

  // header_lines remembers where each header stood, so later problems can point at it.
  std::map<std::string, std::string> headers;
  std::map<std::string, int> header_lines;
  // Empty until the column row is read; that switch decides whether a # line is a header or a word
  // row.
  std::vector<std::string> columns;  // from the column row
  int column_line = 0;
  std::set<std::string> ids;
  std::size_t rows = 0;
  // Keeps the too-many-words problem to one report, however many rows follow.
  bool too_many_reported = false;
  std::vector<std::pair<int, std::string>> look_alike_lines;

  for (std::size_t index = 0; index < lines.size(); ++index) {
    // Lines are numbered from 1, as an editor shows them.
    const int number = static_cast<int>(index + 1);
    std::string_view line = lines[index];
    // The reported byte is counted from 1 within the line; any later line with a bad byte is
    // skipped whole.
    if (const auto bad = utf8_error_at(line)) {
      check.problem(number, "",
                    "byte " + std::to_string(*bad + 1) +
                        " is not UTF-8 text — save the file as UTF-8 (\"Unicode (UTF-8)\")");
      if (number == 1) return true;  // nothing else on it can be judged
      continue;
    }
    // Cells a spreadsheet leaves empty at the end of a line are no fields.
    std::string_view trimmed = line;
    while (trimmed.ends_with('\t')) trimmed.remove_suffix(1);
    // Blank lines, and lines of only tabs, are skipped wherever they stand.
    if (trimmed.empty()) continue;

    // A spreadsheet quotes a header cell that holds a quotation mark whole.
    std::string unquoted;
    // Only a header line before the column row, with no tab in it, is unquoted whole.
    if (columns.empty() && trimmed.starts_with("\"#") &&
        trimmed.find('\t') == std::string_view::npos) {
      unquoted = unquote(trimmed);
      trimmed = unquoted;
    }
    if (columns.empty() && trimmed.starts_with('#')) {
      const std::size_t colon = trimmed.find(':');
      // The key lies between # and the first colon; #:x gives an empty key and #name gives no
      // colon, and both are refused.
      const std::string key(trimmed.substr(1, colon == std::string_view::npos ? 0 : colon - 1));
      if (colon == std::string_view::npos || key.empty()) {
        check.problem(number, "", "a header line is \"#name:value\" — add the colon");
        continue;
      }
      // Everything after the first colon is the value, so a value may itself hold colons.
      const std::string value = unquote(trimmed.substr(colon + 1));
      if (value.find('\t') != std::string::npos) {
        check.problem(number, "", "the header #" + key + " has a tab in it — keep it in one cell");
        continue;
      }
      if (key == kLookAlike) {  // one line per group, so given as often as there are groups
        look_alike_lines.push_back({number, value});
        continue;
      }
      // ext_ headers are accepted under any name and kept on the pack as notes.
      const bool known =
          key.starts_with("ext_") ||
          std::find(kRequiredHeaders.begin(), kRequiredHeaders.end(), key) !=
              kRequiredHeaders.end() ||
          std::find(kTextHeaders.begin(), kTextHeaders.end(), key) != kTextHeaders.end();
      if (!known) {
        check.problem(number, "",
                      "\"#" + key +
                          ":\" is no header a pack has — check its spelling, or "
                          "begin it #ext_ to keep it as a note");
        continue;
      }
      // The first of two equal headers is kept; the second is reported and dropped.
      if (headers.count(key)) {
        check.problem(number, "",
                      "#" + key + " is given twice (first on line " +
                          std::to_string(header_lines[key]) + ") — keep one");
        continue;
      }
      // #format is checked for being first, then for naming a newer version, then for equalling
      // kPackFormat, in that order.
      if (key == "format") {
        if (number != 1 || !headers.empty())
          check.problem(number, "", "#format must be the first line — move it there");
        int version = 0;
        const std::string_view v = std::string_view(value);
        // A version counts only when the whole rest of the value after the prefix is a number, so
        // wordpal-pack-2x has no version and is reported as a wrong format rather than a newer
        // one.
        const bool numbered =
            v.starts_with(kFormatPrefix) &&
            std::from_chars(v.data() + kFormatPrefix.size(), v.data() + v.size(), version).ptr ==
                v.data() + v.size();
        // A newer format is the one case that stops reading and returns false, with its problem
        // already recorded.
        if (numbered && version > kPackFormatVersion) {
          check.problem(number, "",
                        "this pack is of a newer format (" + value + ") than this WordPal reads (" +
                            kPackFormat + ") — update WordPal to use it");
          return false;
        }
        if (value != kPackFormat)
          check.problem(number, "",
                        "\"" + value + "\" is not a word pack format — write " + kPackFormat);
      }
      // The value is stored even when it was reported as wrong, so the checks below still see the
      // header as given.
      headers[key] = value;
      header_lines[key] = number;
      continue;
    }

    // A row keeps its empty last cells (an empty ext_ note is a field); the
    // column row does not, nor does a row past its columns.
    auto cells = split(columns.empty() ? trimmed : line, '\t');
    while (cells.size() > columns.size() && cells.back().empty()) cells.pop_back();
    // The first line that is neither blank nor a header becomes the column row, whatever it holds.
    if (columns.empty()) {
      column_line = number;
      std::set<std::string> named;
      // Every cell becomes a column, unknown and repeated names included, so each later row's
      // cells line up with columns by position.
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string name = unquote(cells[c]);
        columns.push_back(name);
        const bool known = name.starts_with("ext_") ||
                           std::find(kColumns.begin(), kColumns.end(), name) != kColumns.end();
        if (!known)
          check.problem(number, "column " + std::to_string(c + 1),
                        "\"" + name +
                            "\" is no column a pack has — check its spelling, or begin it ext_ "
                            "to keep it as a note");
        else if (!named.insert(name).second)
          check.problem(number, "column " + std::to_string(c + 1),
                        "the column " + name + " is there twice — keep one");
      }
      // Each required column that is missing is reported once.
      for (std::string_view needed : kColumns)
        if (!named.count(std::string(needed)))
          check.problem(number, "",
                        "there is no column " + std::string(needed) +
                            " — add it (the columns are id, word, sentence, "
                            "question and answer)");
      continue;
    }

    // Rows past kMaxPackWords are counted but neither checked nor kept.
    ++rows;
    if (rows > kMaxPackWords) {
      if (!too_many_reported)
        check.problem(number, "",
                      "a pack holds at most " + number_list(kMaxPackWords) +
                          " words — make two packs of them");
      too_many_reported = true;
      continue;
    }
    // A row with the wrong number of fields is reported and skipped whole, since its cells cannot
    // be matched to columns.
    if (cells.size() < columns.size()) {
      check.problem(number, "",
                    "the row has " + std::to_string(cells.size()) + " fields but there are " +
                        std::to_string(columns.size()) +
                        " columns — fill in the missing ones (a text cannot hold a tab)");
      continue;
    }
    if (cells.size() > columns.size()) {
      check.problem(number, "",
                    "the row has " + std::to_string(cells.size()) + " fields but there are only " +
                        std::to_string(columns.size()) +
                        " columns — a text cannot hold a tab; take the extra ones out");
      continue;
    }
    // Cells go to the word by column name, any ext_ column into word.ext; the answer is held apart
    // until it is split.
    PackWord word;
    std::string answer;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::string cell = unquote(cells[c]);
      const std::string& column = columns[c];
      if (column == "id") word.id = std::move(cell);
      else if (column == "word") word.word = std::move(cell);
      else if (column == "sentence") word.sentence = std::move(cell);
      else if (column == "question") word.question = std::move(cell);
      else if (column == "answer") answer = std::move(cell);
      else word.ext[column] = std::move(cell);
    }
    // An id is checked for its form first; only a well-formed id is checked against earlier rows.
    if (!valid_pack_id(word.id)) {
      check.problem(number, "id",
                    "\"" + word.id +
                        "\" cannot be an id — use small letters a-z, digits, - and _ (it names "
                        "the word's picture and clips)");
    } else if (!ids.insert(word.id).second) {
      check.problem(
          number, "id",
          "the id \"" + word.id + "\" is already used by an earlier row — give each word its own");
    }
    check.drawn(number, "word", word.word, TextPlaces::kWord, "the word");
    check.drawn(number, "sentence", word.sentence, TextPlaces::kSentence,
                "a sentence with the word");
    check.drawn(number, "question", word.question, TextPlaces::kQuestion, "a question about it");

    // The answer: the word in [brackets], after some words of its own.
    const std::string bracketed = "[" + word.word + "]";
    // For "A [cow]." and the word cow: bracketed is [cow], at is 2, open 2 and close 6; answer[1]
    // is a blank and answer[0] is not, so the prefix is A and the tail is the final full stop.
    const std::size_t open = answer.find('[');
    const std::size_t close = answer.find(']');
    const std::size_t at = answer.find(bracketed);
    if (answer.empty()) {
      check.problem(number, "answer",
                    "it is empty — write the answer sentence with the word in [brackets]");
    } else if (at == std::string::npos) {
      // When no [word] is found, the message depends on whether a [ comes before a ]: if one does,
      // it quotes what they hold.
      check.problem(number, "answer",
                    open == std::string::npos || close == std::string::npos || close < open
                        ? "\"" + word.word + "\" is not in the answer — put the word in [brackets]"
                        : "the answer has [" + answer.substr(open + 1, close - open - 1) +
                              "] but the word is \"" + word.word +
                              "\" — put the word itself in [brackets]");
    } else if (answer.find('[', open + 1) != std::string::npos ||
               answer.find(']', close + 1) != std::string::npos) {
      // A second [ after the first, or a second ] after the first, means more than one bracketed
      // part.
      check.problem(number, "answer", "put only the word in [brackets], once");
    } else if (at < 2 || answer[at - 1] != ' ' || answer[at - 2] == ' ') {
      // The word must follow exactly one blank after at least one other character, so [cow] at the
      // start, A[cow] and A  [cow] are all refused.
      check.problem(number, "answer",
                    "write some words, then one blank, before [" + word.word +
                        "] — the picture stands between them and the rest");
    } else {
      // The prefix leaves out the blank before the bracket; the check below puts one back, as in
      // the answered sentence.
      word.answer_prefix = answer.substr(0, at - 1);
      word.answer_tail = answer.substr(at + bracketed.size());
      check.drawn(number, "answer", word.answer_prefix + " " + word.word + word.answer_tail,
                  TextPlaces::kAnswerAnswered, "the answer");
      const auto prefix = utf8_characters(word.answer_prefix);
      const auto tail = utf8_characters(word.answer_tail);
      // Without the word, prefix and tail together must fit the room beside the picture; malformed
      // UTF-8 skips this check, since its line's own report covers it.
      if (prefix && tail && prefix->size() + tail->size() > TextPlaces::kAnswerAroundPicture)
        check.problem(number, "answer",
                      "the words before and after [" + word.word + "] are " +
                          std::to_string(prefix->size() + tail->size()) +
                          " characters, but beside the picture there is room for " +
                          std::to_string(TextPlaces::kAnswerAroundPicture) +
                          " — make them shorter");
    }
    // The word is kept even when some of its checks failed; problems, not the word list, say
    // whether the pack is sound.
    pack.words.push_back(std::move(word));
  }

  for (std::string_view needed : kRequiredHeaders)
    if (!headers.count(std::string(needed)))
      check.problem(0, "",
                    "there is no #" + std::string(needed) + ": line — add it before the columns");
  // The word count is judged only when a column row exists, and it counts rows beyond
  // kMaxPackWords too.
  if (column_line == 0)
    check.problem(0, "",
                  "there is no column row (id, word, sentence, question, answer) — add it "
                  "after the # lines");
  else if (rows < kMinPackWords)
    check.problem(0, "",
                  "the pack has " + std::to_string(rows) + " words; it needs at least " +
                      std::to_string(kMinPackWords) + " — add more rows");

  // A header never given leaves its field empty.
  pack.id = headers["id"];
  pack.name = headers["name"];
  pack.language = headers["language"];
  pack.author = headers["author"];
  pack.licence = headers["licence"];
  // ext_ headers are copied onto the pack under their own names, prefix included.
  for (auto& [key, value] : headers)
    if (key.starts_with("ext_")) pack.ext[key] = value;
  if (headers.count("id") && !valid_pack_id(pack.id))
    check.problem(
        header_lines["id"], "",
        "\"" + pack.id + "\" cannot be a pack's id — use small letters a-z, digits, - and _");
  if (headers.count("language") && !valid_language_tag(pack.language))
    check.problem(header_lines["language"], "",
                  "\"" + pack.language +
                      "\" is not a language tag — write one such as en, es, "
                      "fr or pt-BR");
  for (std::string_view key : {"name", "author", "licence"})
    if (headers.count(std::string(key)) && headers[std::string(key)].empty())
      check.problem(header_lines[std::string(key)], "",
                    "#" + std::string(key) + " is empty — fill it in");

  // Each #look-alike line becomes one group, in the order given; ids are split on blanks, and runs
  // of blanks are allowed.
  for (const auto& [line, value] : look_alike_lines) {
    std::vector<std::string> group;
    for (std::string_view id : split(value, ' ')) {
      if (id.empty()) continue;
      const auto known = std::find_if(pack.words.begin(), pack.words.end(),
                                      [&](const PackWord& w) { return w.id == id; });
      // Unknown and repeated ids are reported but still added to the group, and the group is kept
      // even when it is reported as too short.
      if (known == pack.words.end())
        check.problem(line, "",
                      "#look-alike names \"" + std::string(id) +
                          "\", which is no word's id — write the ids of words in the pack");
      else if (std::find(group.begin(), group.end(), id) != group.end())
        check.problem(line, "", "#look-alike names \"" + std::string(id) + "\" twice — keep one");
      group.emplace_back(id);
    }
    // The size counts repeats and unknown ids, so "cow cow" passes here, though the repeat was
    // reported above.
    if (group.size() < 2)
      check.problem(line, "",
                    "#look-alike needs two or more word ids, separated by blanks — add the words "
                    "that look like each other");
    pack.look_alike.push_back(std::move(group));
  }

  // The screen's texts: the program's own for a pack in English, and every
  // one of them for a pack in another language.
  const bool english = pack.language == "en" || pack.language.starts_with("en-");
  // The defaults come first, from the menu table and the program's own texts, so a header read
  // below replaces them.
  for (int entry = 1; entry <= 4; ++entry) {
    pack.texts.menu[entry - 1] = menu_entry(static_cast<int16_t>(entry)).text;
    pack.texts.menu_said[entry - 1] = menu_entry(static_cast<int16_t>(entry)).spoken;
  }
  pack.texts.menu_said[4] = menu_entry(kMenuDoorEntry).spoken;
  pack.texts.goodbye_said = kGoodbyeSaid;
  pack.texts.try_again_said = kTryAgainSaid;
  pack.texts.loading = kLoadingText;
  // Copies a header's value into its text and returns the header's line for the checks; when the
  // header is absent the default stays, and for a pack not in English a line-0 problem is added.
  const auto text_header = [&](std::string_view key, std::string& into) -> std::optional<int> {
    const auto found = headers.find(std::string(key));
    if (found == headers.end()) {
      if (!english && headers.count("language"))
        check.problem(0, "",
                      "a pack not in English needs its #" + std::string(key) +
                          ": line — add it in the pack's language");
      return std::nullopt;
    }
    into = found->second;
    return header_lines[std::string(key)];
  };
  // Menu labels are drawn texts checked against kMenu; their spoken forms need only be free of
  // control characters.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string key = "menu-" + std::to_string(i + 1);
    if (const auto line = text_header(key, pack.texts.menu[i]))
      check.drawn(*line, "", pack.texts.menu[i], TextPlaces::kMenu, "the menu entry");
    if (const auto line = text_header("say-" + key, pack.texts.menu_said[i]))
      check.said(*line, "", pack.texts.menu_said[i]);
  }
  if (const auto line = text_header("say-menu-door", pack.texts.menu_said[4]))
    check.said(*line, "", pack.texts.menu_said[4]);
  if (const auto line = text_header("say-goodbye", pack.texts.goodbye_said))
    check.said(*line, "", pack.texts.goodbye_said);
  if (const auto line = text_header("say-try-again", pack.texts.try_again_said))
    check.said(*line, "", pack.texts.try_again_said);
  // The loading line is drawn, so it gets the width check against kLoading.
  if (const auto line = text_header("loading", pack.texts.loading))
    check.drawn(*line, "", pack.texts.loading, TextPlaces::kLoading, "the loading line");
  return true;
}

}  // namespace wordpal
