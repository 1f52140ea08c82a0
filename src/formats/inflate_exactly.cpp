/*
 * Inflates a raw deflate or zlib stream in one zlib call into a buffer one byte larger than
 * expected, and accepts the result only when the stream both ends and fills exactly the expected
 * size.
 */
#include "inflate_exactly.h"

#include <zlib.h>

namespace wordpal {

std::optional<std::vector<uint8_t>> inflate_exactly(std::span<const uint8_t> data, std::size_t size,
                                                    DeflateWrapping wrapping) {
  std::vector<uint8_t> out(size + 1);  // one more, to notice a stream that goes on
  z_stream stream{};
  // A negative window size tells zlib the data is raw deflate, without a zlib header or checksum.
  const int window = wrapping == DeflateWrapping::Raw ? -MAX_WBITS : MAX_WBITS;
  if (inflateInit2(&stream, window) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const std::size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END || produced != size) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace wordpal
