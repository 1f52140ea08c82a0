#pragma once
// Scales the PC's screen to the window with sharp pixels at any size. Each PC
// pixel becomes a block of whole output pixels, and only where a block edge
// falls inside an output pixel are the two neighbours blended by how much of
// it each covers, so rows of a 200-line screen stretched to 4:3 keep even
// heights without blur. Done on the processor: a few milliseconds a frame,
// far quicker than two scaling passes in SDL's software renderer.

#include <cstdint>
#include <vector>

namespace wordpal::sdl {

class SharpScaler {
 public:
  // Scales `src` (src_w x src_h, row after row) to dst_w x dst_h into `dst`,
  // whose rows are `dst_pitch` pixels apart.
  void scale(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h,
             int dst_pitch);
  // The same, but writes only output rows [first_row, end_row) (`dst` still
  // points at output row 0): those rows come out exactly as a full scale
  // would make them, so a changed band of the screen can be redrawn alone.
  void scale_rows(const uint32_t* src, int src_w, int src_h, uint32_t* dst, int dst_w, int dst_h,
                  int dst_pitch, int first_row, int end_row);

  // The output rows [first, end) of a src_h to dst_h scale that show any of
  // source rows first_src..last_src, the blended edge rows included. Empty
  // (first == end) when nothing is shown of them.
  struct RowSpan {
    int first;
    int end;
  };
  static RowSpan rows_showing(int src_h, int dst_h, int first_src, int last_src);

  // One output pixel's share of the source along one axis: pixel `index`
  // with weight `weight` of 256, pixel index + 1 with the rest.
  struct Tap {
    int index;
    int weight;
  };
  static std::vector<Tap> axis_taps(int src, int dst);

 private:
  std::vector<Tap> columns_, rows_;
  int src_w_ = 0, src_h_ = 0, dst_w_ = 0, dst_h_ = 0;
  std::vector<uint32_t> wide_rows_;  // each source row scaled across

  void fit(int src_w, int src_h, int dst_w, int dst_h);
};

}  // namespace wordpal::sdl
