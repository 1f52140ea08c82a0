#pragma once
// A contact sheet of the whole picture disk: every picture on the colours of
// its own screen, frames side by side, labelled, at the 4:3 shape the CGA
// screen had on its monitor.

#include <filesystem>
#include <string>
#include <vector>

#include "images.h"

namespace pic {

struct SheetResult {
  ColourImage image;
  std::vector<std::string> problems;  // files missing or unreadable (shown as gaps)
};

SheetResult make_contact_sheet(const std::filesystem::path& dir);

}  // namespace pic
