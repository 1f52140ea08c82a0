#pragma once
// A drawing or a photo made into a word pack's picture: the activity screen's
// four colours at 104x63, squeezed for the screen's tall pixels, and, if
// wanted, two more frames of a gentle movement for the reward animation.
// Pixels in, pixels out; pack-picture reads and writes the files.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "images.h"

namespace pic {

constexpr int kPackFrameWidth = 104;
constexpr int kPackFrameHeight = 63;

enum class Movement { None, Sway, Bob, Hop, Grow, Slide };

struct MovementName {
  std::string_view name;
  Movement movement;
  std::string_view what;  // for the usage text
};

// Every movement with its name for --move, `none` first.
std::span<const MovementName> movements();
std::optional<Movement> parse_movement(std::string_view name);
// "none, sway, bob, ..." for messages.
std::string movement_names();

// The picture, fitted whole into the frame with a margin and centred, its
// height squeezed to 5/6 so that it looks right on the tall pixels. Each
// pixel takes the colour most of it shows (colour_class of each of 4x4
// samples; dark ones count double so thin lines and eyes survive); a pixel
// less than 6/16 covered (a transparent background) stays black. Touching
// areas of clearly different colours that fall on the same palette colour
// get a black line between them, and dark parts at a drawing's edge a brown
// rim so they do not vanish into the black background. A movement whose
// frames would leave the frame makes the whole picture a little smaller.
// Returns one 104x63 still for Movement::None, otherwise three frames side by side
// (312x63): the still, then the two moved frames.
PixelImage make_pack_picture(const ColourImage& source, Movement movement);

// The frames of `picture` (pixel values of the activity screen) side by side
// as they look on a screen: each pixel 5 wide and 6 tall, on grey with a gap
// between frames.
ColourImage preview_sheet(const PixelImage& picture);

}  // namespace pic
