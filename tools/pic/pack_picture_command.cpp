/*
 * Turns one PNG or JPEG into a pack's picture file and a preview sheet, and prints the colour
 * class of colours given as text. pack_picture checks the output's name, places the preview with
 * preview_path, checks both output paths against the input, then decodes and builds the frames.
 * Folders are made and files written only after those steps have succeeded.
 */
#include "pack_picture_command.h"

#include <cstdio>
#include <system_error>

#include "colour_classes.h"
#include "file_io.h"
#include "photo_decode.h"
#include "pic_error.h"
#include "png_io.h"
#include "screens.h"

namespace pic {

// For example "p/pictures/cat.png" gives "p/previews/cat-preview.png", and "out/cat.png" gives
// "out/cat-preview.png". A bare "cat.png" has an empty folder, so the preview is the bare
// "cat-preview.png".
std::filesystem::path preview_path(const std::filesystem::path& out) {
  const std::string name = out.stem().string() + "-preview.png";
  const std::filesystem::path folder = out.parent_path();
  if (folder.filename() == "pictures") return folder.parent_path() / "previews" / name;
  return folder / name;
}

void pack_picture(const std::filesystem::path& in, const std::filesystem::path& out,
                  Movement movement, std::ostream& log) {
  // Checked before anything is read, so a wrong name costs no decoding.
  if (out.extension() != ".png")
    throw PicError(out.string() + ": a pack's picture is a .png file (pictures/ID.png)");
  const std::filesystem::path preview = preview_path(out);
  refuse_output_among_inputs(out, {in});
  refuse_output_among_inputs(preview, {in});
  const std::vector<uint8_t> bytes = read_bytes(in, kMaxPhotoBytes, "the largest picture");
  const ColourImage source = decode_photo(bytes, in.string());
  const PixelImage picture = make_pack_picture(source, movement);
  // A new pack's pictures/ (and previews/) folder is made as needed.
  for (const std::filesystem::path& folder : {out.parent_path(), preview.parent_path()}) {
    std::error_code ec;
    // An empty folder means the output is a bare file name in the current folder, so there is
    // nothing to make.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) throw PicError(folder.string() + ": " + ec.message());
  }
  write_png(out, to_colours(picture, Screen::Activity));
  write_png(preview, preview_sheet(picture));
  // A still is 104 wide and gives 1; three frames side by side are 312 wide and give 3.
  const int frames = picture.width / kPackFrameWidth;
  log << out.string() << ": " << frames << (frames == 1 ? " still" : " frames") << " of "
      << kPackFrameWidth << "x" << kPackFrameHeight << " from " << in.string() << " ("
      << source.width << "x" << source.height << "); preview " << preview.string() << '\n';
}

void colour_classes(const std::vector<std::string>& colours, std::ostream& out) {
  for (const std::string& text : colours) {
    const auto rgb = parse_hex_colour(text);
    if (!rgb) throw PicError("'" + text + "' is not a colour written RRGGBB");
    // Six hex digits and the terminating zero fit. The colour is printed with leading zeros, so
    // 0x00FF00 prints as 00FF00.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(*rgb));
    out << hex << ' '
        << colour_class_name(colour_class(static_cast<uint8_t>(*rgb >> 16),
                                          static_cast<uint8_t>(*rgb >> 8),
                                          static_cast<uint8_t>(*rgb)))
        << '\n';
  }
}

}  // namespace pic
