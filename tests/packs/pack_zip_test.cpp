// The .wordpack zip: what is written reads back the same, and zips made by
// other tools (deflated, under a folder's name, with a system's litter) read
// as the pack they hold.

#include <gtest/gtest.h>

#include "pack_fixtures.h"
#include "pack_zip.h"
#include "word_pack.h"

namespace {

using pack_test::bytes_of;
using wordpal::PackFiles;

// A zip of one deflated entry, as a desktop's "compress" makes.
std::vector<uint8_t> deflated_zip(const std::string& name, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(data.size())) + 16);
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  s.next_in = const_cast<Bytef*>(data.data()), s.avail_in = static_cast<uInt>(data.size());
  s.next_out = packed.data(), s.avail_out = static_cast<uInt>(packed.size());
  deflate(&s, Z_FINISH);
  packed.resize(s.total_out);
  deflateEnd(&s);
  // Written stored with the packed bytes, then marked deflated with the
  // unpacked size and checksum.
  std::vector<uint8_t> bytes = wordpal::write_zip(PackFiles{{name, packed}});
  const uint32_t size = static_cast<uint32_t>(data.size());
  const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  const std::size_t directory = 30 + name.size() + packed.size();
  bytes[8] = 8, bytes[directory + 10] = 8;
  for (std::size_t at : {std::size_t{14}, directory + 16})
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(crc >> (8 * i));
  for (std::size_t at : {std::size_t{22}, directory + 24})
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(size >> (8 * i));
  return bytes;
}

TEST(PackZip, WrittenPackReadsBackAsTheFolderDoes) {
  const PackFiles files = pack_test::small_pack();
  const std::vector<uint8_t> zip = wordpal::write_zip(files);
  EXPECT_EQ(wordpal::write_zip(files), zip) << "the same pack zips to the same bytes";
  const wordpal::ZipReading read = wordpal::read_zip(zip);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.files, files);
  const auto pack = wordpal::read_word_pack_zip(zip, "farm.wordpack").pack;
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->words.size(), 4u);
}

TEST(PackZip, ReadsWhatOtherToolsMake) {
  const std::vector<uint8_t> text = bytes_of(std::string(5000, 'a') + "the end");
  const wordpal::ZipReading deflated = wordpal::read_zip(deflated_zip("pack.tsv", text));
  EXPECT_TRUE(deflated.problems.empty());
  EXPECT_EQ(deflated.files, (PackFiles{{"pack.tsv", text}}));

  // Zipped from outside the folder: every name under "farm/", with litter.
  PackFiles under_folder;
  for (const auto& [name, data] : pack_test::small_pack()) under_folder["farm/" + name] = data;
  under_folder["farm/.DS_Store"] = bytes_of("x");
  under_folder["__MACOSX/farm/._pack.tsv"] = bytes_of("x");
  const wordpal::ZipReading read = wordpal::read_zip(wordpal::write_zip(under_folder));
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.files, pack_test::small_pack());
}

TEST(PackZip, SafePaths) {
  for (const char* safe : {"pack.tsv", "pictures/cow.png", "notes/ü.txt"})
    EXPECT_TRUE(wordpal::safe_pack_path(safe)) << safe;
  for (const char* unsafe :
       {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a/./b", "a\\b", "C:x", "a/", "tab\there"})
    EXPECT_FALSE(wordpal::safe_pack_path(unsafe)) << unsafe;
  EXPECT_THROW(wordpal::write_zip(PackFiles{{"../x", {}}}), std::invalid_argument);
}

}  // namespace
