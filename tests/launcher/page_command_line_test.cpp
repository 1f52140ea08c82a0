// The page's command line: how its bytes cross into the program, and what the
// launcher's parser makes of the page's parameters, bad ones included (a NUL
// or another control character is refused like any other bad value, and the
// message shows it rather than being cut by it).
#include "page_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::web {
namespace {

std::vector<uint8_t> encode(const std::vector<std::string>& args) {
  std::vector<uint8_t> bytes;
  for (const std::string& arg : args) {
    const auto n = arg.size();
    bytes.insert(bytes.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                               static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)});
    bytes.insert(bytes.end(), arg.begin(), arg.end());
  }
  return bytes;
}

TEST(PageCommandLine, ArgumentsCrossWholeWithAnyByte) {
  const std::vector<std::string> args = {"--machine", std::string("\0zzz", 4), "", "--clock"};
  EXPECT_EQ(decode_arguments(encode(args)), args);
  EXPECT_EQ(decode_arguments({}), std::vector<std::string>{});
  auto cut = encode({"--machine"});
  cut.pop_back();
  EXPECT_EQ(decode_arguments(cut), std::nullopt);  // shorter than its length says
  EXPECT_EQ(decode_arguments(std::vector<uint8_t>{1, 0}), std::nullopt);
}

struct Row {
  std::vector<std::string> args;
  std::string error;  // empty: good
};

TEST(PageCommandLine, ThePageParametersAsTheParserReadsThem) {
  const std::vector<Row> rows = {
      {{}, ""},
      {{"--machine", "0xFD", "--clock", "10:00:00.00", "--scan", "3"}, ""},
      {{"--scan", "1"}, ""},
      {{"--scan", "20"}, ""},
      {{"--machine", "zz"}, "--machine: 'zz' is not a byte (0 to 255, or 0x00 to 0xFF)"},
      {{"--machine", std::string("\0zzz", 4)},
       "--machine: '\\x00zzz' is not a byte (0 to 255, or 0x00 to 0xFF)"},
      {{"--machine", "0xF\x01"}, "--machine: '0xF\\x01' is not a byte (0 to 255, or 0x00 to 0xFF)"},
      {{"--clock", std::string("10:00:00\0", 9)},
       "--clock: '10:00:00\\x00' is not a time of day HH:MM:SS.hh"},
      {{"--clock", "10:00\t"}, "--clock: '10:00\\x09' is not a time of day HH:MM:SS.hh"},
      {{"--clock", "\x7f"}, "--clock: '\\x7F' is not a time of day HH:MM:SS.hh"},
      // Only control characters are written out: the last below the space and
      // DEL; the space, '~' and a UTF-8 letter are shown as they are.
      {{"--clock", "\x1f"}, "--clock: '\\x1F' is not a time of day HH:MM:SS.hh"},
      {{"--clock", " 9:00:00"}, "--clock: ' 9:00:00' is not a time of day HH:MM:SS.hh"},
      {{"--clock", "~"}, "--clock: '~' is not a time of day HH:MM:SS.hh"},
      {{"--clock", "\xc3\xa9"}, "--clock: '\xc3\xa9' is not a time of day HH:MM:SS.hh"},
      {{"--clock", "-0:00:00"}, "--clock: '-0:00:00' is not a time of day HH:MM:SS.hh"},
      {{"--machine", "0x-0"}, "--machine: '0x-0' is not a byte (0 to 255, or 0x00 to 0xFF)"},
      {{"--scan", "-0"}, "--scan: '-0' is not a number of seconds from 1 to 20"},
      {{"--scan", "0"}, "--scan: '0' is not a number of seconds from 1 to 20"},
      {{"--scan", "21"}, "--scan: '21' is not a number of seconds from 1 to 20"},
      {{"--scan", "+3"}, "--scan: '+3' is not a number of seconds from 1 to 20"},
      {{"--scan", std::string("3\0", 2)},
       "--scan: '3\\x00' is not a number of seconds from 1 to 20"},
      {{"--data", "/"}, "--data is not an option of the page"},
      {{"--headless"}, "--headless is not an option of the page"},
      {{"--two-switches"}, "--two-switches is not an option of the page"},
  };
  for (const Row& row : rows) {
    const PageOptions parsed = parse_page_command_line(encode(row.args));
    std::string shown;
    for (const auto& a : row.args) shown += "[" + a + "]";
    EXPECT_EQ(parsed.error, row.error) << shown;
  }
  const PageOptions good =
      parse_page_command_line(encode({"--clock", "10:00:00.50", "--scan", "7"}));
  EXPECT_TRUE(good.options.clock_given);
  EXPECT_EQ(good.options.clock_us, 36'000'500'000);
  EXPECT_EQ(good.options.scan_seconds, 7);
  EXPECT_FALSE(parse_page_command_line({}).options.clock_given);
}

}  // namespace
}  // namespace wordpal::web
