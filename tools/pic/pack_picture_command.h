#pragma once
// pack-picture: a drawing or a photo to a word pack's picture file and a
// preview sheet; colour-classes: the palette colour of given colours, for
// the scripts that draw the built-in pictures.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "pack_picture.h"

namespace pic {

// Where pack-picture puts the preview of `out`: beside it as NAME-preview.png;
// for a picture in a pack's pictures/ folder, in a previews/ folder beside
// that one instead (pictures/ may hold only the words' pictures).
std::filesystem::path preview_path(const std::filesystem::path& out);

// Reads `in` (PNG or JPEG), writes `out` (a .png, its folder made if need be)
// and its preview; says what
// it wrote on `log`.
void pack_picture(const std::filesystem::path& in, const std::filesystem::path& out,
                  Movement movement, std::ostream& log);

// One line per colour (RRGGBB or #RRGGBB): the colour and its class name.
void colour_classes(const std::vector<std::string>& colours, std::ostream& out);

}  // namespace pic
