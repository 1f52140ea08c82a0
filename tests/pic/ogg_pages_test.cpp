// Where an Ogg file's whole pages end, and the whole pages a set of files
// begins with alike: what the voice pack stores once.

#include "ogg_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pic {
namespace {

using Bytes = std::vector<uint8_t>;

// One Ogg page: the fixed header (CRC left zero: nothing here checks it),
// the lacing values and a body of `body` bytes of `fill`.
Bytes page(uint32_t serial, uint32_t sequence, std::size_t body, uint8_t fill = 0x55) {
  Bytes out = {'O', 'g', 'g', 'S', 0, 0};
  for (int i = 0; i < 8; ++i) out.push_back(0);  // granule position
  for (uint32_t v : {serial, sequence, 0u}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  Bytes lacing(body / 255, 255);
  lacing.push_back(static_cast<uint8_t>(body % 255));
  out.push_back(static_cast<uint8_t>(lacing.size()));
  out.insert(out.end(), lacing.begin(), lacing.end());
  out.insert(out.end(), body, fill);
  return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(OggPages, LengthsOfTheWholePagesAFileBeginsWith) {
  const Bytes a = page(1, 0, 30), b = page(1, 1, 600), c = page(1, 2, 10);
  Bytes cut_body = join({a, c});
  cut_body.pop_back();
  Bytes cut_lacing = a;
  cut_lacing.resize(27);  // says one lacing value, has none
  Bytes version_1 = join({a, b});
  version_1[a.size() + 4] = 1;
  struct Case {
    const char* what;
    Bytes file;
    std::vector<std::size_t> lengths;
  };
  const std::vector<Case> cases = {
      {"three pages", join({a, b, c}), {a.size(), b.size(), c.size()}},
      {"a body of more than 255 bytes", b, {27 + 3 + 600}},
      {"the last page's body cut short", cut_body, {a.size()}},
      {"lacing values cut short", cut_lacing, {}},
      {"bytes after the pages", join({a, Bytes{'x', 'y'}}), {a.size()}},
      {"a page of a version to come", version_1, {a.size()}},
      {"not Ogg", Bytes(100, 'x'), {}},
      {"less than a header", Bytes{'O', 'g', 'g', 'S'}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ogg_page_lengths(c.file), c.lengths) << c.what;
}

TEST(OggPages, SharedHeadIsWholePagesAlikeInEveryFile) {
  const Bytes ident = page(7, 0, 30), setup = page(7, 1, 300);
  const Bytes head = join({ident, setup});
  const Bytes one = join({head, page(7, 2, 40, 1)});
  const Bytes two = join({head, page(7, 2, 50, 2)});
  const Bytes three = join({head, page(7, 2, 40, 3)});
  // Alike in the setup page's first bytes only: a page is shared whole or not.
  Bytes setup_differs = two;
  setup_differs[ident.size() + 100] ^= 1;
  struct Case {
    const char* what;
    std::vector<Bytes> files;
    std::size_t shared;
  };
  const std::vector<Case> cases = {
      {"header pages alike", {one, two, three}, head.size()},
      {"one setup page differs", {one, setup_differs, three}, ident.size()},
      {"another serial number", {one, join({page(8, 0, 30), page(8, 1, 300), page(8, 2, 40)})}, 0},
      {"identical files keep their last page", {one, one}, head.size()},
      {"a file that is only the head keeps a page", {one, head}, ident.size()},
      {"one file shares nothing", {one}, 0},
      {"no files", {}, 0},
      {"not Ogg, though alike", {Bytes(200, 'x'), Bytes(300, 'x')}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(shared_ogg_head(c.files), c.shared) << c.what;
}

TEST(OggPages, GroupedByTheirFirstPage) {
  const Bytes low = page(1, 0, 30, 'l'), high = page(1, 0, 30, 'h');
  const std::vector<Bytes> files = {join({low, page(1, 1, 9)}),
                                    join({high, page(1, 1, 9)}),
                                    join({low, page(1, 1, 8)}),
                                    Bytes{'x'},
                                    join({high}),
                                    Bytes{'y', 'z'}};
  const std::vector<std::vector<std::size_t>> groups = {{0, 2}, {1, 4}, {3, 5}};
  EXPECT_EQ(group_by_first_ogg_page(files), groups);
  EXPECT_TRUE(group_by_first_ogg_page({}).empty());
}

}  // namespace
}  // namespace pic
