/*
 * Runs the pic tool on an argument list whose first entry is the command. After the help check,
 * every option is parsed once into an Arguments value. The call is then sent by command name to a
 * handler. Each handler checks its file count and usually refuses an output that is also one of
 * its inputs before it reads or writes anything. Exceptions become the exit status: a UsageError
 * prints its message and the usage text and gives 2, and any other PicError or std::exception
 * prints its message and gives 1.
 */
#include "commands.h"

#include <charconv>
#include <optional>

#include "contact_sheet.h"
#include "disk_check.h"
#include "embed.h"
#include "file_io.h"
#include "logo_codec.h"
#include "pack_commands.h"
#include "pack_speak.h"
#include "pack_picture_command.h"
#include "pic_error.h"
#include "picture_file.h"
#include "png_io.h"
#include "voice_advice.h"
#include "voice_commands.h"

namespace pic {
namespace {

// Written to `out` for help, and to `err` after every usage error.
constexpr const char* kUsage =
    "usage:\n"
    "  pic encode --screen activity|menu|title|logo --frames N [--force] IN.png OUT\n"
    "  pic decode --screen activity|menu|title|logo IN OUT.png\n"
    "  pic pack-logo IN.png OUT\n"
    "  pic unpack-logo IN OUT.png\n"
    "  pic check DIR\n"
    "  pic sheet DIR OUT.png\n"
    "  pic embed OUT.cpp FILE...\n"
    "  pic pack-voice MANIFEST DIR OUT\n"
    "  pic embed-voice OUT.cpp PACK\n"
    "  pic voice-list [PACK]\n"
    "  pic voice-check DIR\n"
    "  pic pack-check DIR|FILE.wordpack\n"
    "  pic pack-zip DIR FILE.wordpack\n"
    "  pic pack-speak [--replace] DIR\n"
    "  pic pack-picture IN.png|IN.jpg OUT.png [--move none|sway|bob|hop|grow|slide]\n"
    "  pic colour-classes RRGGBB...\n";

// Derives from PicError, so run_pic must catch it before PicError; in the other order a usage
// error would exit 1 without the usage text.
struct UsageError : PicError {
  using PicError::PicError;
};

// The arguments after the command: --screen and --frames, and the rest in order.
struct Arguments {
  // Set only by --screen; encode and decode refuse to run without it through need_screen.
  std::optional<Screen> screen;
  // Held only after parse has checked it lies in 1 to 99.
  std::optional<int> frames;
  bool force = false;              // encode: write a picture larger than its buffer
  bool replace = false;            // pack-speak: make again the clips a pack has
  // Kept at Sway when --move is not given.
  Movement move = Movement::Sway;  // pack-picture: frames 2 and 3
  std::vector<std::string> files;
};

// Starts at index 1 because args[0] is the command, which the checks for --move, --force and
// --replace compare against. An option given twice keeps its last value. --screen and --frames are
// accepted with any command, and commands that do not read them ignore them. A lone "-" has size
// 1, so it counts as a file.
Arguments parse(const std::vector<std::string>& args) {
  Arguments parsed;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--screen" || arg == "--frames") {
      // Checked before `++i` so that a trailing option with no value reports a usage error rather
      // than indexing past the end.
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      const std::string& value = args[++i];
      if (arg == "--screen") {
        parsed.screen = parse_screen(value);
        if (!parsed.screen) {
          throw UsageError("unknown screen '" + value + "' (activity, menu, title or logo)");
        }
      } else {
        int frames = 0;
        // from_chars stops at the first non-digit: for "3x" it parses 3 but `end` points at 'x',
        // so the test below rejects it.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
        if (ec != std::errc() || end != value.data() + value.size() || frames < 1 || frames > 99) {
          throw UsageError("--frames wants a number from 1 to 99, not '" + value + "'");
        }
        parsed.frames = frames;
      }
    } else if (arg == "--move") {
      // The command is checked before the value is consumed, so any other command rejects --move
      // even when its value is valid.
      if (args[0] != "pack-picture") throw UsageError("--move is for pack-picture only");
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      const auto move = parse_movement(args[++i]);
      if (!move) {
        throw UsageError("unknown movement '" + args[i] + "' (" + movement_names() + ")");
      }
      parsed.move = *move;
    } else if (arg == "--force") {
      if (args[0] != "encode") throw UsageError("--force is for encode only");
      parsed.force = true;
    } else if (arg == "--replace") {
      if (args[0] != "pack-speak") throw UsageError("--replace is for pack-speak only");
      parsed.replace = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else {
      parsed.files.push_back(arg);
    }
  }
  return parsed;
}

// Counts must match exactly. Two expected and three given produce "... takes 2 file arguments, not
// 3".
void expect_files(const Arguments& a, std::size_t count, const std::string& command) {
  if (a.files.size() != count) {
    throw UsageError(command + " takes " + std::to_string(count) + " file argument" +
                     (count == 1 ? "" : "s") + ", not " + std::to_string(a.files.size()));
  }
}

Screen need_screen(const Arguments& a, const std::string& command) {
  if (!a.screen) throw UsageError(command + " needs --screen activity|menu|title|logo");
  return *a.screen;
}

// The output a command writes, refused when it is one of the files it reads.
void refuse_overwriting(const std::string& output, const std::vector<std::string>& inputs) {
  // Converts the strings to paths for refuse_output_among_inputs, which performs the actual
  // comparison.
  refuse_output_among_inputs(output,
                             std::vector<std::filesystem::path>(inputs.begin(), inputs.end()));
}

// The order is screen, frames, file count, then the overwrite check, so usage mistakes are
// reported before any file is read.
int encode(const Arguments& a, std::ostream& err) {
  const Screen screen = need_screen(a, "encode");
  if (!a.frames) throw UsageError("encode needs --frames N");
  expect_files(a, 2, "encode");
  refuse_overwriting(a.files[1], {a.files[0]});
  const PixelImage strip = to_pixel_values(read_png(a.files[0]), screen, a.files[0]);
  const std::vector<uint8_t> file = encode_picture(strip, *a.frames, a.files[0]);
  // The program reads no more than its buffer holds: the rest of a larger
  // file is never seen, and its frames come out wrong.
  const PictureBuffer buffer =
      picture_buffer(screen, std::filesystem::path(a.files[1]).filename().string());
  // The message gives the per-frame size as strip width over frames. A 672-wide strip of 3 frames
  // reads as 224 wide.
  if (file.size() > static_cast<std::size_t>(buffer.bytes)) {
    const std::string what = a.files[0] + ": " + std::to_string(*a.frames) + " frame" +
                             (*a.frames == 1 ? "" : "s") + " of " +
                             size_text(strip.width / *a.frames, strip.height) + " take " +
                             std::to_string(file.size()) + " bytes, more than " + buffer.what +
                             "; the program reads only the first " + std::to_string(buffer.bytes);
    // Without --force nothing is written and the exit is 1. With it, the warning goes to `err`,
    // the file is written and the exit is 0.
    if (!a.force) throw PicError(what + " (--force writes it anyway)");
    err << "pic encode: warning: " << what << "; written anyway (--force)\n";
  }
  write_bytes(a.files[1], file);
  return 0;
}

int decode(const Arguments& a) {
  const Screen screen = need_screen(a, "decode");
  expect_files(a, 2, "decode");
  refuse_overwriting(a.files[1], {a.files[0]});
  FileSource source(a.files[0]);
  const DecodedPicture picture = read_picture(source);
  // The screen given by --screen picks the colours, so the same file decodes differently under
  // another screen.
  write_png(a.files[1], to_colours(picture.strip, screen));
  return 0;
}

int pack(const Arguments& a, std::ostream& out) {
  expect_files(a, 2, "pack-logo");
  refuse_overwriting(a.files[1], {a.files[0]});
  const PixelImage frame = to_pixel_values(read_png(a.files[0]), Screen::Logo, a.files[0]);
  const std::vector<uint8_t> file = pack_logo(frame, a.files[0]);
  // Checked after packing because only the packed size counts against the limit. The output is not
  // written when the limit is exceeded.
  if (file.size() > static_cast<std::size_t>(wordpal::LOGO_READ_LIMIT)) {
    throw PicError(a.files[0] + ": packs to " + std::to_string(file.size()) +
                   " bytes, more than the " + std::to_string(wordpal::LOGO_READ_LIMIT) +
                   " the program reads; use larger flat areas");
  }
  write_bytes(a.files[1], file);
  // Printed only after a successful write.
  out << "pic pack-logo: " << a.files[0] << " (" << size_text(frame.width, frame.height)
      << ") packed to " << file.size() << " bytes of " << wordpal::LOGO_READ_LIMIT << "\n";
  return 0;
}

int unpack(const Arguments& a) {
  expect_files(a, 2, "unpack-logo");
  refuse_overwriting(a.files[1], {a.files[0]});
  FileSource source(a.files[0]);
  // read_logo returns the unpacked block, which then decodes like any picture file.
  const std::vector<uint8_t> block = read_logo(source);
  const DecodedPicture picture = decode_picture(block, a.files[0]);
  write_png(a.files[1], to_colours(picture.strip, Screen::Logo));
  return 0;
}

int check(const Arguments& a, std::ostream& out, std::ostream& err) {
  expect_files(a, 1, "check");
  const CheckResult result = check_disk(a.files[0]);
  // Every problem goes to `err` first, then a count. The summary reaches `out` only when there are
  // none.
  for (const std::string& problem : result.problems) err << "pic check: " << problem << '\n';
  if (!result.problems.empty()) {
    err << "pic check: " << result.problems.size() << " problem"
        << (result.problems.size() == 1 ? "" : "s") << " in " << a.files[0] << '\n';
    return 1;
  }
  out << result.summary << '\n';
  return 0;
}

int sheet(const Arguments& a, std::ostream& err) {
  expect_files(a, 2, "sheet");
  // Its inputs are the picture disk's files in the folder.
  std::vector<std::string> ignored;
  const auto files = files_by_dos_name(a.files[0], ignored);
  std::vector<std::string> inputs;
  // Only disk files actually present under their DOS name are treated as inputs the output may not
  // overwrite.
  for (const DiskFile& file : disk_files()) {
    if (const auto found = files.find(file.dos_name); found != files.end()) {
      inputs.push_back(found->second.path.string());
    }
  }
  refuse_overwriting(a.files[1], inputs);
  const SheetResult result = make_contact_sheet(a.files[0]);
  for (const std::string& problem : result.problems) err << "pic sheet: " << problem << '\n';
  // The sheet is written and the exit is 0 even when problems were reported; missing pictures show
  // as gaps.
  write_png(a.files[1], result.image);
  return 0;
}

int embed(const Arguments& a) {
  // files[0] is the output and the rest are inputs. An empty input list is allowed.
  if (a.files.empty()) throw UsageError("embed needs OUT.cpp");
  const std::vector<std::filesystem::path> inputs(a.files.begin() + 1, a.files.end());
  refuse_output_among_inputs(a.files[0], inputs);
  const std::string source = embedded_files_source(inputs);
  write_bytes(a.files[0],
              std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()));
  return 0;
}

