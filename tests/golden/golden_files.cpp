/*
 * Compares a fresh test output with its golden file and, when their bytes differ, explains how.
 * golden_difference reads both files whole and returns nothing only when they match byte for byte.
 * Otherwise it picks an explanation by the golden file's extension: pixel differences for .png,
 * byte differences with their mode-4 screen places for .bin, and a unified line diff for anything
 * else.
 */
#include "golden/golden_files.h"

// The one translation unit of this test that holds the PNG decoder.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace wordpal::test {
namespace {

// Gives nullopt only when the file cannot be opened, so a missing file stays apart from an empty
// one, which yields an empty vector.
std::optional<std::vector<unsigned char>> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines_of(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // Splits on '\n' alone. A last line without a newline is marked, so "a\nb" and "a\nb\n" give
  // lines "a", "b  (no newline at end)" and "a", "b", and the diff shows the change.
  if (!line.empty()) lines.push_back(line + "  (no newline at end)");
  return lines;
}

// A unified diff with three lines of context, from the longest common
// subsequence of the two files' lines. Golden files are a few thousand lines
// at most, so the quadratic table is small enough.
std::string unified_diff(const std::vector<std::string>& a, const std::vector<std::string>& b,
                         const std::string& name_a, const std::string& name_b) {
  const std::size_t n = a.size(), m = b.size();
  // lcs[i][j] is the length of the longest common subsequence of a[i..] and b[j..]. It is filled
  // from the ends, where row n and column m stay 0.
  std::vector<std::vector<uint32_t>> lcs(n + 1, std::vector<uint32_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  struct Edit {
    char op;           // ' ', '-', '+'
    std::size_t i, j;  // line numbers in a and b (0-based) where it stands
  };
  std::vector<Edit> edits;
  std::size_t i = 0, j = 0;
  // Each step moves to the neighbour that keeps the longer common subsequence. On a tie it deletes
  // from a first, so removals print before additions within a change.
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      edits.push_back({' ', i++, j++});
    } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
      edits.push_back({'-', i++, j});
    } else {
      edits.push_back({'+', i, j++});
    }
  }
  std::ostringstream out;
  out << "--- " << name_a << "\n+++ " << name_b << "\n";
  constexpr std::size_t kContext = 3;
  std::size_t k = 0;
  while (k < edits.size()) {
    if (edits[k].op == ' ') {
      ++k;
      continue;
    }
    // A hunk: from kContext before this change to kContext after the last
    // change that is no more than 2 * kContext unchanged lines further.
    const std::size_t start = k > kContext ? k - kContext : 0;
    std::size_t end = k;
    std::size_t last_change = k;
    // Takes in later changes while at most six unchanged edits lie between them. For changes at
    // edits 10 and 17 the six between join one hunk, since their three lines of context would
    // meet.
    while (end < edits.size()) {
      if (edits[end].op != ' ') last_change = end;
      if (end - last_change > 2 * kContext) break;
      ++end;
    }
    // Ends three context lines after the last change, clipped to the edit list. A next change is
    // at least eight edits further on, so the next hunk's context starts past this hunk and hunks
    // never overlap.
    end = std::min(edits.size(), last_change + kContext + 1);
    std::size_t count_a = 0, count_b = 0;
    for (std::size_t e = start; e < end; ++e) {
      count_a += edits[e].op != '+';
      count_b += edits[e].op != '-';
    }
    // The header's starts are 1-based. Its counts include context, so count_a is every non-'+'
    // edit and count_b every non-'-' edit.
    out << "@@ -" << edits[start].i + 1 << "," << count_a << " +" << edits[start].j + 1 << ","
        << count_b << " @@\n";
    for (std::size_t e = start; e < end; ++e) {
      const std::string& text = edits[e].op == '+' ? b[edits[e].j] : a[edits[e].i];
      out << edits[e].op << text << "\n";
    }
    k = end;
  }
  return out.str();
}

