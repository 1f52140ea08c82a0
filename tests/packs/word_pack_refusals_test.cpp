// Every kind of pack the reader refuses, one row each: what is wrong with it
// and the words the reader must say, file, line and column included. Each
// row starts from the small pack, which reads without a problem.

#include <gtest/gtest.h>

#include <functional>

#include "pack_fixtures.h"
#include "pack_zip.h"
#include "word_pack.h"

namespace {

using pack_test::bytes_of;
using pack_test::kHeader;
using pack_test::row;
using pack_test::small_pack;
using wordpal::PackFiles;
using wordpal::PackReading;

// Every table row begins from the small pack, which reads cleanly, and changes one thing in its
// files before reading.
PackReading folder_with(const std::function<void(PackFiles&)>& change) {
  PackFiles files = small_pack();
  change(files);
  return wordpal::read_word_pack(files);
}

// Only pack.tsv is replaced; the pictures stay those of the small pack.
PackReading table(const std::string& text) {
  return folder_with([&](PackFiles& f) { f["pack.tsv"] = bytes_of(text); });
}

// The name given is the one the reader puts before each zip problem's text.
PackReading zip(const std::vector<uint8_t>& bytes) {
  return wordpal::read_word_pack_zip(bytes, "farm.wordpack");
}

const std::string kRows = row("cow") + row("hen") + row("pig") + row("dog");

// One refusal: its description, a function producing the reading, and phrases the problems must
// contain.
struct Refusal {
  const char* what;
  std::function<PackReading()> read;
  std::vector<std::string> says;  // each in some problem's text
};

const Refusal kRefusals[] = {
    {"a newer format, judged no further",
     [] { return table("#format:wordpal-pack-2\n#colour:blue\n" + kRows); },
     {"pack.tsv line 1: this pack is of a newer format (wordpal-pack-2)"}},
    {"no format at all",
     [] { return table("#format:wordpal-2\n" + kHeader.substr(23) + kRows); },
     {"pack.tsv line 1: \"wordpal-2\" is not a word pack format"}},
    {"bad UTF-8 in a row",
     [] { return table(kHeader + row("cow") + "hen\th\xC3\x28n\n" + kRows); },
     {"pack.tsv line 9: byte 6 is not UTF-8 text"}},
    {"a row with too few fields",
     [] { return table(kHeader + kRows + "cat\tcat\tThe cat.\n"); },
     {"pack.tsv line 12: the row has 3 fields but there are 5 columns"}},
    {"a row with too many fields",
     [] { return table(kHeader + kRows + "cat\tcat\tA cat.\tA cat?\tA [cat].\tmore\n"); },
     {"pack.tsv line 12: the row has 6 fields but there are only 5"}},
    {"duplicate ids",
     [] { return table(kHeader + kRows + row("hen")); },
     {"pack.tsv line 12, column id: the id \"hen\" is already used"}},
    {"an id that cannot name a file",
     [] { return table(kHeader + kRows + row("Cat")); },
     {"pack.tsv line 12, column id: \"Cat\" cannot be an id"}},
    {"fewer than four words",
     [] { return table(kHeader + row("cow") + row("hen") + row("pig")); },
     {"pack.tsv: the pack has 3 words; it needs at least 4"}},
    {"more words than the limit",
     [] {
       std::string text = kHeader;
       for (int i = 0; i < 501; ++i) text += row("w" + std::to_string(i));
       return table(text);
     },
     {"pack.tsv line 508: a pack holds at most 500 words"}},
    {"a character the font cannot draw",
     [] {
       // The sentence and the question of one row each carry a letter the font lacks. Both must be
       // reported, each with its code point.
       return table(kHeader + kRows + "cat\tcat\tLe chat est \xC5\x81.\t\xC3\x85?\tLe [cat].\n");
     },
     {"pack.tsv line 12, column sentence: \"Le chat est \xC5\x81.\" has \"\xC5\x81\" (U+0141)",
      "line 12, column question: \"\xC3\x85?\" has \"\xC3\x85\" (U+00C5)"}},
    {"texts longer than their places",
     [] {
       // The word is 20 characters against 19, and the sentence is 39 's'. The first answer is 13
       // + 20 + 9 = 42 characters without its brackets. The rat answer has 23 characters before
       // [rat] and 7 after, 30 in all, against room for 23.
       return table(kHeader + kRows + "cat\tabcdefghijklmnopqrst\t" + std::string(39, 's') +
                    "\tWhere?\tYes, the big [abcdefghijklmnopqrst] is here.\n" +
                    "rat\trat\tA rat.\tA rat?\tYes, it is the very big [rat] I saw.\n");
     },
     {"line 12, column word: \"abcdefghijklmnopqrst\" is 20 characters long, but its place on "
      "the screen holds 19",
      "line 12, column sentence: \"sssssssssssssssssssssssssssssssssssssss\" is 39 characters",
      "line 12, column answer: \"Yes, the big abcdefghijklmnopqrst is here.\" is 42",
      "line 13, column answer: the words before and after [rat] are 30 characters, but beside "
      "the picture there is room for 23"}},
    {"an answer without its word",
     [] {
       // The first answer never brackets its word, and the second brackets another word's id.
       return table(kHeader + kRows + row("cat", "The cow is here.") + row("rat", "A [cat]."));
     },
     {"pack.tsv line 12, column answer: \"cat\" is not in the answer — put the word in [brackets]",
      "line 13, column answer: the answer has [cat] but the word is \"rat\""}},
    {"an answer with nothing before its word",
     [] { return table(kHeader + kRows + row("cat", "[cat] is here.")); },
     {"line 12, column answer: write some words, then one blank, before [cat]"}},
    {"an unknown header and an unknown column",
     [] {
       return table(
           "#format:wordpal-pack-1\n#id:farm\n#nmae:On the farm\n#name:Farm\n"
           "#language:en\n#author:A\n#licence:CC0\n#ext_grade:2\n"
           "id\tword\tsentance\tsentence\tquestion\tanswer\n");
     },
     {"pack.tsv line 3: \"#nmae:\" is no header a pack has",
      "pack.tsv line 9, column 3: \"sentance\" is no column a pack has"}},
    {"a pack in another language without its screen texts",
     [] {
       std::string text = kHeader;
       // The language becomes Spanish but none of the screen-text headers are added, so the
       // missing ones are reported by name.
       text.replace(text.find("#language:en"), 12, "#language:es");
       return table(text + kRows);
     },
     {"pack.tsv: a pack not in English needs its #menu-1: line",
      "pack.tsv: a pack not in English needs its #loading: line"}},
    {"look-alike lines naming no word, a word twice, or one word alone",
     [] {
       return table(kHeader.substr(0, kHeader.find("id\t")) +
                    "#look-alike:cow horse\n#look-alike:hen hen pig\n#look-alike:dog\n" +
                    "id\tword\tsentence\tquestion\tanswer\n" + kRows);
     },
     {"pack.tsv line 7: #look-alike names \"horse\", which is no word's id",
      "pack.tsv line 8: #look-alike names \"hen\" twice",
      "pack.tsv line 9: #look-alike needs two or more word ids"}},
    {"a missing picture",
     [] { return folder_with([](PackFiles& f) { f.erase("pictures/hen.png"); }); },
     {"pictures/hen.png: it is missing — add the picture of \"hen\""}},
    {"a picture of the wrong size",
     [] {
       // 320 is neither 104 for one still nor 312 for three.
       return folder_with(
           [](PackFiles& f) { f["pictures/hen.png"] = pack_test::activity_png(320, 63); });
     },
     {"pictures/hen.png: it is 320x63 pixels; a picture is one 104x63 still or three"}},
    {"a picture in other colours",
     [] {
       return folder_with([](PackFiles& f) {
         // The picture carries a colour outside the four allowed, and the message names a pixel
         // and its colour.
         f["pictures/hen.png"] = pack_test::activity_png(312, 63, 0xFF5555FF);
       });
     },
     {"pictures/hen.png: the pixel at (5, 2) is colour 5555FF; a picture uses only the four "
      "colours 000000, 00AA00, AA0000 and AA5500"}},
    {"a picture that is no PNG",
     [] { return folder_with([](PackFiles& f) { f["pictures/hen.png"] = bytes_of("GIF89a"); }); },
     {"pictures/hen.png: it is not a PNG file"}},
    {"a picture for no word",
     [] {
       // A copy of the hen's picture under a misspelled id, matching no word.
       return folder_with([](PackFiles& f) { f["pictures/hne.png"] = f["pictures/hen.png"]; });
     },
     {"pictures/hne.png: no word has this picture"}},
    {"bad clips",
     [] {
       return folder_with([](PackFiles& f) {
         // WAV bytes under an .ogg name, an Ogg under a name that is no clip, and a clip with an
         // extension that is neither.
         f["voice/word-hen.ogg"] = bytes_of("RIFF\0\0\0\0WAVEfmt ");
         f["voice/word-hne.ogg"] = bytes_of("OggS");
         f["voice/menu-1.mp3"] = bytes_of("ID3");
       });
     },
     {"voice/word-hen.ogg: it is not an Ogg file inside",
      "voice/word-hne.ogg: no clip has this name",
      "voice/menu-1.mp3: a clip is an .ogg or a .wav file"}},
    {"a zip with an unsafe path",
     [] {
       PackFiles files = small_pack();
       files["xx/evil.txt"] = bytes_of("x");
       // "xx/evil" and "../evil" are both 7 bytes long, so swapping them keeps the zip's lengths
       // and offsets right.
       return zip(pack_test::replaced(wordpal::write_zip(files), "xx/evil", "../evil"));
     },
     {"farm.wordpack: it holds a file named \"../evil.txt\", which could land outside"}},
    {"a zip with a path twice",
     [] {
       PackFiles files = small_pack();
       files["pack.tsx"] = bytes_of("x");
       // "pack.tsx" and "pack.tsv" are the same length, so the zip ends up with two entries named
       // "pack.tsv".
       return zip(pack_test::replaced(wordpal::write_zip(files), "pack.tsx", "pack.tsv"));
     },
     {"farm.wordpack: it holds \"pack.tsv\" twice"}},
    {"a zip with a path twice but for capitals",
     [] {
       PackFiles files = small_pack();
       // A second entry whose name differs only in capitals must be refused like an exact
       // duplicate.
       files["PICTURES/cow.png"] = files["pictures/cow.png"];
       return zip(wordpal::write_zip(files));
     },
     {"it holds \"pictures/cow.png\" twice (names differing only in capitals"}},
    {"a zip whose file claims more than a pack's file may be",
     [] {
       PackFiles files = small_pack();
       files["big.bin"] = bytes_of("1234");
       auto bytes = wordpal::write_zip(files);
       // The directory's size field of big.bin: 4 bytes after its CRC and packed size.
       const std::string name = "big.bin";
       auto central = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
       // The first search finds the name in the local header and the second in the central
       // directory entry. There the name starts at offset 46 and the unpacked size at 24, so
       // central[-22] is the size's first byte.
       central = std::search(central + 1, bytes.end(), name.begin(), name.end());
       // The size is little-endian, so bytes 00 00 00 02 give 0x02000000 = 33554432.
       central[-22] = 0x00, central[-21] = 0x00, central[-20] = 0x00, central[-19] = 0x02;
       return zip(bytes);
     },
     {"farm.wordpack: \"big.bin\" would unpack to 33554432 bytes, more than a pack's file may"}},
    {"a zip bomb: deflated data that goes on past its size",
     [] {
       // One entry by hand: a megabyte of zeros, deflated, claiming 1000 bytes.
       std::vector<uint8_t> zeros(1u << 20, 0), packed(compressBound(1u << 20));
       z_stream s{};
       // Negative window bits give raw deflate with no zlib header, the form a zip entry holds.
       deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
       s.next_in = zeros.data(), s.avail_in = static_cast<uInt>(zeros.size());
       s.next_out = packed.data(), s.avail_out = static_cast<uInt>(packed.size());
       deflate(&s, Z_FINISH);
       packed.resize(s.total_out);
       deflateEnd(&s);
       PackFiles files;
       files["pack.tsv"] = packed;
       auto bytes = wordpal::write_zip(files);
       // Stored becomes deflated (method at 8 in the local header, 10 in the
       // directory's), unpacked size 1000.
       const std::size_t directory = 30 + 8 + packed.size();
       // Method 8 marks an entry deflated.
       bytes[8] = 8, bytes[directory + 10] = 8;
       for (std::size_t at : {std::size_t{22}, directory + 24}) {
         // 1000 is written little-endian as E8 03 00 00 in both size fields, while the data
         // unpacks to a megabyte. The CRC is left as it is.
         bytes[at] = 1000 & 0xFF, bytes[at + 1] = 1000 >> 8, bytes[at + 2] = 0, bytes[at + 3] = 0;
       }
       return zip(bytes);
     },
     {"farm.wordpack: it is damaged (\"pack.tsv\" does not unpack to its size)"}},
    {"no zip at all",
     [] { return zip(bytes_of("PK\3\4 not really")); },
     {"farm.wordpack: it is not a zip file"}},
    {"several faults, all listed",
     [] {
       return folder_with([](PackFiles& f) {
         f["pack.tsv"] =
             bytes_of(kHeader + row("cow") + row("hen", "The hen.") + row("pig") + row("pig"));
         f.erase("pictures/cow.png");
       });
     },
     {"line 9, column answer", "line 11, column id", "pictures/cow.png: it is missing"}},
};

TEST(WordPackRefusals, EachSaysWhatIsWrongAndWhere) {
  // This checks that the starting pack reads, so that any refusal below comes from the change it
  // makes alone.
  ASSERT_TRUE(wordpal::read_word_pack(small_pack()).pack) << "the table's starting pack reads";
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    const PackReading reading = refusal.read();
    EXPECT_FALSE(reading.pack) << "a pack with a problem gives no pack";
    std::string all;
    for (const auto& problem : reading.problems) all += problem.text() + "\n";
    for (const std::string& says : refusal.says)
      EXPECT_NE(all.find(says), std::string::npos) << "wanted: " << says << "\ngot:\n" << all;
  }
}

}  // namespace
