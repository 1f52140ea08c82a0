// scale_icon: enlarges a pixel-art PNG by a whole number, each pixel becoming
// a FACTOR x FACTOR square, so the icon's sizes stay sharp (no smoothing).
// Usage: scale_icon IN.png FACTOR OUT.png
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: scale_icon IN.png FACTOR OUT.png\n");
    return 2;
  }
  const int factor = std::atoi(argv[2]);
  if (factor < 1 || factor > 64) {
    std::fprintf(stderr, "scale_icon: FACTOR must be a whole number from 1 to 64\n");
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> in(stbi_load(argv[1], &w, &h, &channels, 4),
                                                     stbi_image_free);
  if (!in) {
    std::fprintf(stderr, "scale_icon: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const int ow = w * factor, oh = h * factor;
  std::vector<stbi_uc> out(static_cast<std::size_t>(ow) * oh * 4);
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      const stbi_uc* p = in.get() + 4 * (static_cast<std::size_t>(y / factor) * w + x / factor);
      stbi_uc* q = out.data() + 4 * (static_cast<std::size_t>(y) * ow + x);
      for (int c = 0; c < 4; ++c) q[c] = p[c];
    }
  }
  if (!stbi_write_png(argv[3], ow, oh, 4, out.data(), ow * 4)) {
    std::fprintf(stderr, "scale_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