// Where byte `offset` of mode-4 video memory shows: even lines in the first
// 8 KB, odd lines in the second, 80 bytes of four pixels per line.
std::string mode4_place(std::size_t offset) {
  // Each bank holds 100 lines of 80 bytes, 8000 bytes, so offsets 8000 to 0x1fff show nowhere.
  // Offset 0x2051 is bank 1, within 81, giving pixels x 4-7, y 3.
  const std::size_t bank = offset / 0x2000, within = offset % 0x2000;
  if (within >= 8000) return "between the banks";
  char buf[64];
  std::snprintf(buf, sizeof buf, "in mode 4: pixels x %zu-%zu, y %zu", within % 80 * 4,
                within % 80 * 4 + 3, within / 80 * 2 + bank);
  return buf;
}

std::string binary_difference(const std::vector<unsigned char>& a,
                              const std::vector<unsigned char>& b) {
  std::ostringstream out;
  if (a.size() != b.size())
    out << "sizes differ: " << a.size() << " and " << b.size() << " bytes\n";
  std::size_t shown = 0, differing = 0;
  // Compares only the shared prefix; a length difference is reported above. Only the first eight
  // differing bytes are listed, but all are counted.
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
    if (a[k] == b[k]) continue;
    ++differing;
    if (shown++ < 8) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "byte 0x%04zx (%s): %02x, now %02x\n", k,
                    mode4_place(k).c_str(), a[k], b[k]);
      out << buf;
    }
  }
  out << differing << " bytes differ\n";
  return out.str();
}

std::string png_difference(const std::filesystem::path& golden,
                           const std::filesystem::path& fresh) {
  int wa = 0, ha = 0, wb = 0, hb = 0, channels = 0;
  // Asking for 3 channels decodes either file to RGB, so each pixel compares as three bytes
  // whatever the PNG's own format.
  unsigned char* a = stbi_load(golden.c_str(), &wa, &ha, &channels, 3);
  unsigned char* b = stbi_load(fresh.c_str(), &wb, &hb, &channels, 3);
  std::ostringstream out;
  if (a == nullptr || b == nullptr) {
    out << "cannot decode one of the two PNG files\n";
  } else if (wa != wb || ha != hb) {
    out << "sizes differ: " << wa << "x" << ha << " and " << wb << "x" << hb << "\n";
  } else {
    int shown = 0, differing = 0;
    for (int p = 0; p < wa * ha; ++p) {
      const unsigned char* pa = a + 3 * p;
      const unsigned char* pb = b + 3 * p;
      if (std::equal(pa, pa + 3, pb)) continue;
      ++differing;
      if (shown++ < 8) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "pixel (%d, %d): #%02x%02x%02x, now #%02x%02x%02x\n", p % wa,
                      p / wa, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
        out << buf;
      }
    }
    // Zero here means the files' bytes differ, since equal bytes returned earlier, yet they decode
    // to the same pixels.
    out << differing << " pixels differ"
        << (differing == 0 ? " (same pixels, different encoding)" : "") << "\n";
  }
  stbi_image_free(a);
  stbi_image_free(b);
  return out.str();
}

}  // namespace

std::optional<std::string> golden_difference(const std::filesystem::path& golden,
                                             const std::filesystem::path& fresh) {
  const auto a = read_all(golden);
  const auto b = read_all(fresh);
  // A missing fresh file is reported first, even when the golden file is missing too.
  if (!b) return "the run wrote no " + fresh.filename().string() + "\n";
  if (!a)
    return "no golden file " + golden.string() + " (set WORDPAL_UPDATE_GOLDEN=1 to make it)\n";
  if (*a == *b) return std::nullopt;
  const std::string ext = golden.extension().string();
  if (ext == ".png") return png_difference(golden, fresh);
  if (ext == ".bin") return binary_difference(*a, *b);
  return unified_diff(lines_of(*a), lines_of(*b), golden.string(), fresh.string());
}

}  // namespace wordpal::test
