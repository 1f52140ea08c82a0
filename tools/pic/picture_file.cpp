/*
 * Converts between a PixelImage strip and the program's picture file bytes. encode_picture checks
 * the frame count, the frame width, the screen fit and the file size before wordpal's encoder sees
 * the strip. decode_picture checks the size and frame 1's header, cuts the bytes into equal
 * frames, decodes each frame with decode_rows and copies it into its place in one strip.
 * read_picture caps the read at the largest picture buffer before decoding.
 */
#include "picture_file.h"

#include <algorithm>

#include "pic_error.h"
#include "picture_encoding.h"

namespace pic {

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<uint8_t> encode_rows(const PixelImage& frame) {
  return wordpal::encode_frame_rows(frame.values, frame.width, 0, frame.width, frame.height);
}

// Four pixels per byte, so a 104-wide row is 26 bytes.
PixelImage decode_rows(std::span<const uint8_t> rows, int width, int height) {
  const std::size_t row_bytes = static_cast<std::size_t>(std::max(width, 0) / 4);
  // The size is compared by dividing rather than multiplying, so a huge height cannot overflow.
  // The max with 1 avoids dividing by zero for widths under 4. For example, 104x63 needs 63 rows
  // of 26 bytes, 1638 bytes.
  if (width < 0 || height < 0 ||
      rows.size() / std::max<std::size_t>(row_bytes, 1) < static_cast<std::size_t>(height)) {
    throw PicError("rows of " + size_text(width, height) + " need more than the " +
                   std::to_string(rows.size()) + " bytes given");
  }
  PixelImage frame(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t byte = rows[static_cast<std::size_t>(y) * row_bytes + x / 4];
      // Pixel x%4 == 0 takes bits 7-6 (shift 6), and x%4 == 3 takes bits 1-0 (shift 0).
      frame.at(x, y) = static_cast<uint8_t>((byte >> (6 - 2 * (x % 4))) & 3);
    }
  }
  return frame;
}

std::vector<uint8_t> encode_picture(const PixelImage& strip, int frames, const std::string& name) {
  if (frames < 1) throw PicError(name + ": the number of frames must be at least 1");
  if (strip.width % frames != 0) {
    throw PicError(name + ": width " + std::to_string(strip.width) + " does not divide into " +
                   std::to_string(frames) + " frames of equal width");
  }
  const int width = strip.width / frames;
  // Each frame, not only the whole strip, must split into bytes of four pixels.
  if (width % 4 != 0) {
    throw PicError(name + ": frame width " + std::to_string(width) +
                   " is not a multiple of 4 (pictures are stored four pixels to the byte)");
  }
  if (width > wordpal::kScreenWidth || strip.height > wordpal::kScreenHeight) {
    throw PicError(name + ": a frame of " + size_text(width, strip.height) +
                   " does not fit on the " +
                   size_text(wordpal::kScreenWidth, wordpal::kScreenHeight) + " screen");
  }
  // Computed in 64 bits so that the product cannot overflow before the comparison. For example,
  // three frames of 104x63 take 3 * (6 + 63 * 26) = 4932 bytes.
  const std::uint64_t file_bytes =
      static_cast<std::uint64_t>(frames) *
      (wordpal::kFrameHeaderBytes + static_cast<std::uint64_t>(strip.height) * (width / 4));
  if (file_bytes > wordpal::kLargestPictureBytes) {
    throw PicError(name + ": " + std::to_string(frames) + " frames of " +
                   size_text(width, strip.height) + " take " + std::to_string(file_bytes) +
                   " bytes, more than the " + std::to_string(wordpal::kLargestPictureBytes) +
                   " of the largest picture buffer");
  }
  return wordpal::encode_picture_frames(strip.values, strip.width, strip.height, frames);
}

DecodedPicture decode_picture(std::span<const uint8_t> bytes, const std::string& name) {
  // The cap comes first, so every later count is bounded by the largest buffer.
  if (bytes.size() > wordpal::kLargestPictureBytes) {
    throw PicError(name + ": " + std::to_string(bytes.size()) + " bytes, more than the " +
                   std::to_string(wordpal::kLargestPictureBytes) +
                   " of the largest picture buffer");
  }
  if (bytes.size() < wordpal::kFrameHeaderBytes) {
    throw PicError(name + ": truncated picture file: " + std::to_string(bytes.size()) +
                   " bytes, shorter than one 6-byte frame header");
  }
  const FrameHeader header = wordpal::read_frame_header(bytes);
  const int width = header.width, height = header.height;
  // Width and height are checked here so that frame_bytes below is never zero and each row holds
  // whole bytes.
  if (width < 4 || width % 4 != 0) {
    throw PicError(name + ": frame width " + std::to_string(width) +
                   " is not a positive multiple of 4");
  }
  if (height < 1) throw PicError(name + ": frame height is 0");
  if (!wordpal::frame_fits_screen(header)) {
    throw PicError(name + ": a frame of " + size_text(width, height) + " does not fit on the " +
                   size_text(wordpal::kScreenWidth, wordpal::kScreenHeight) + " screen");
  }
  // A frame of the screen and a file of the largest buffer: nothing below overflows.
  const auto frame_bytes = static_cast<std::size_t>(wordpal::frame_bytes(header));
  // The file is at least one header long, and any remainder fails this check, so at least one
  // frame always follows. For example, 4932 bytes with frames of 1644 bytes gives 3 frames.
  if (bytes.size() % frame_bytes != 0) {
    throw PicError(name + ": truncated picture file: " + std::to_string(bytes.size()) +
                   " bytes is not a whole number of " + size_text(width, height) + " frames of " +
                   std::to_string(frame_bytes) + " bytes");
  }
  const int frames = static_cast<int>(bytes.size() / frame_bytes);

  DecodedPicture picture;
  picture.strip = PixelImage(width * frames, height);
  for (int f = 0; f < frames; ++f) {
    const std::size_t start = static_cast<std::size_t>(f) * frame_bytes;
    // Every frame's header is kept as stored, but the slicing uses frame 1's size throughout.
    picture.headers.push_back(wordpal::read_frame_header(bytes.subspan(start)));
    const PixelImage frame = decode_rows(
        bytes.subspan(start + wordpal::kFrameHeaderBytes, frame_bytes - wordpal::kFrameHeaderBytes),
        width, height);
    for (int y = 0; y < height; ++y) {
      // Frame f lands at columns f*width to f*width+width-1 of the strip.
      for (int x = 0; x < width; ++x) picture.strip.at(f * width + x, y) = frame.at(x, y);
    }
  }
  return picture;
}

DecodedPicture read_picture(ByteSource& source) {
  return decode_picture(
      read_at_most(source, wordpal::kLargestPictureBytes, "the largest picture buffer"),
      source.name());
}

}  // namespace pic
