/*
 * Checks a word pack, given as its files by path or as a zip, and builds a WordPack only when
 * nothing at all is wrong. read_word_pack_zip unpacks the zip and hands the files to
 * read_word_pack. That function flags unsafe paths, reads pack.tsv through read_pack_table,
 * matches each valid word id with pictures/ID.png decoded by read_picture, then judges every
 * voice/ file by name, extension, size and leading bytes through clip_matches. Problems pile up in
 * one list rather than stopping the reading; only a missing, oversized or rejected pack.tsv ends
 * it early, since without the words nothing else can be judged.
 */
#include "word_pack.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

#include "cga_colours.h"
#include "pack_table.h"
#include "pack_zip.h"
#include "png_decode.h"
#include "screen_colours.h"

namespace wordpal {
namespace {

constexpr std::size_t kTableLimit = 1u << 20;    // pack.tsv: 500 rows need a tenth of it
constexpr std::size_t kPictureLimit = 1u << 20;  // a 312x63 PNG, with an editor's notes
constexpr long kPicturePixelLimit = 320L * 200;  // decoded, before the size is judged
constexpr std::size_t kClipLimit = 4u << 20;     // a sentence, said slowly, as WAV

// The clips a word has, by the start of their names, and the others': the
// menu's, and what is said on leaving and after a wrong answer.
constexpr std::array<std::string_view, 4> kWordClips = {"word-", "sentence-", "question-",
                                                        "answer-"};
constexpr std::array<std::string_view, 7> kMenuClips = {
    "menu-1", "menu-2", "menu-3", "menu-4", "menu-door", "goodbye", "try-again"};

// Six upper-case hex digits of the low 24 bits, so any alpha byte is dropped: 0xFF1A2B3C gives
// "1A2B3C". The buffer holds the six digits and the terminator.
std::string hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// Joins the activity screen's four colours for a message: value 1 and value 2 are preceded by a
// comma, value 3 by " and ", giving "A, B, C and D".
std::string activity_colours() {
  std::string list;
  for (int v = 0; v < 4; ++v) {
    if (v) list += v == 3 ? " and " : ", ";
    list += hex(mode4_colour(static_cast<uint8_t>(kActivityColours.background),
                             static_cast<uint8_t>(kActivityColours.palette), v));
  }
  return list;
}

// The picture's pixel values, or a problem for it.
void read_picture(const std::string& path, const std::vector<uint8_t>& bytes, PackWord& word,
                  std::vector<PackProblem>& problems) {
  const auto problem = [&](std::string what) {
    problems.push_back({path, 0, "", std::move(what)});
  };
  if (bytes.size() > kPictureLimit) {
    problem("it is " + std::to_string(bytes.size()) + " bytes, more than a picture may be (" +
            std::to_string(kPictureLimit) + ") — save it again as a plain PNG");
    return;
  }
  const PngDecoding png = decode_png_bytes(bytes, kPicturePixelLimit);
  if (!png.ok()) {
    problem(png.problem);
    return;
  }
  const int width = png.image.width;
  const int height = png.image.height;
  // Only two shapes pass: 104x63 for a still and 312x63 for three frames. A 208x63 picture fails
  // even though it divides evenly into frames.
  if (height != PackPicture::kHeight ||
      (width != PackPicture::kFrameWidth && width != 3 * PackPicture::kFrameWidth)) {
    problem("it is " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels; a picture is one 104x63 still or three 104x63 frames side by side (312x63)");
    return;
  }
  // The four opaque ARGB colours a pixel may have. A pixel's stored value is the index of its
  // match, so value v is mode4_colour's entry v.
  std::array<uint32_t, 4> colours{};
  for (int v = 0; v < 4; ++v)
    colours[v] = 0xFF000000u | mode4_colour(static_cast<uint8_t>(kActivityColours.background),
                                            static_cast<uint8_t>(kActivityColours.palette), v);
  // Gives 1 for width 104 and 3 for width 312, the only widths left after the check above.
  word.picture.frames = width / PackPicture::kFrameWidth;
  word.picture.values.resize(png.image.argb.size());
  for (std::size_t i = 0; i < png.image.argb.size(); ++i) {
    const uint32_t argb = png.image.argb[i];
    const auto found = std::find(colours.begin(), colours.end(), argb);
    if (found == colours.end()) {
      // Pixels run row by row, so index i maps to x = i mod width and y = i / width. At width 312,
      // i = 700 is (76, 2).
      const int x = static_cast<int>(i % static_cast<std::size_t>(width));
      const int y = static_cast<int>(i / static_cast<std::size_t>(width));
      problem("the pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
              ((argb >> 24) != 0xFF ? "not opaque" : "colour " + hex(argb)) +
              "; a picture uses only the four colours " + activity_colours());
      // Clears the half-filled picture so a word never keeps values from a rejected image. Only
      // the first stray pixel is reported.
      word.picture = {};
      return;
    }
    word.picture.values[i] = static_cast<uint8_t>(found - colours.begin());
  }
}

// Whether `bytes` begin as their extension says: an Ogg page or a WAV file.
bool clip_matches(std::string_view extension, const std::vector<uint8_t>& bytes) {
  // True when `with` stands at offset `at`. The size test comes first, so a short file is never
  // read past its end.
  const auto starts = [&](std::size_t at, std::string_view with) {
    return bytes.size() >= at + with.size() &&
           std::equal(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (extension == "ogg") return starts(0, "OggS");
  // Any extension other than "ogg" is checked as WAV: "RIFF" at byte 0 and "WAVE" at byte 8, with
  // the four length bytes between them not read.
  return starts(0, "RIFF") && starts(8, "WAVE");
}

}  // namespace

PackReading read_word_pack(const PackFiles& files) {
  PackReading reading;
  std::vector<PackProblem>& problems = reading.problems;
  WordPack pack;

  // Unsafe names are listed, but reading goes on so their other problems show too. Any such
  // problem still leaves the pack unset at the end.
  for (const auto& [path, bytes] : files)
    if (!safe_pack_path(path))
      problems.push_back(
          {path, 0, "", "this name could land outside the pack's folder — rename it"});

  const auto table = files.find("pack.tsv");
  if (table == files.end()) {
    problems.push_back({"pack.tsv", 0, "",
                        "it is missing — a pack's words are in pack.tsv at the top of its folder"});
    return reading;
  }
  if (table->second.size() > kTableLimit) {
    problems.push_back({"pack.tsv", 0, "",
                        "it is " + std::to_string(table->second.size()) +
                            " bytes, more than a pack's words can need (" +
                            std::to_string(kTableLimit) + ") — is it the right file?"});
    return reading;
  }
  // Views the table's bytes as text without copying them. The view is valid while `files` lives,
  // which covers the call to read_pack_table.
  const std::string_view text(reinterpret_cast<const char*>(table->second.data()),
                              table->second.size());
  if (!read_pack_table(text, pack, problems)) return reading;  // a newer format

  // Pictures: one for each word, and none for no word.
  std::set<std::string> ids;
  // Words are taken by reference so read_picture can fill each word's picture in place.
  for (PackWord& word : pack.words) {
    if (!valid_pack_id(word.id)) continue;  // reported with its row
    // Only valid ids are recorded, so a picture or clip named after a rejected id is reported as
    // belonging to no word.
    ids.insert(word.id);
    const std::string path = "pictures/" + word.id + ".png";
    const auto picture = files.find(path);
    if (picture == files.end()) {
      problems.push_back({path, 0, "",
                          "it is missing — add the picture of \"" + word.word +
                              "\" (one 104x63 still or three frames side by side, 312x63)"});
      continue;
    }
    read_picture(path, picture->second, word, problems);
  }

  // Clips: every name one the program says, and what it claims to be.
  std::set<std::string> clip_names;
  // One pass over every file. Pictures are checked for an owning word; voice clips are checked for
  // name, duplicate, size and content; any other file is left alone.
  for (const auto& [path, bytes] : files) {
    if (path.starts_with("pictures/")) {
      // Strips the nine characters of "pictures/": "pictures/cat.png" leaves "cat.png" and then
      // the id "cat".
      const std::string_view name = std::string_view(path).substr(9);
      if (!name.ends_with(".png") || !ids.count(std::string(name.substr(0, name.size() - 4))))
        problems.push_back(
            {path, 0, "",
             "no word has this picture — name it after a word's id (pictures/ID.png) "
             "or take it out"});
      continue;
    }
    if (!path.starts_with("voice/")) continue;  // notes, a licence: the pack's own business
    const std::string_view file = std::string_view(path).substr(6);
    // The last dot splits name from extension, so "word-a.b.ogg" gives the name "word-a.b" and the
    // extension "ogg". With no dot, substr(0, npos) keeps the whole name, and the empty extension
    // fails the check below.
    const std::size_t dot = file.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : file.substr(dot + 1);
    const std::string name(file.substr(0, dot));
    if (extension != "ogg" && extension != "wav") {
      problems.push_back(
          {path, 0, "", "a clip is an .ogg or a .wav file — save it as one of them"});
      continue;
    }
    // A name is known if it is one of the fixed menu clips, or a word prefix followed by a
    // recorded id: "answer-cat" is known when "cat" is an id.
    bool known = std::find(kMenuClips.begin(), kMenuClips.end(), name) != kMenuClips.end();
    for (std::string_view start : kWordClips)
      if (name.starts_with(start) && ids.count(name.substr(start.size()))) known = true;
    if (!known) {
      problems.push_back({path, 0, "",
                          "no clip has this name — name it word-ID, sentence-ID, question-ID, "
                          "answer-ID (ID a word's id), menu-1 to menu-4, menu-door, goodbye "
                          "or try-again"});
      continue;
    }
    // Names are compared without their extension, so word-cat.ogg and word-cat.wav collide.
    // Whichever comes second in the iteration is reported, and the first is kept.
    if (!clip_names.insert(name).second) {
      problems.push_back(
          {path, 0, "", "there are two clips " + name + " (.ogg and .wav) — keep one"});
      continue;
    }
    if (bytes.size() > kClipLimit) {
      problems.push_back({path, 0, "",
                          "it is " + std::to_string(bytes.size()) +
                              " bytes, more than a clip may be (" + std::to_string(kClipLimit) +
                              ") — shorten it or save it as Ogg"});
      continue;
    }
    if (!clip_matches(extension, bytes)) {
      problems.push_back({path, 0, "",
                          std::string("it is not ") + (extension == "ogg" ? "an Ogg" : "a WAV") +
                              " file inside — save it again as " +
                              (extension == "ogg" ? "Ogg Vorbis" : "WAV")});
      continue;
    }
    // A clip is copied into the pack only after every check on it has passed.
    pack.clips[name] = bytes;
  }

  // The pack is handed over only when no check added a problem; otherwise the caller gets just the
  // list.
  if (problems.empty()) reading.pack = std::move(pack);
  return reading;
}

PackReading read_word_pack_zip(std::span<const uint8_t> zip, const std::string& file_name) {
  ZipReading files = read_zip(zip);
  if (!files.problems.empty()) {
    PackReading reading;
    for (std::string& problem : files.problems)
      reading.problems.push_back({file_name, 0, "", std::move(problem)});
    return reading;
  }
  return read_word_pack(files.files);
}

}  // namespace wordpal
