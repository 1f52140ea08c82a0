/*
 * Packs one frame into the logo file and unpacks such files again under strict checks. pack_logo
 * encodes the frame as a picture and keeps its frame header unpacked. pack_packets turns the rest
 * into the cheapest sequence of run and literal packets, found by dynamic programming. The file is
 * then a zero word, the unpacked size N, the raw header and the packets. unpack_logo_strict
 * rebuilds the N-byte block, header included, and refuses any file whose head, header or packets
 * disagree with N; read_logo feeds it from a size-limited read.
 */
#include "logo_codec.h"

#include <algorithm>
#include <limits>

#include "pic_error.h"
#include "picture_file.h"

namespace pic {
namespace {

constexpr std::size_t kHeadBytes = 10;  // reserved word, N, frame header
// Literals of 1..128 bytes take control bytes 00h..7Fh and runs of 3..130 take 80h..FFh, so the
// two ranges fill one byte exactly.
constexpr int kMinRun = 3, kMaxRun = 130, kMaxLiteral = 128;

// Little-endian 16-bit word; the caller keeps offset + 1 inside the span.
int word_at(std::span<const uint8_t> bytes, std::size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}

void put_word(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> pack_packets(std::span<const uint8_t> data) {
  const std::size_t n = data.size();
  // cost[i]: fewest bytes that encode data[i..n); choice[i]: the packet that
  // starts there, as a length, negative for a run.
  std::vector<std::size_t> cost(n + 1, std::numeric_limits<std::size_t>::max());
  std::vector<int> choice(n + 1, 0);
  cost[n] = 0;
  // Filled from the end, so cost[i + len] is already final when it is read, and every cost is
  // finite because a one-byte literal always reaches cost[n] = 0. Example: "AAAA" costs 5 as one
  // literal but 2 as a run of 4, so choice[0] is -4.
  for (std::size_t i = n; i-- > 0;) {
    for (int len = 1; len <= kMaxLiteral && i + len <= n; ++len) {
      const std::size_t c = 1 + len + cost[i + len];
      // On equal cost the shortest literal, tried first, is kept, and a run below replaces a
      // literal only when it is strictly cheaper.
      if (c < cost[i]) cost[i] = c, choice[i] = len;
    }
    int same = 1;
    while (same < kMaxRun && i + same < n && data[i + same] == data[i]) ++same;
    // A run may stop short of the end of the identical bytes: the rest may be
    // cheaper as part of what follows.
    for (int len = kMinRun; len <= same; ++len) {
      const std::size_t c = 2 + cost[i + len];
      if (c < cost[i]) cost[i] = c, choice[i] = -len;
    }
  }

  std::vector<uint8_t> out;
  // cost[0] is the exact output length, so the vector never grows past it; empty input gives empty
  // output.
  out.reserve(cost[0]);
  for (std::size_t i = 0; i < n;) {
    if (choice[i] < 0) {
      const int len = -choice[i];
      // A run of len is stored as 80h + len - 3, so the run of 4 above becomes 81h followed by
      // 'A'.
      out.push_back(static_cast<uint8_t>(0x80 + (len - kMinRun)));
      out.push_back(data[i]);
      i += len;
    } else {
      const int len = choice[i];
      out.push_back(static_cast<uint8_t>(len - 1));
      out.insert(out.end(), data.begin() + i, data.begin() + i + len);
      i += len;
    }
  }
  return out;
}

std::vector<uint8_t> pack_logo(const PixelImage& frame, const std::string& name) {
  // encode_picture checks the width and the screen size for us.
  const std::vector<uint8_t> picture = encode_picture(frame, 1, name);
  // Checked before packing, so the size word written below stays within the limit the unpacker
  // accepts.
  if (picture.size() > wordpal::kLogoMaxUnpacked) {
    throw PicError(name + ": unpacks to " + std::to_string(picture.size()) + " bytes, more than " +
                   std::to_string(wordpal::kLogoMaxUnpacked));
  }
  const std::vector<uint8_t> packets =
      pack_packets(std::span<const uint8_t>(picture).subspan(wordpal::kFrameHeaderBytes));
  std::vector<uint8_t> file;
  file.reserve(4 + wordpal::kFrameHeaderBytes + packets.size());
  put_word(file, 0);
  // N counts the frame header as well as the rows, because the unpacker's block starts with those
  // header bytes.
  put_word(file, static_cast<int>(picture.size()));
  file.insert(file.end(), picture.begin(), picture.begin() + wordpal::kFrameHeaderBytes);
  file.insert(file.end(), packets.begin(), packets.end());
  return file;
}

std::vector<uint8_t> unpack_logo_strict(std::span<const uint8_t> file, const std::string& name) {
  if (file.size() < kHeadBytes) {
    throw PicError(name + ": truncated packed logo: " + std::to_string(file.size()) +
                   " bytes, shorter than its 10-byte head");
  }
  // The reserved word at bytes 0..1 is never looked at.
  const int unpacked = word_at(file, 2);
  if (unpacked < wordpal::kFrameHeaderBytes || unpacked > wordpal::kLogoMaxUnpacked) {
    throw PicError(name + ": unpacked size " + std::to_string(unpacked) + " is outside 6.." +
                   std::to_string(wordpal::kLogoMaxUnpacked));
  }
  const wordpal::FrameHeader header = wordpal::read_frame_header(file.subspan(4));
  const int width = header.width, height = header.height;
  if (!wordpal::frame_fits_screen(header)) {
    throw PicError(name + ": frame header says " + std::to_string(width) + "x" +
                   std::to_string(height) + ", not a drawable frame");
  }
  // A header whose size disagrees with N is refused before any packet is read.
  if (wordpal::frame_bytes(header) != unpacked) {
    throw PicError(name + ": frame header says " + size_text(width, height) + " (" +
                   std::to_string(wordpal::frame_bytes(header)) +
                   " bytes) but the unpacked size is " + std::to_string(unpacked));
  }

  // The block starts with the header bytes at offsets 4..9, so it reaches N only when the rows are
  // complete.
  std::vector<uint8_t> block(file.begin() + 4, file.begin() + kHeadBytes);
  std::size_t in = kHeadBytes;
  while (block.size() < static_cast<std::size_t>(unpacked)) {
    if (in >= file.size()) {
      throw PicError(name + ": truncated packed logo: packets end after " +
                     std::to_string(block.size()) + " of " + std::to_string(unpacked) + " bytes");
    }
    const uint8_t control = file[in++];
    const bool run = control >= 0x80;
    // Example: control 81h gives 4 copies of the next byte; 02h gives a literal of the next 3
    // bytes.
    const std::size_t len = run ? control - 0x80 + kMinRun : control + 1u;
    // Checked before copying, so the block never exceeds N and the loop stops exactly at N; bytes
    // after that packet are not read.
    if (block.size() + len > static_cast<std::size_t>(unpacked)) {
      throw PicError(name + ": a packet at byte " + std::to_string(in - 1) +
                     " runs past the unpacked size " + std::to_string(unpacked));
    }
    const std::size_t needed = run ? 1 : len;
    // This cannot wrap, because in was below file.size() before the control byte was taken.
    if (file.size() - in < needed) {
      throw PicError(name + ": truncated packed logo: the packet at byte " +
                     std::to_string(in - 1) + " needs " + std::to_string(needed) +
                     " more bytes than the file holds");
    }
    if (run) {
      block.insert(block.end(), len, file[in]);
    } else {
      block.insert(block.end(), file.begin() + in, file.begin() + in + len);
    }
    in += needed;
  }
  return block;
}

std::vector<uint8_t> read_logo(ByteSource& source) {
  return unpack_logo_strict(
      read_at_most(source, wordpal::LOGO_READ_LIMIT, "the program's read of the logo"),
      source.name());
}

}  // namespace pic
