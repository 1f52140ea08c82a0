#pragma once
// data/packs/en/pack.tsv as it was when the program was built: the built-in
// words' texts (generated from the file by the build).

#include <string_view>

namespace wordpal {

std::string_view built_in_pack_table();

}  // namespace wordpal
