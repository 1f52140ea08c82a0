#include "photo_decode.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// libjpeg's header needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "pic_error.h"
#include "png_io.h"

namespace pic {
namespace {

void check_photo_size(int w, int h, const std::string& name, const char* format) {
  if (w <= 0 || h <= 0 || w > kMaxPhotoSide || h > kMaxPhotoSide || long{w} * h > kMaxPhotoPixels) {
    throw PicError(name + ": " + format + " of " + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels is larger than pack-picture takes (at most " +
                   std::to_string(kMaxPhotoSide) + " a side and " +
                   std::to_string(kMaxPhotoPixels / 1'000'000) +
                   " million pixels); make it smaller first");
  }
}

bool is_jpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to decode_jpeg's setjmp with the message kept. No C++ object
// with a destructor lives in the frames the jump leaves (they are libjpeg's).
struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool ended_early;
};

void jpeg_fail(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are not printed; a file that ends before its picture does is
// noted, since libjpeg would fill the rest with grey.
void jpeg_warning(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errors->ended_early = true;
}

struct JpegPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  int orientation = 1;
};

// Returns false with `errors.message` set when libjpeg gives up. Plain data
// only in this frame, as the jump back needs.
bool read_jpeg(std::span<const uint8_t> bytes, JpegPixels& out, JpegErrors& errors) {
  jpeg_decompress_struct cinfo{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpeg_fail;
  errors.mgr.emit_message = jpeg_warning;
  errors.ended_early = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // A progressive file keeps every coefficient until its last scan: the
  // pixel limit bounds that, and this bounds anything else libjpeg asks for.
  cinfo.mem->max_memory_to_use = 512L << 20;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker == JPEG_APP0 + 1)
      out.orientation = exif_orientation(std::span<const uint8_t>(m->data, m->data_length));
  }
  const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
  if (w <= 0 || h <= 0 || w > kMaxPhotoSide || h > kMaxPhotoSide || long{w} * h > kMaxPhotoPixels) {
    jpeg_destroy_decompress(&cinfo);
    out.width = w;
    out.height = h;
    return true;  // the caller refuses the size
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

ColourImage decode_jpeg(std::span<const uint8_t> bytes, const std::string& name) {
  JpegPixels pixels;
  JpegErrors errors{};
  if (!read_jpeg(bytes, pixels, errors))
    throw PicError(name + ": unreadable JPEG (" + errors.message + ")");
  check_photo_size(pixels.width, pixels.height, name, "JPEG");
  if (errors.ended_early)
    throw PicError(name + ": the JPEG file ends before its picture does (cut short?)");
  ColourImage image{pixels.width, pixels.height,
                    std::vector<uint32_t>(static_cast<std::size_t>(pixels.width) * pixels.height)};
  for (std::size_t i = 0; i < image.argb.size(); ++i) {
    const uint8_t* p = pixels.rgb.data() + 3 * i;
    image.argb[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return apply_orientation(image, pixels.orientation);
}

uint32_t read_u16(std::span<const uint8_t> b, std::size_t at, bool big) {
  return big ? (uint32_t{b[at]} << 8) | b[at + 1] : (uint32_t{b[at + 1]} << 8) | b[at];
}

uint32_t read_u32(std::span<const uint8_t> b, std::size_t at, bool big) {
  return big ? (read_u16(b, at, true) << 16) | read_u16(b, at + 2, true)
             : (read_u16(b, at + 2, false) << 16) | read_u16(b, at, false);
}

}  // namespace

int exif_orientation(std::span<const uint8_t> app1) {
  // "Exif\0\0", then a TIFF header: byte order, 42, the first directory's offset.
  constexpr std::size_t kTiff = 6;
  if (app1.size() < kTiff + 8 || !std::equal(app1.begin(), app1.begin() + 6, "Exif\0\0")) return 1;
  const std::span<const uint8_t> tiff = app1.subspan(kTiff);
  bool big = false;
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    big = true;
  } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
    return 1;
  }
  if (read_u16(tiff, 2, big) != 42) return 1;
  const uint32_t directory = read_u32(tiff, 4, big);
  if (directory > tiff.size() || tiff.size() - directory < 2) return 1;
  const uint32_t entries = read_u16(tiff, directory, big);
  for (uint32_t i = 0; i < entries; ++i) {
    const std::size_t at = directory + 2 + std::size_t{12} * i;
    if (at + 12 > tiff.size()) return 1;
    // Tag 0x0112, type SHORT, one value: the orientation.
    if (read_u16(tiff, at, big) == 0x0112 && read_u16(tiff, at + 2, big) == 3) {
      const uint32_t value = read_u16(tiff, at + 8, big);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

ColourImage apply_orientation(const ColourImage& image, int orientation) {
  if (orientation < 2 || orientation > 8) return image;
  // 5..8 swap the sides; each output pixel comes from one source pixel.
  const bool swap = orientation >= 5;
  const int w = swap ? image.height : image.width;
  const int h = swap ? image.width : image.height;
  ColourImage out{w, h, std::vector<uint32_t>(image.argb.size())};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:  // mirrored
          sx = image.width - 1 - x;
          break;
        case 3:  // upside down
          sx = image.width - 1 - x;
          sy = image.height - 1 - y;
          break;
        case 4:  // mirrored upside down
          sy = image.height - 1 - y;
          break;
        case 5:  // mirrored along the main diagonal
          sx = y;
          sy = x;
          break;
        case 6:  // taken turned a quarter left: turn it right
          sx = y;
          sy = image.height - 1 - x;
          break;
        case 7:  // mirrored along the other diagonal
          sx = image.width - 1 - y;
          sy = image.height - 1 - x;
          break;
        default:  // 8: taken turned a quarter right: turn it left
          sx = image.width - 1 - y;
          sy = x;
          break;
      }
      out.argb[static_cast<std::size_t>(y) * w + x] = image.at(sx, sy);
    }
  }
  return out;
}

ColourImage decode_photo(std::span<const uint8_t> bytes, const std::string& name) {
  if (bytes.size() > kMaxPhotoBytes)
    throw PicError(name + ": larger than the " + std::to_string(kMaxPhotoBytes >> 20) +
                   " MB pack-picture reads");
  if (is_png(bytes)) {
    return decode_png(bytes, name, kMaxPhotoBytes,
                      [&name](int w, int h) { check_photo_size(w, h, name, "PNG"); });
  }
  if (is_jpeg(bytes)) return decode_jpeg(bytes, name);
  throw PicError(name + ": neither a PNG nor a JPEG file; save the picture as one of those");
}

}  // namespace pic
