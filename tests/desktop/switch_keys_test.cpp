// Which key events are the switches, as the window sees them: a press by its
// key and modifiers, a release by being the key that went down as the switch.
#include "switch_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordpal::sdl {
namespace {

// One key event as the window would deliver it: a press or a release, its scancode, and the
// modifier bits held at that moment. A release may carry modifiers its press did not, as when Alt
// goes down while the switch is held.
struct KeyEvent {
  bool down;
  SDL_Scancode key;
  Uint16 mod;
};

// One scenario. Its events are fed in order to a fresh SwitchKeys, so whatever went down as the
// switch counts only within the case.
struct Case {
  const char* what;
  // Passed with each press. True is scanning, where any plain key chooses and Esc is the second
  // switch. False is two switches, where Enter chooses and Space is Next.
  bool scanning;
  std::vector<KeyEvent> events;
  // For each event in turn: a press as "C" (choose), "S" (second switch),
  // "N" (the Next switch) or "-" (not a switch); a release as "R" (lets the
  // choosing switch go), "n" (lets the Next switch go) or "-".
  std::string want;
};

// Names for KeyEvent::down, so each table entry reads as a press or a release.
constexpr bool kDown = true;
constexpr bool kUp = false;

// Each case gives the role SwitchKeys reports for every event, one letter per event. Releases are
// judged by which key went down as the switch, not by their own modifiers.
TEST(SwitchKeys, TellsTheSwitchesPressesAndReleases) {
  const Case cases[] = {
      {"scanning: any plain key chooses and is let go",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_NONE}, {kUp, SDL_SCANCODE_A, KMOD_NONE}},
       "CR"},
      {"scanning: a let go while Alt is held is still let go",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kDown, SDL_SCANCODE_LALT, KMOD_LALT},
        {kUp, SDL_SCANCODE_A, KMOD_LALT},
        {kUp, SDL_SCANCODE_LALT, KMOD_NONE},
        {kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kUp, SDL_SCANCODE_A, KMOD_NONE}},
       "C-R-CR"},
      {"scanning: let go under Ctrl, a logo key or Caps Lock alike",
       true,
       {{kDown, SDL_SCANCODE_SPACE, KMOD_NONE},
        {kUp, SDL_SCANCODE_SPACE, KMOD_RCTRL},
        {kDown, SDL_SCANCODE_B, KMOD_CAPS},
        {kUp, SDL_SCANCODE_B, KMOD_LGUI}},
       "CRCR"},
      {"scanning: pressed under Alt is no switch, nor is its release",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_LALT}, {kUp, SDL_SCANCODE_A, KMOD_NONE}},
       "--"},
      {"scanning: modifiers alone are no switch",
       true,
       {{kDown, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {kUp, SDL_SCANCODE_LSHIFT, KMOD_NONE}},
       "--"},
      {"scanning: the first and the last modifier keys alone, told without their own bit",
       true,
       {{kDown, SDL_SCANCODE_LCTRL, KMOD_NONE},
        {kUp, SDL_SCANCODE_LCTRL, KMOD_NONE},
        {kDown, SDL_SCANCODE_RGUI, KMOD_NONE},
        {kUp, SDL_SCANCODE_RGUI, KMOD_NONE}},
       "----"},
      {"scanning: the switch let go while a modifier key is still down",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kDown, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
        {kUp, SDL_SCANCODE_A, KMOD_RSHIFT},
        {kUp, SDL_SCANCODE_RSHIFT, KMOD_NONE}},
       "C-R-"},
      {"scanning: Esc is the second switch and has no release",
       true,
       {{kDown, SDL_SCANCODE_ESCAPE, KMOD_NONE}, {kUp, SDL_SCANCODE_ESCAPE, KMOD_NONE}},
       "S-"},
      {"scanning: a second key while one is down; the first one's release counts",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kDown, SDL_SCANCODE_B, KMOD_NONE},
        {kUp, SDL_SCANCODE_B, KMOD_NONE},
        {kUp, SDL_SCANCODE_A, KMOD_NONE}},
       "CC-R"},
      {"scanning: an auto-repeat is the same press",
       true,
       {{kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kUp, SDL_SCANCODE_A, KMOD_NONE},
        {kUp, SDL_SCANCODE_A, KMOD_NONE}},
       "CCR-"},
      {"two switches: Enter chooses, let go under Alt too",
       false,
       {{kDown, SDL_SCANCODE_RETURN, KMOD_NONE},
        {kUp, SDL_SCANCODE_RETURN, KMOD_RALT},
        {kDown, SDL_SCANCODE_RETURN, KMOD_NONE},
        {kUp, SDL_SCANCODE_RETURN, KMOD_NONE}},
       "CRCR"},
      {"two switches: Space is the Next switch, let go under Alt too",
       false,
       {{kDown, SDL_SCANCODE_SPACE, KMOD_NONE},
        {kDown, SDL_SCANCODE_SPACE, KMOD_NONE},
        {kUp, SDL_SCANCODE_SPACE, KMOD_RALT},
        {kUp, SDL_SCANCODE_SPACE, KMOD_NONE}},
       "NNn-"},
      {"two switches: Space and Enter down together, each let go as itself",
       false,
       {{kDown, SDL_SCANCODE_SPACE, KMOD_NONE},
        {kDown, SDL_SCANCODE_RETURN, KMOD_NONE},
        {kUp, SDL_SCANCODE_SPACE, KMOD_NONE},
        {kUp, SDL_SCANCODE_RETURN, KMOD_NONE}},
       "NCnR"},
      {"two switches: other keys pass as they are",
       false,
       {{kDown, SDL_SCANCODE_ESCAPE, KMOD_NONE},
        {kUp, SDL_SCANCODE_ESCAPE, KMOD_NONE},
        {kDown, SDL_SCANCODE_A, KMOD_NONE},
        {kUp, SDL_SCANCODE_RETURN, KMOD_NONE}},
       "----"},
      {"two switches: Space under Ctrl is no switch",
       false,
       {{kDown, SDL_SCANCODE_SPACE, KMOD_LCTRL}, {kUp, SDL_SCANCODE_SPACE, KMOD_NONE}},
       "--"},
      {"two switches: Alt-Enter is the window's, not the switch",
       false,
       {{kDown, SDL_SCANCODE_RETURN, KMOD_LALT}, {kUp, SDL_SCANCODE_RETURN, KMOD_NONE}},
       "--"},
  };
  // A new SwitchKeys for each case, so a key left down at the end of one case cannot make a
  // release in the next one count.
  for (const Case& c : cases) {
    SwitchKeys keys;
    std::string got;
    for (const KeyEvent& e : c.events) {
      // Only the scancode and modifiers are filled in; every other field of the keysym stays zero.
      SDL_Keysym sym{};
      sym.scancode = e.key;
      sym.mod = e.mod;
      if (e.down) {
        // An empty optional means the press is not a switch. Choose is written 'C', Next 'N', and
        // any other role 'S'.
        const auto role = keys.press(sym, c.scanning);
        got += !role                         ? '-'
               : *role == SwitchRole::Choose ? 'C'
               : *role == SwitchRole::Next   ? 'N'
                                             : 'S';
      } else {
        // Release takes no scanning flag: it goes by which key SwitchKeys recorded as down. In
        // "CC-R", B goes down while A is held and B's release gives nothing; A's release gives
        // 'R'.
        const auto role = keys.release(sym);
        // A release of the Next switch is 'n'; any other role is 'R'.
        got += !role ? '-' : *role == SwitchRole::Next ? 'n' : 'R';
      }
    }
    // The whole string is compared at once, so a failure shows every event's letter side by side
    // with what was wanted, under the case's description.
    EXPECT_EQ(got, c.want) << c.what;
  }
}

}  // namespace
}  // namespace wordpal::sdl
