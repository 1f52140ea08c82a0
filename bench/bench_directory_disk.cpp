// A picture folder that also holds many unrelated files: a hundred picture
// loads from a directory disk, as a run of the program makes them, with 0
// and 200 000 other files beside the pictures. The folders are made once
// under the temporary directory and kept for later runs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "disk.h"

namespace wordpal {
namespace {

namespace fs = std::filesystem;

const char* const kPictures[] = {"ARROW.PIC", "SALIDA.PIC", "TITLE.PIC", "WORDPAL", "FLASHLIG"};

fs::path crowded_folder(int others) {
  const fs::path dir =
      fs::temp_directory_path() / ("wordpal-bench-folder-" + std::to_string(others));
  if (fs::exists(dir / "complete")) return dir;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : kPictures) std::ofstream(dir / name) << std::string(300, 'p');
  // Half DOS names, half not, as a folder of someone's own files would be.
  for (int i = 0; i < others; ++i) {
    const std::string n = std::to_string(i);
    std::ofstream(dir / (i % 2 ? "F" + n + ".TXT" : "holiday photo " + n + ".jpeg"));
  }
  std::ofstream(dir / "complete");
  return dir;
}

void BM_HundredLoadsFromAFolder(benchmark::State& state) {
  const fs::path dir = crowded_folder(static_cast<int>(state.range(0)));
  std::vector<uint8_t> buffer(16006);
  for (auto _ : state) {
    const auto disk = pc::directory_disk(dir);
    for (int i = 0; i < 100; ++i) {
      auto file = disk->open(kPictures[i % 5]);
      if (!file) state.SkipWithError("a picture was not found");
      benchmark::DoNotOptimize(file->read(buffer));
    }
  }
}
BENCHMARK(BM_HundredLoadsFromAFolder)->Arg(0)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordpal
