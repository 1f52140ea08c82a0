#include "contact_sheet.h"

#include <algorithm>
#include <optional>

#include <stb_easy_font.h>

#include "disk_check.h"
#include "pic_error.h"
#include "png_io.h"

namespace pic {
namespace {

constexpr uint32_t kSheetColour = 0xFF404040;
constexpr uint32_t kLabelColour = 0xFFFFFFFF;
constexpr uint32_t kMissingColour = 0xFFFF6060;
constexpr int kGap = 16;      // between cells
constexpr int kFrameGap = 4;  // between the frames of one picture
constexpr int kLabelHeight = 26;
constexpr int kFontScale = 2;
constexpr int kSheetWidth = kGap + 3 * (3 * 208 + 2 * kFrameGap + kGap);  // three words a line

// A CGA pixel is 2 wide and 2.4 tall on the sheet: 320x200 becomes 640x480.
int scaled_height(int rows) { return (rows * 12 + 2) / 5; }
int source_row(int sheet_row) { return sheet_row * 5 / 12; }

struct Cell {
  std::string label;
  bool missing = false;
  std::optional<ColourImage> strip;  // frames side by side, on their screen's colours
  int frames = 1;
  int width = 0, height = 0;  // on the sheet, label included
};

void fill(ColourImage& image, int x0, int y0, int x1, int y1, uint32_t colour) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
  for (int y = y0; y < y1; ++y) {
    std::fill_n(image.argb.begin() + static_cast<std::ptrdiff_t>(y) * image.width + x0,
                std::max(0, x1 - x0), colour);
  }
}

void draw_text(ColourImage& image, int x, int y, const std::string& text, uint32_t colour) {
  // stb_easy_font's vertices take 16 bytes, four to a quad.
  std::vector<float> vertices(4 * 4 * 40 * (text.size() + 1));
  std::string copy = text;
  const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, vertices.data(),
                                        static_cast<int>(vertices.size() * sizeof(float)));
  for (int q = 0; q < quads; ++q) {
    const float* v = vertices.data() + 16 * q;
    // Four vertices of x, y, z and a colour word: the quad's corners are
    // vertex 0 and vertex 2.
    const float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
    fill(image, x + static_cast<int>(qx0 * kFontScale), y + static_cast<int>(qy0 * kFontScale),
         x + static_cast<int>(qx1 * kFontScale), y + static_cast<int>(qy1 * kFontScale), colour);
  }
}

int text_width(const std::string& text) {
  std::string copy = text;
  return stb_easy_font_width(copy.data()) * kFontScale;
}

void draw_cell(ColourImage& sheet, const Cell& cell, int x, int y) {
  draw_text(sheet, x, y + 4, cell.label, cell.missing ? kMissingColour : kLabelColour);
  if (!cell.strip) return;
  const ColourImage& strip = *cell.strip;
  const int frame_width = strip.width / cell.frames;
  const int top = y + kLabelHeight;
  for (int f = 0; f < cell.frames; ++f) {
    const int left = x + f * (2 * frame_width + kFrameGap);
    for (int sy = 0; sy < scaled_height(strip.height); ++sy) {
      for (int sx = 0; sx < 2 * frame_width; ++sx) {
        sheet.argb[static_cast<std::size_t>(top + sy) * sheet.width + left + sx] =
            strip.at(f * frame_width + sx / 2, source_row(sy));
      }
    }
  }
}

Cell make_cell(const DiskFile& file, const std::map<std::string, FolderEntry>& files,
               std::vector<std::string>& problems) {
  Cell cell;
  // A word's label is its DOS name, with the word itself when DOS cut it short.
  cell.label = file.dos_name;
  if (dos_name(file.label) != file.dos_name || file.label.size() > 8)
    cell.label += "  " + file.label;
  const auto found = files.find(file.dos_name);
  try {
    if (found == files.end()) throw PicError(file.dos_name + ": missing");
    const DecodedPicture picture = load_disk_picture(file, found->second);
    cell.frames = picture.frames();
    cell.strip = to_colours(picture.strip, file.screen);
    cell.width = 2 * picture.strip.width + (cell.frames - 1) * kFrameGap;
    cell.height = kLabelHeight + scaled_height(picture.strip.height);
  } catch (const PicError& e) {
    problems.push_back(e.what());
    cell.missing = true;
    cell.label = e.what();
    cell.height = kLabelHeight;
  }
  cell.width = std::max(cell.width, text_width(cell.label));
  return cell;
}

}  // namespace

SheetResult make_contact_sheet(const std::filesystem::path& dir) {
  SheetResult result;
  const auto files = files_by_dos_name(dir, result.problems);

  // Shelves of cells, left to right; the title image and logo, the menu
  // pictures and the words each begin a shelf of their own.
  struct Placed {
    Cell cell;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, shelf_height = 0;
  auto new_shelf = [&] {
    if (x == kGap) return;
    x = kGap, y += shelf_height + kGap, shelf_height = 0;
  };
  const auto& disk = disk_files();
  std::vector<Cell> cells;
  int sheet_width = kSheetWidth;
  for (const DiskFile& file : disk) {
    cells.push_back(make_cell(file, files, result.problems));
    sheet_width = std::max(sheet_width, cells.back().width + 2 * kGap);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == 2 || i == 5) new_shelf();  // after the logo, after the menu pictures
    Cell& cell = cells[i];
    if (x + cell.width + kGap > sheet_width) new_shelf();
    shelf_height = std::max(shelf_height, cell.height);
    placed.push_back({std::move(cell), x, y});
    x += placed.back().cell.width + kGap;
  }
  const int height = y + shelf_height + kGap;

  ColourImage& sheet = result.image;
  sheet.width = sheet_width;
  sheet.height = height;
  sheet.argb.assign(static_cast<std::size_t>(sheet.width) * sheet.height, kSheetColour);
  for (const Placed& p : placed) draw_cell(sheet, p.cell, p.x, p.y);
  return result;
}

}  // namespace pic
