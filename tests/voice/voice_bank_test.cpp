// The voice bank's reader: packs good and bad, clips decoded, recordings
// taken or refused with a reason.

#include "voice_bank.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace wordpal::host_common {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A real clip as the bank script makes them (one serial number, the header
// pages of one quality shared), so that decoding meets what the build packs.
// Kept apart from data/voice, whose clips are made again as the voice
// improves: the damaged-sound cases need a clip with pages of sound between
// its first and its last (menu-4 has three).
std::vector<uint8_t> bank_clip(const std::string& name) {
  return read_file(fs::path(WORDPAL_SOURCE_DIR) / "tests" / "voice" / "data" / "clips" /
                   (name + ".ogg"));
}

// Ogg's page checksum (CRC-32, polynomial 0x04C11DB7, not reflected), so a
// test can change a page and have only the Vorbis reader object to it.
uint32_t ogg_crc(const uint8_t* data, std::size_t size) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint32_t>(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Starts of the file's Ogg pages.
std::vector<std::size_t> ogg_pages(const std::vector<uint8_t>& file) {
  std::vector<std::size_t> pages;
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  for (std::size_t at = text.find("OggS"); at != std::string_view::npos;
       at = text.find("OggS", at + 1)) {
    pages.push_back(at);
  }
  return pages;
}

// Sets the granule position of the page at `page` and puts its checksum right.
void set_granule(std::vector<uint8_t>& file, std::size_t page, uint64_t granule) {
  for (int i = 0; i < 8; ++i) file[page + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
  const std::size_t segments = file[page + 26];
  std::size_t size = 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) size += file[page + 27 + i];
  for (int i = 0; i < 4; ++i) file[page + 22 + i] = 0;
  const uint32_t crc = ogg_crc(file.data() + page, size);
  for (int i = 0; i < 4; ++i) file[page + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// A recording made with sox whose first comment claims 0xFFFFFFFE bytes.
std::vector<uint8_t> lying_comment() {
  return read_file(fs::path(WORDPAL_SOURCE_DIR) / "tests" / "voice" / "data" / "lying-comment.ogg");
}

// The clip with the bytes [from, to) zeroed.
std::vector<uint8_t> zeroed_between(std::vector<uint8_t> file, std::size_t from, std::size_t to) {
  std::fill(file.begin() + static_cast<std::ptrdiff_t>(from),
            file.begin() + static_cast<std::ptrdiff_t>(to), 0);
  return file;
}

// A bank clip of five pages (two of headers, three of sound) with the middle
// page of its sound damaged: its headers and its length read, its sound has
// a hole.
std::vector<uint8_t> sound_damaged() {
  const std::vector<uint8_t> file = bank_clip("menu-4");
  const std::vector<std::size_t> pages = ogg_pages(file);
  EXPECT_EQ(pages.size(), 5u);
  return zeroed_between(file, pages[3] + 40, pages[4] - 10);
}

struct PackCase {
  const char* what;
  std::string pack;
  bool good;
};

TEST(VoicePack, ReadsOnlyWhatItsIndexKeepsInside) {
  std::vector<PackCase> cases = {
      {"two clips", "WORDPAL-VOICE 1\na 0 3\nb-2 3 2\n\nxyzuv", true},
      {"no clips at all", "WORDPAL-VOICE 1\n\n", true},
      {"a clip ending at the last byte", "WORDPAL-VOICE 1\na 2 3\n\nxxabc", true},
      {"empty file", "", false},
      {"a version to come", "WORDPAL-VOICE 3\n\n", false},
      {"magic without its newline", "WORDPAL-VOICE 1", false},
      {"index never ends", "WORDPAL-VOICE 1\na 0 1\n", false},
      {"index line cut short", "WORDPAL-VOICE 1\na 0\n\nx", false},
      {"offset not a number", "WORDPAL-VOICE 1\na x 1\n\nx", false},
      {"signed length", "WORDPAL-VOICE 1\na 0 +1\n\nx", false},
      {"extra field", "WORDPAL-VOICE 1\na 0 1 2\n\nx", false},
      {"upper-case name", "WORDPAL-VOICE 1\nWord 0 1\n\nx", false},
      {"name with a slash", "WORDPAL-VOICE 1\n../a 0 1\n\nx", false},
      {"empty clip", "WORDPAL-VOICE 1\na 0 0\n\nx", false},
      {"clip past the end", "WORDPAL-VOICE 1\na 0 2\n\nx", false},
      {"offset past the end", "WORDPAL-VOICE 1\na 5 1\n\nx", false},
      {"length that would wrap", "WORDPAL-VOICE 1\na 1 999999999999\n\nxx", false},
      {"too many digits", "WORDPAL-VOICE 1\na 0 0000000000001\n\nx", false},
      {"a name twice", "WORDPAL-VOICE 1\na 0 1\na 0 1\n\nx", false},
      {"carriage returns", "WORDPAL-VOICE 1\r\na 0 1\r\n\r\nx", false},
      // Version 2: the PREFIX line first, then the clips.
      {"a shared prefix and two clips", "WORDPAL-VOICE 2\nPREFIX 0 2\na 2 3\nb 5 1\n\nhhxyzw",
       true},
      {"an empty prefix", "WORDPAL-VOICE 2\nPREFIX 0 0\na 0 1\n\nx", true},
      {"a prefix and no clips", "WORDPAL-VOICE 2\nPREFIX 0 1\n\nh", true},
      {"a prefix ending at the last byte", "WORDPAL-VOICE 2\nPREFIX 1 2\na 0 1\n\nxhh", true},
      {"no PREFIX line", "WORDPAL-VOICE 2\na 0 1\n\nx", false},
      {"nothing after the first line", "WORDPAL-VOICE 2\n\n", false},
      {"PREFIX in lower case", "WORDPAL-VOICE 2\nprefix 0 0\na 0 1\n\nx", false},
      {"a clip before the first PREFIX", "WORDPAL-VOICE 2\na 0 1\nPREFIX 0 0\n\nx", false},
      {"a prefix for each of two clips",
       "WORDPAL-VOICE 2\nPREFIX 0 1\na 1 1\nPREFIX 2 1\nb 3 1\n\nhxgy", true},
      {"a prefix with no clips after it", "WORDPAL-VOICE 2\nPREFIX 0 0\nPREFIX 0 1\na 0 1\n\nx",
       true},
      {"a later prefix past the end", "WORDPAL-VOICE 2\nPREFIX 0 0\na 0 1\nPREFIX 0 2\n\nx", false},
      {"a later PREFIX line cut short", "WORDPAL-VOICE 2\nPREFIX 0 0\na 0 1\nPREFIX 0\n\nx", false},
      {"PREFIX in a version 1 pack", "WORDPAL-VOICE 1\nPREFIX 0 0\na 0 1\n\nx", false},
      {"PREFIX without its length", "WORDPAL-VOICE 2\nPREFIX 0\na 0 1\n\nx", false},
      {"prefix past the end", "WORDPAL-VOICE 2\nPREFIX 0 2\na 0 1\n\nx", false},
      {"prefix offset past the end", "WORDPAL-VOICE 2\nPREFIX 2 0\na 0 1\n\nx", false},
      {"prefix length that would wrap", "WORDPAL-VOICE 2\nPREFIX 1 999999999999\na 0 1\n\nxx",
       false},
      {"a clip past the end after a prefix", "WORDPAL-VOICE 2\nPREFIX 0 1\na 1 1\n\nh", false},
  };
  // The index's limits at their real sizes: names of up to 64 characters,
  // and up to 4095 lines before the empty one (every clip here is one byte,
  // damaged, which a pack may hold).
  const auto clips = [](std::size_t n) {
    std::string pack = "WORDPAL-VOICE 1\n";
    for (std::size_t i = 0; i < n; ++i) pack += "c" + std::to_string(i) + " 0 1\n";
    return pack + "\nx";
  };
  cases.push_back(
      {"a name of 64 characters", "WORDPAL-VOICE 1\n" + std::string(64, 'a') + " 0 1\n\nx", true});
  cases.push_back(
      {"a name of 65 characters", "WORDPAL-VOICE 1\n" + std::string(65, 'a') + " 0 1\n\nx", false});
  cases.push_back({"4095 clips", clips(4095), true});
  cases.push_back({"4096 clips", clips(4096), false});
  for (const PackCase& c : cases) {
    std::string error;
    const auto bytes = bytes_of(c.pack);
    const auto bank = VoiceBank::from_pack(bytes, &error);
    EXPECT_EQ(bank.has_value(), c.good) << c.what << ": " << error;
    if (!c.good) {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
}

TEST(VoicePack, FindsEachClipAtItsOffset) {
  const std::vector<uint8_t> cat = bank_clip("word-cat");
  const std::vector<uint8_t> dog = bank_clip("word-dog");
  ASSERT_FALSE(cat.empty());
  std::string index = "WORDPAL-VOICE 1\nword-cat 0 " + std::to_string(cat.size()) + "\nword-dog " +
                      std::to_string(cat.size()) + " " + std::to_string(dog.size()) + "\n\n";
  std::vector<uint8_t> pack = bytes_of(index);
  pack.insert(pack.end(), cat.begin(), cat.end());
  pack.insert(pack.end(), dog.begin(), dog.end());
  std::string error;
  const auto bank = VoiceBank::from_pack(pack, &error);
  ASSERT_TRUE(bank) << error;
  EXPECT_EQ(bank->names(), (std::vector<std::string>{"word-cat", "word-dog"}));
  EXPECT_FALSE(bank->has("word-fox"));
  EXPECT_FALSE(bank->decode("word-fox"));

  const auto pcm = bank->decode("word-dog");
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->rate, 16000);
  const auto length = bank->length_us("word-dog");
  ASSERT_TRUE(length);
  EXPECT_NEAR(static_cast<double>(*length), pcm->samples.size() * 1e6 / 16000, 1000.0);
  EXPECT_GT(*length, 200'000);  // a word, not a click
}

TEST(VoicePack, PutsEachClipTogetherFromItsPrefixAndItsRest) {
  // Prefixes anywhere in the data: "pq" after the rests, "z" shared with one.
  const auto bank = VoiceBank::from_pack(
      bytes_of("WORDPAL-VOICE 2\nPREFIX 4 2\na 0 3\nb 3 1\nPREFIX 5 1\nc 1 1\nPREFIX 0 0\n"
               "d 2 2\n\nabcdpq"),
      nullptr);
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->file("a"), bytes_of("pqabc"));
  EXPECT_EQ(bank->file("b"), bytes_of("pqd"));
  EXPECT_EQ(bank->file("c"), bytes_of("qb"));
  EXPECT_EQ(bank->file("d"), bytes_of("cd"));
  EXPECT_FALSE(bank->file("e"));
  const auto whole =
      VoiceBank::from_pack(bytes_of("WORDPAL-VOICE 2\nPREFIX 0 0\na 0 3\n\nabc"), nullptr);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->file("a"), bytes_of("abc"));
}

TEST(VoicePack, ClipsSplitAtTheirSharedHeadersDecodeAsTheWholeFiles) {
  // Two clips of the bank made with one serial number: their header pages
  // are the same bytes, stored once.
  const std::vector<uint8_t> cat = bank_clip("word-cat");
  const std::vector<uint8_t> dog = bank_clip("word-dog");
  std::size_t head = 0;
  while (head < cat.size() && head < dog.size() && cat[head] == dog[head]) ++head;
  ASSERT_GT(head, 1000u) << "the bank's clips do not share their headers";
  std::string index = "WORDPAL-VOICE 2\nPREFIX 0 " + std::to_string(head) + "\nword-cat " +
                      std::to_string(head) + " " + std::to_string(cat.size() - head) +
                      "\nword-dog " + std::to_string(cat.size()) + " " +
                      std::to_string(dog.size() - head) + "\n\n";
  std::vector<uint8_t> pack = bytes_of(index);
  pack.insert(pack.end(), cat.begin(), cat.end());
  pack.insert(pack.end(), dog.begin() + static_cast<std::ptrdiff_t>(head), dog.end());
  std::string error;
  const auto bank = VoiceBank::from_pack(pack, &error);
  ASSERT_TRUE(bank) << error;
  for (const auto& [name, file] : {std::pair{"word-cat", cat}, std::pair{"word-dog", dog}}) {
    EXPECT_EQ(bank->file(name), file) << name;
    const auto pcm = bank->decode(name);
    const auto alone = decode_clip(ClipFormat::OggVorbis, file);
    ASSERT_TRUE(pcm && alone) << name;
    EXPECT_EQ(pcm->samples, alone->samples) << name;
    const auto length = bank->length_us(name);
    ASSERT_TRUE(length) << name;
    EXPECT_NEAR(static_cast<double>(*length), pcm->samples.size() * 1e6 / pcm->rate, 1000.0);
  }
}

// A version 2 pack of bank clips sharing their header pages, as the build
// makes it, each clip's file given by `file_of` (damaged, say).
std::vector<uint8_t> pack_of(
    const std::vector<std::string>& names,
    const std::function<std::vector<uint8_t>(const std::string&)>& file_of = bank_clip) {
  const std::vector<uint8_t> first = bank_clip(names.front());
  const std::size_t head = ogg_pages(first)[2];
  std::string index = "WORDPAL-VOICE 2\nPREFIX 0 " + std::to_string(head) + "\n";
  std::vector<uint8_t> data(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(head));
  for (const std::string& name : names) {
    std::vector<uint8_t> rest = file_of(name);
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(head));
    index += name + " " + std::to_string(data.size()) + " " + std::to_string(rest.size()) + "\n";
    data.insert(data.end(), rest.begin(), rest.end());
  }
  std::vector<uint8_t> pack = bytes_of(index + "\n");
  pack.insert(pack.end(), data.begin(), data.end());
  return pack;
}

TEST(VoicePack, DamagedClipsAreNamedAtLoadAndGiveWayToTheBuiltInVoice) {
  const std::vector<std::string> names = {"word-cat", "word-dog", "menu-4"};
  // word-dog's sound zeroed whole; a page of menu-4's sound damaged. Their
  // headers (the shared prefix) are sound.
  const auto damaged_pack = pack_of(names, [](const std::string& name) {
    if (name == "word-dog") {
      const std::vector<uint8_t> dog = bank_clip(name);
      return zeroed_between(dog, ogg_pages(dog)[2], dog.size());
    }
    return name == "menu-4" ? sound_damaged() : bank_clip(name);
  });
  auto bank = VoiceBank::from_pack(damaged_pack, nullptr);
  const auto built_in = VoiceBank::from_pack(pack_of(names), nullptr);
  ASSERT_TRUE(bank && built_in);
  EXPECT_TRUE(built_in->damaged().empty());
  EXPECT_EQ(bank->damaged(), std::vector<std::string>{"word-dog"});
  EXPECT_FALSE(bank->length_us("word-dog"));
  EXPECT_FALSE(bank->played_length_us("word-dog"));
  EXPECT_TRUE(bank->length_us("menu-4"));          // its headers read...
  EXPECT_FALSE(bank->played_length_us("menu-4"));  // ...its sound does not

  // Nothing behind them yet: they say nothing, and only the one found out
  // now (not the one named at load) is reported.
  std::string problem;
  EXPECT_FALSE(bank->decode("word-dog", &problem));
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(bank->decode("menu-4", &problem));
  EXPECT_NE(problem.find("menu-4"), std::string::npos) << problem;

  EXPECT_EQ(bank->fall_back_to(*built_in), std::vector<std::string>{"word-dog"});
  EXPECT_TRUE(bank->damaged().empty());
  for (const std::string& name : names) {
    std::string why;
    const auto pcm = bank->decode(name, &why);
    ASSERT_TRUE(pcm) << name;
    EXPECT_EQ(pcm->samples, built_in->decode(name)->samples) << name;
    EXPECT_EQ(why.empty(), name != "menu-4") << name << ": " << why;
    EXPECT_EQ(bank->played_length_us(name), built_in->length_us(name)) << name;
  }
}

TEST(VoiceClip, BadVorbisDecodesToNothing) {
  std::vector<uint8_t> clip = bank_clip("word-cat");
  for (const std::size_t keep :
       {std::size_t{0}, std::size_t{4}, std::size_t{60}, clip.size() / 2}) {
    const std::vector<uint8_t> cut(clip.begin(), clip.begin() + static_cast<std::ptrdiff_t>(keep));
    const auto pcm = decode_clip(ClipFormat::OggVorbis, cut);
    // A clip cut in its sound may still give what it holds; cut in its
    // headers it gives nothing. Either way nothing is read past the end.
    if (keep < 100) {
      EXPECT_FALSE(pcm) << keep;
    }
  }
}

TEST(VoiceClip, DamagedOggFilesAreRefusedWithAReasonAndNeverDecodedLong) {
  const std::vector<uint8_t> cat = bank_clip("word-cat");
  const std::vector<std::size_t> pages = ogg_pages(cat);
  ASSERT_EQ(pages.size(), 3u);
  const std::size_t sound = pages[2];  // the page after the headers
  // Its last page claims an hour at 16 kHz (a clip of one page of sound
  // would not do: libvorbisfile counts its start back from that page too).
  std::vector<uint8_t> lying_length = bank_clip("menu-4");
  set_granule(lying_length, ogg_pages(lying_length).back(), 16000ull * 3600);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool headers_read;
    const char* reason;  // in decode_clip's error
  };
  const std::vector<Case> cases = {
      {"a comment claiming 4 GB", lying_comment(), false, "headers are damaged"},
      {"cut in its headers", {cat.begin(), cat.begin() + 200}, false, "Ogg Vorbis"},
      {"its headers zeroed", zeroed_between(cat, 0, sound), false, "Ogg Vorbis"},
      {"its only page of sound zeroed", zeroed_between(cat, sound, cat.size()), false,
       "holds no sound"},
      {"a page of its sound damaged", sound_damaged(), true, "missing or damaged"},
      {"its last page claiming an hour", lying_length, true, "longer than any clip"},
  };
  for (const Case& c : cases) {
    std::string info_error, decode_error;
    const auto info = clip_info(ClipFormat::OggVorbis, c.file, &info_error);
    EXPECT_EQ(info.has_value(), c.headers_read) << c.what << ": " << info_error;
    EXPECT_FALSE(decode_clip(ClipFormat::OggVorbis, c.file, &decode_error)) << c.what;
    EXPECT_NE(decode_error.find(c.reason), std::string::npos) << c.what << ": " << decode_error;
  }
  // The length comes from the last page's granule position, before decoding.
  const auto hour = clip_info(ClipFormat::OggVorbis, lying_length);
  ASSERT_TRUE(hour);
  EXPECT_EQ(hour->length_us(), 3600'000'000);
  const auto whole = clip_info(ClipFormat::OggVorbis, cat);
  const auto pcm = decode_clip(ClipFormat::OggVorbis, cat);
  ASSERT_TRUE(whole && pcm);
  EXPECT_EQ(whole->rate, 16000);
  EXPECT_EQ(static_cast<int64_t>(pcm->samples.size()), whole->frames);
}

// A WAV file with the given format fields and data.
std::vector<uint8_t> wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, int32_t claimed_data = -1,
                         uint16_t sub_format = 0) {
  std::vector<uint8_t> out;
  auto put = [&out](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
  auto u16 = [&out](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  put("RIFF");
  u32(static_cast<uint32_t>(36 + data.size()));
  put("WAVE");
  put("LIST");  // a chunk to pass over, of odd size
  u32(3);
  put("abc");
  out.push_back(0);
  put("fmt ");
  // WAVE_FORMAT_EXTENSIBLE (0xFFFE) names its real format in a sub-format
  // after the plain fields, as recorders write it for more than 16 bits or
  // two channels.
  const bool extensible = format == 0xFFFE && sub_format != 0;
  u32(extensible ? 40 : 16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  if (extensible) {
    u16(22);    // size of the extension
    u16(bits);  // valid bits
    u32(3);     // channel mask: front left and right
    u16(sub_format);
    put(std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
  }
  put("data");
  u32(claimed_data < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(claimed_data));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(VoiceClip, WavFilesAsRecordersWriteThem) {
  const std::vector<uint8_t> four_16 = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<int16_t> samples;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"16-bit mono", wav(1, 1, 22050, 16, four_16), {16384, -16384, 32767, -32768}},
      {"16-bit stereo is mixed down", wav(1, 2, 44100, 16, four_16), {0, 0}},
      {"8-bit mono", wav(1, 1, 8000, 8, {0x80, 0xFF, 0x00}), {0, 32512, -32768}},
      {"data longer than the file",
       wav(1, 1, 16000, 16, four_16, 4000),
       {16384, -16384, 32767, -32768}},
      {"odd byte at the end dropped", wav(1, 1, 16000, 16, {0x00, 0x40, 0x01}), {16384}},
      {"16-bit stereo, each side its own",
       wav(1, 2, 16000, 16, {0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}),
       {8192, -8192}},
      {"8-bit stereo is mixed down", wav(1, 2, 8000, 8, {0xFF, 0x81, 0x00, 0x80}), {16384, -16384}},
      {"extensible header, PCM inside", wav(0xFFFE, 2, 48000, 16, four_16, -1, 1), {0, 0}},
      {"extensible header, floats inside", wav(0xFFFE, 1, 48000, 32, four_16, -1, 3), {}},
      {"lowest rate", wav(1, 1, 8000, 16, four_16), {16384, -16384, 32767, -32768}},
      {"highest rate", wav(1, 1, 192000, 16, four_16), {16384, -16384, 32767, -32768}},
      {"rate below the lowest", wav(1, 1, 7999, 16, four_16), {}},
      {"rate above the highest", wav(1, 1, 192001, 16, four_16), {}},
      {"float samples", wav(3, 1, 16000, 32, four_16), {}},
      {"24-bit samples", wav(1, 1, 16000, 24, {1, 2, 3}), {}},
      {"six channels", wav(1, 6, 16000, 16, four_16), {}},
      {"no rate", wav(1, 1, 0, 16, four_16), {}},
      {"not RIFF", bytes_of("RIFX1234WAVEfmt "), {}},
      {"only a header", bytes_of(std::string("RIFF\x04\0\0\0WAVE", 12)), {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto pcm = decode_clip(ClipFormat::Wav, c.file, &error);
    if (c.samples.empty()) {
      EXPECT_FALSE(pcm) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
    } else {
      ASSERT_TRUE(pcm) << c.what << ": " << error;
      EXPECT_EQ(pcm->samples, c.samples) << c.what;
    }
  }
}

// A stereo Ogg recording (sox and oggenc, 0.25 s at 16 kHz): a 1 kHz tone at
// half scale on the left, silence on the right. Mixed down, the tone is at a
// quarter scale: the two sides averaged, not one side taken or both added.
TEST(VoiceClip, StereoOggIsTheAverageOfItsTwoSides) {
  const auto file =
      read_file(fs::path(WORDPAL_SOURCE_DIR) / "tests" / "voice" / "data" / "stereo-left.ogg");
  const auto info = clip_info(ClipFormat::OggVorbis, file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->rate, 16000);
  EXPECT_EQ(info->frames, 4000);
  const auto pcm = decode_clip(ClipFormat::OggVorbis, file);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->rate, 16000);
  ASSERT_EQ(pcm->samples.size(), 4000u);
  int peak = 0;
  for (const int16_t s : pcm->samples) peak = std::max(peak, std::abs(int{s}));
  // A quarter of full scale is 8192; the encoding is lossy.
  EXPECT_GT(peak, 6500);
  EXPECT_LT(peak, 10000);
}

class Recordings : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("wordpal-recordings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(Recordings, EachFileTakenOrRefusedWithItsReason) {
  const std::vector<uint8_t> second(32000, 0x10);  // one second of a quiet 16-bit hum
  put("word-cat.ogg", bank_clip("word-cat"));
  put("WORD-DOG.WAV",
      wav(1, 1, 16000, 16, second));  // the name's case matters, the extension's not
  put("word-fox.WAV", wav(1, 1, 16000, 16, second));
  put("word-egg.wav", wav(1, 1, 16000, 16, second));
  put("word-egg.ogg", bank_clip("word-egg"));
  put("menu-1.wav", bytes_of("not a recording"));
  put("menu-2.mp3", second);
  put("menu-3.wav", wav(1, 1, 16000, 16, {}));
  put("menu-4.wav", wav(1, 1, 8000, 16, std::vector<uint8_t>(16 * 16000 * 2, 0)));
  fs::create_directories(dir_ / "word-bed.ogg");

  const std::vector<std::string> names = {"word-cat", "word-dog", "word-fox",
                                          "word-egg", "word-bed", "menu-1",
                                          "menu-2",   "menu-3",   "menu-4"};
  const auto verdicts = check_recordings(names, dir_);
  std::map<std::string, std::string> problems;
  for (const auto& v : verdicts) problems[v.file] = v.problem;
  EXPECT_EQ(problems.size(), 10u);
  EXPECT_EQ(problems["word-cat.ogg"], "");
  EXPECT_EQ(problems["word-fox.WAV"], "");
  EXPECT_NE(problems["WORD-DOG.WAV"].find("no clip is named"), std::string::npos);
  EXPECT_NE(problems["word-egg.wav"].find("too"), std::string::npos);
  EXPECT_NE(problems["word-egg.ogg"].find("too"), std::string::npos);
  EXPECT_NE(problems["menu-1.wav"].find("RIFF"), std::string::npos);
  EXPECT_NE(problems["menu-2.mp3"].find(".ogg or .wav"), std::string::npos);
  EXPECT_NE(problems["menu-3.wav"].find("no sound"), std::string::npos);
  EXPECT_NE(problems["menu-4.wav"].find("longer than"), std::string::npos);
  EXPECT_NE(problems["word-bed.ogg"].find("plain file"), std::string::npos);
}

// The limits at their real sizes, one frame or one byte either side: a
// recording of 15 s, a file of 8 MiB, a clip of 30 s.
TEST_F(Recordings, LimitsHoldToTheFrameAndToTheByte) {
  const auto mono16 = [](std::size_t frames) {
    return wav(1, 1, 16000, 16, std::vector<uint8_t>(frames * 2, 0x10));
  };
  // A short recording padded with a chunk after its sound to `size` bytes.
  const auto padded_to = [](std::size_t size) {
    std::vector<uint8_t> file = wav(1, 1, 16000, 16, std::vector<uint8_t>(3200, 0x10));
    file.resize(size, 0);
    return file;
  };
  struct Case {
    const char* clip;
    std::vector<uint8_t> file;
    const char* problem;  // empty: taken
  };
  const std::vector<Case> cases = {
      {"word-a", mono16(15 * 16000), ""},
      {"word-b", mono16(15 * 16000 + 1), "longer than 15 s"},
      {"word-c", padded_to(kLargestRecordingBytes), ""},
      {"word-d", padded_to(kLargestRecordingBytes + 1), "larger than 8 MB"},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    put(std::string(c.clip) + ".wav", c.file);
    names.push_back(c.clip);
  }
  for (const RecordingCheck check : {RecordingCheck::Headers, RecordingCheck::Decode}) {
    const auto verdicts = check_recordings(names, dir_, check);
    ASSERT_EQ(verdicts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string want = cases[i].problem;
      if (want.empty()) {
        EXPECT_EQ(verdicts[i].problem, "") << cases[i].clip;
      } else {
        EXPECT_NE(verdicts[i].problem.find(want), std::string::npos)
            << cases[i].clip << ": " << verdicts[i].problem;
      }
    }
  }
  // Any clip decodes up to 30 s and not a frame more (8-bit at 8 kHz).
  const std::size_t thirty_s = 30 * 8000;
  const auto at_most =
      decode_clip(ClipFormat::Wav, wav(1, 1, 8000, 8, std::vector<uint8_t>(thirty_s, 0x80)));
  ASSERT_TRUE(at_most);
  EXPECT_EQ(at_most->samples.size(), thirty_s);
  std::string error;
  EXPECT_FALSE(decode_clip(ClipFormat::Wav,
                           wav(1, 1, 8000, 8, std::vector<uint8_t>(thirty_s + 1, 0x80)), &error));
  EXPECT_NE(error.find("longer than any clip"), std::string::npos) << error;
}

TEST_F(Recordings, LengthFromTheHeadersAloneAndEachEntryJudgedOnItsOwn) {
  std::vector<uint8_t> hour = bank_clip("menu-4");
  set_granule(hour, ogg_pages(hour).back(), 16000ull * 3600);
  put("word-cat.ogg", hour);  // a word that claims an hour: never decoded
  put("word-candle.ogg", lying_comment());
  put("word-dog.ogg", sound_damaged());
  fs::create_symlink(dir_ / "gone.ogg", dir_ / "word-egg.ogg");
  fs::create_symlink(dir_ / "zz-loop.ogg", dir_ / "zz-loop.ogg");  // listed last
  const std::vector<std::string> names = {"word-cat", "word-candle", "word-dog", "word-egg",
                                          "zz-loop"};
  struct Case {
    const char* file;
    const char* at_start;  // headers only: what the program does before its window
    const char* checked;   // decoded whole: what voice-check does
  };
  const std::vector<Case> cases = {
      {"word-candle.ogg", "headers are damaged", "headers are damaged"},
      {"word-cat.ogg", "lasts 3600 s, longer than 15 s", "lasts 3600 s, longer than 15 s"},
      {"word-dog.ogg", "", "missing or damaged"},
      {"word-egg.ogg", "a link to nothing", "a link to nothing"},
      {"zz-loop.ogg", "cannot be read", "cannot be read"},
  };
  for (const RecordingCheck check : {RecordingCheck::Headers, RecordingCheck::Decode}) {
    const auto verdicts = check_recordings(names, dir_, check);
    ASSERT_EQ(verdicts.size(), cases.size());  // no verdict for the folder itself
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string want =
          check == RecordingCheck::Headers ? cases[i].at_start : cases[i].checked;
      EXPECT_EQ(verdicts[i].file, cases[i].file);
      if (want.empty()) {
        EXPECT_EQ(verdicts[i].problem, "") << cases[i].file;
      } else {
        EXPECT_NE(verdicts[i].problem.find(want), std::string::npos)
            << cases[i].file << ": " << verdicts[i].problem;
      }
    }
  }
}

TEST_F(Recordings, OneThatDoesNotDecodeGivesWayToTheBanksClipAndIsNamed) {
  auto bank = VoiceBank::from_pack(pack_of({"word-cat", "word-dog"}), nullptr);
  ASSERT_TRUE(bank);
  put("word-dog.ogg", sound_damaged());
  put("word-cat.ogg", lying_comment());
  const auto verdicts = add_recordings(*bank, dir_);
  ASSERT_EQ(verdicts.size(), 2u);
  EXPECT_NE(verdicts[0].problem, "");  // word-cat.ogg: refused, the bank's clip stays
  EXPECT_EQ(verdicts[1].problem, "");  // word-dog.ogg: its headers read
  std::string problem;
  const auto dog = bank->decode("word-dog", &problem);
  ASSERT_TRUE(dog);
  EXPECT_EQ(dog->samples, decode_clip(ClipFormat::OggVorbis, bank_clip("word-dog"))->samples);
  EXPECT_NE(problem.find("word-dog"), std::string::npos) << problem;
  EXPECT_EQ(bank->played_length_us("word-dog"),
            clip_info(ClipFormat::OggVorbis, bank_clip("word-dog"))->length_us());
  EXPECT_TRUE(bank->decode("word-cat"));
}

TEST_F(Recordings, ReplaceOnlyTheirOwnClips) {
  const std::vector<uint8_t> cat = bank_clip("word-cat");
  std::string index = "WORDPAL-VOICE 1\nword-cat 0 " + std::to_string(cat.size()) +
                      "\nword-dog 0 " + std::to_string(cat.size()) + "\n\n";
  std::vector<uint8_t> pack = bytes_of(index);
  pack.insert(pack.end(), cat.begin(), cat.end());
  auto bank = VoiceBank::from_pack(pack, nullptr);
  ASSERT_TRUE(bank);
  put("word-dog.wav", wav(1, 1, 16000, 16, std::vector<uint8_t>(3200, 0x20)));  // 0.1 s
  put("notes.txt", bytes_of("hello"));
  const auto verdicts = add_recordings(*bank, dir_);
  ASSERT_EQ(verdicts.size(), 2u);
  const auto dog = bank->decode("word-dog");
  ASSERT_TRUE(dog);
  EXPECT_EQ(dog->samples.size(), 1600u);
  EXPECT_EQ(bank->length_us("word-dog"), 100'000);
  EXPECT_GT(bank->decode("word-cat")->samples.size(), 1600u);
}

}  // namespace
}  // namespace wordpal::host_common