int pack_voice(const Arguments& a) {
  expect_files(a, 3, "pack-voice");
  // Files are given in the order manifest, folder, output.
  write_bytes(a.files[2], voice_pack(a.files[0], a.files[1]));
  return 0;
}

int embed_voice(const Arguments& a) {
  expect_files(a, 2, "embed-voice");
  // A pack of the whole bank is under a megabyte; four leaves room to grow.
  const std::string source =
      embedded_voice_source(read_bytes(a.files[1], 4u << 20, "the largest voice pack"));
  write_bytes(a.files[0],
              std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()));
  return 0;
}

// The clips of the bank the program uses, or of the pack named.
int voice_list_command(const Arguments& a, std::ostream& out) {
  // An explicit PACK is used first, then the pack program_voice_pack finds; with neither, the
  // command fails with exit 1.
  if (a.files.size() > 1) throw UsageError("voice-list takes at most one PACK");
  std::filesystem::path pack;
  if (!a.files.empty()) {
    pack = a.files[0];
  } else if (const auto found = program_voice_pack()) {
    pack = *found;
  } else {
    throw PicError("no voice.pack beside this tool or in ../share/wordpal; name one");
  }
  voice_list(read_voice_pack(pack), out);
  return 0;
}

}  // namespace

int run_pic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args[0];
    // Checked before parse, so help ignores any options that follow it.
    if (command == "help" || command == "--help" || command == "-h") {
      out << kUsage;
      return 0;
    }
    // Option errors for any command, including an unknown one, are reported before the command
    // name is checked.
    const Arguments a = parse(args);
    if (command == "encode") return encode(a, err);
    if (command == "decode") return decode(a);
    if (command == "pack-logo") return pack(a, out);
    if (command == "unpack-logo") return unpack(a);
    if (command == "check") return check(a, out, err);
    if (command == "sheet") return sheet(a, err);
    if (command == "embed") return embed(a);
    if (command == "pack-voice") return pack_voice(a);
    if (command == "embed-voice") return embed_voice(a);
    if (command == "voice-list") return voice_list_command(a, out);
    if (command == "voice-check") {
      expect_files(a, 1, "voice-check");
      const auto pack = program_voice_pack();
      // Left empty when no pack is found or the pack fails to read; voice_check then receives
      // null.
      std::optional<wordpal::host_common::VoiceBank> bank;
      // A pack that does not read only costs the loudness comparison.
      try {
        if (pack) bank = read_voice_pack(*pack);
      } catch (const PicError& e) {
        err << "pic: " << e.what() << '\n';
      }
      // `&*bank` points into the optional, which lives until voice_check returns.
      return voice_check(a.files[0], bank ? &*bank : nullptr, out, err);
    }
    if (command == "pack-check") {
      expect_files(a, 1, "pack-check");
      return pack_check(a.files[0], out, err);
    }
    if (command == "pack-zip") {
      expect_files(a, 2, "pack-zip");
      return pack_zip(a.files[0], a.files[1], out, err);
    }
    if (command == "pack-speak") {
      expect_files(a, 1, "pack-speak");
      return pack_speak(a.files[0], a.replace, out, err);
    }
    if (command == "pack-picture") {
      expect_files(a, 2, "pack-picture");
      pack_picture(a.files[0], a.files[1], a.move, out);
      return 0;
    }
    if (command == "colour-classes") {
      colour_classes(a.files, out);
      return 0;
    }
    // Reached only after parse has succeeded, so an unknown command with a bad option reports the
    // option.
    throw UsageError("unknown command '" + command + "'");
  } catch (const UsageError& e) {
    err << "pic: " << e.what() << '\n' << kUsage;
    return 2;
  } catch (const PicError& e) {
    err << "pic: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << "pic: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace pic
