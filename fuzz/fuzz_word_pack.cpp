// Arbitrary bytes through the whole word pack reader, in three ways chosen by
// the first byte: as a .wordpack zip; as pack.tsv beside good pictures for
// the words cow, hen, pig and dog; as the cow's picture in an otherwise good
// pack. The reader never reads past its bytes, and a pack it accepts holds
// what its checks promise.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawable_text.h"
#include "word_pack.h"

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put_be32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put_be32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 104x63 still, palette PNG, every pixel black.
const std::vector<uint8_t>& good_picture() {
  static const std::vector<uint8_t> png = [] {
    std::vector<uint8_t> raw(63 * 105, 0), packed(compressBound(63 * 105));
    uLongf size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_be32(header, 104);
    put_be32(header, 63);
    header.insert(header.end(), {8, 3, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    put_chunk(out, "PLTE", {0, 0, 0});
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
  }();
  return png;
}

constexpr const char* kGoodTable =
    "#format:wordpal-pack-1\n#id:farm\n#name:Farm\n#language:en\n#author:A\n#licence:CC0\n"
    "id\tword\tsentence\tquestion\tanswer\n"
    "cow\tcow\tA cow.\tWhat?\tA [cow].\nhen\then\tA hen.\tWhat?\tA [hen].\n"
    "pig\tpig\tA pig.\tWhat?\tA [pig].\ndog\tdog\tA dog.\tWhat?\tA [dog].\n";

bool drawable(const std::string& text, std::size_t place) {
  const auto characters = wordpal::utf8_characters(text);
  if (!characters || characters->size() > place) return false;
  for (char32_t c : *characters)
    if (!wordpal::font_draws(c)) return false;
  return true;
}

void check(const wordpal::PackReading& reading) {
  if (!reading.pack) {
    if (reading.problems.empty()) std::abort();  // a refusal says why
    return;
  }
  if (!reading.problems.empty()) std::abort();
  const wordpal::WordPack& pack = *reading.pack;
  if (pack.words.size() < wordpal::kMinPackWords || pack.words.size() > wordpal::kMaxPackWords)
    std::abort();
  using Places = wordpal::TextPlaces;
  for (const wordpal::PackWord& w : pack.words) {
    if (!drawable(w.word, Places::kWord) || !drawable(w.sentence, Places::kSentence) ||
        !drawable(w.question, Places::kQuestion) ||
        !drawable(w.answer_prefix + " " + w.word + w.answer_tail, Places::kAnswerAnswered))
      std::abort();
    const auto& p = w.picture;
    if ((p.frames != 1 && p.frames != 3) ||
        p.values.size() != static_cast<std::size_t>(p.frames) * 104 * 63)
      std::abort();
    for (uint8_t v : p.values)
      if (v > 3) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // An exact-size copy, so ASan catches a read one past the end.
  const std::vector<uint8_t> bytes(data + 1, data + size);
  wordpal::PackFiles files;
  for (const char* id : {"cow", "hen", "pig", "dog"})
    files[std::string("pictures/") + id + ".png"] = good_picture();
  files["pack.tsv"] = std::vector<uint8_t>(kGoodTable, kGoodTable + std::string(kGoodTable).size());
  switch (data[0] % 3) {
    case 0: check(wordpal::read_word_pack_zip(bytes, "fuzz.wordpack")); break;
    case 1:
      files["pack.tsv"] = bytes;
      check(wordpal::read_word_pack(files));
      break;
    default:
      files["pictures/cow.png"] = bytes;
      check(wordpal::read_word_pack(files));
      break;
  }
  return 0;
}
