// Where the pictures and the voice come from: the places, in their order,
// and the path of each content at each place.
#include "content_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace wordpal {
namespace {
namespace fs = std::filesystem;

TEST(ContentSource, EachContentHasOnePathAtEachPlaceWithTheProgram) {
  struct Case {
    Content content;
    ContentPlace place;
    std::optional<fs::path> path;
  };
  const fs::path bin = "/opt/wordpal/bin";
  // Beside and Installed paths are built from the program's folder without resolving "..". A User
  // place has no fixed path because the user supplies one, and BuiltIn has none because it is not
  // a file.
  const Case cases[] = {
      {Content::Pictures, ContentPlace::Beside, bin / "data"},
      {Content::Pictures, ContentPlace::Installed, bin / ".." / "share" / "wordpal" / "data"},
      {Content::Voice, ContentPlace::Beside, bin / "voice.pack"},
      {Content::Voice, ContentPlace::Installed, bin / ".." / "share" / "wordpal" / "voice.pack"},
      {Content::Packs, ContentPlace::Beside, bin / "packs"},
      {Content::Packs, ContentPlace::Installed, bin / ".." / "share" / "wordpal" / "packs"},
      // The user names theirs; the built-in is no file.
      {Content::Pictures, ContentPlace::User, std::nullopt},
      {Content::Voice, ContentPlace::User, std::nullopt},
      {Content::Pictures, ContentPlace::BuiltIn, std::nullopt},
      {Content::Voice, ContentPlace::BuiltIn, std::nullopt},
  };
  for (const Case& c : cases) {
    // ContentPlace is printed by its number, so a failing case shows which place went wrong.
    SCOPED_TRACE(static_cast<int>(c.place));
    EXPECT_EQ(content_path(c.content, c.place, bin), c.path);
  }
  // The Installed path keeps its "..", so it is normalised here to show that it lands in
  // share/wordpal beside bin, not under it.
  EXPECT_EQ(content_path(Content::Voice, ContentPlace::Installed, bin)->lexically_normal(),
            fs::path("/opt/wordpal/share/wordpal/voice.pack"));
}

TEST(ContentSource, TheFirstPlaceThatHasItGivesIt) {
  const fs::path bin = "/opt/wordpal/bin";
  const fs::path beside = bin / "voice.pack";
  const fs::path installed = bin / ".." / "share" / "wordpal" / "voice.pack";
  const fs::path users = "/home/ana/pictures";
  struct Case {
    const char* what;
    std::optional<fs::path> user;
    std::set<fs::path> there;
    ContentSource found;
  };
  // The cases together give the order of places: User, then Beside, then Installed, and BuiltIn
  // with no path when none of them exists.
  const Case cases[] = {
      {"nothing on disk: built in", std::nullopt, {}, {ContentPlace::BuiltIn, std::nullopt}},
      {"installed", std::nullopt, {installed}, {ContentPlace::Installed, installed}},
      {"beside before installed",
       std::nullopt,
       {beside, installed},
       {ContentPlace::Beside, beside}},
      {"the user's before all", users, {beside, installed}, {ContentPlace::User, users}},
      {"the user's, even when it is not there", users, {}, {ContentPlace::User, users}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<fs::path> asked;
    const ContentSource found =
        find_content(Content::Voice, c.user, bin, [&](const fs::path& path) {
          asked.insert(path);
          return c.there.count(path) > 0;
        });
    EXPECT_EQ(found, c.found);
    // A user's path is returned without asking whether it exists, so no disk path may have been
    // looked at.
    if (c.user) {
      EXPECT_TRUE(asked.empty()) << "the disk looked at past the user's own";
    }
  }
}

}  // namespace
}  // namespace wordpal
