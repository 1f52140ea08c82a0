/*
 * Finds where one content lives: find_content takes the user's path as given, else walks
 * places_with_the_program in order, asking content_path for each place's path and `is_there`
 * whether it exists, and returns the first hit. When nothing matches it returns a default
 * ContentSource, BuiltIn with no path.
 */
#include "content_source.h"

#include <array>

namespace wordpal {

std::span<const ContentPlace> places_with_the_program() {
  static constexpr std::array kPlaces{ContentPlace::Beside, ContentPlace::Installed};
  return kPlaces;
}

std::optional<std::filesystem::path> content_path(Content content, ContentPlace place,
                                                  const std::filesystem::path& exe_dir) {
  // Any content other than Pictures or Voice is the packs' folder.
  const char* name = content == Content::Pictures ? "data"
                     : content == Content::Voice  ? "voice.pack"
                                                  : "packs";
  switch (place) {
    case ContentPlace::Beside: return exe_dir / name;
    case ContentPlace::Installed: return exe_dir / ".." / "share" / "wordpal" / name;
    case ContentPlace::User:
    case ContentPlace::BuiltIn: return std::nullopt;
  }
  // Reached only for a value outside the enum; every listed place returns inside the switch.
  return std::nullopt;
}

ContentSource find_content(Content content, const std::optional<std::filesystem::path>& user,
                           const std::filesystem::path& exe_dir,
                           const std::function<bool(const std::filesystem::path&)>& is_there) {
  if (user) return {ContentPlace::User, user};
  for (const ContentPlace place : places_with_the_program()) {
    const auto path = content_path(content, place, exe_dir);
    if (path && is_there(*path)) return {place, path};
  }
  return {};
}

}  // namespace wordpal
