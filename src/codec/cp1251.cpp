#include "codec/cp1251.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "codec/errors.h"

namespace morvek {

namespace {

// The Windows-1251 byte of every code point of two UTF-8 bytes (U+0080 to U+07FF: the Cyrillic
// letters, the quotes and signs of Latin-1), '?' where it has none; built once.
const std::array<unsigned char, 0x800>& TwoByteForms() {
  static const std::array<unsigned char, 0x800> forms = [] {
    std::array<unsigned char, 0x800> f{};
    for (char32_t cp = 0; cp < 0x800; ++cp) f[cp] = cp1251::FromCodePoint(cp);
    return f;
  }();
  return forms;
}

std::string Convert(std::string_view utf8, bool strict) {
  // Most values are digits and markup names: plain ASCII is the same in both.
  std::size_t i = 0;
  while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  std::string out(utf8.substr(0, i));
  if (i == utf8.size()) return out;
  // Every character takes at least one byte of UTF-8 and gives one byte.
  out.resize(utf8.size());
  std::size_t n = i;
  const auto& twoByte = TwoByteForms();
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out[n++] = static_cast<char>(b);
      ++i;
      continue;
    }
    if (b >= 0xC2 && b < 0xE0 && i + 1 < utf8.size() &&
        (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      out[n++] = static_cast<char>(
          twoByte[((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu)]);
      i += 2;
      continue;
    }
    const long cp = cp1251::NextCodePoint(utf8, i);
    if (cp < 0 && strict) throw ConvertError("malformed UTF-8 text");
    out[n++] = static_cast<char>(cp < 0 ? '?' : cp1251::FromCodePoint(static_cast<char32_t>(cp)));
  }
  out.resize(n);
  return out;
}

// The UTF-8 form of every byte, built once: up to three bytes and their count.
struct Utf8Form {
  char bytes[3];
  unsigned char size;
};

const std::array<Utf8Form, 256>& Utf8Forms() {
  static const std::array<Utf8Form, 256> forms = [] {
    std::array<Utf8Form, 256> f{};
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : cp1251::kHigh[b - 0x80];
      if (b >= 0x80 && cp == 0) {
        f[b] = {{'?'}, 1};
      } else if (cp < 0x80) {
        f[b] = {{static_cast<char>(cp)}, 1};
      } else if (cp < 0x800) {
        f[b] = {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))}, 2};
      } else {
        f[b] = {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))},
                3};
      }
    }
    return f;
  }();
  return forms;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  return Convert(utf8, false);
}

std::string Utf8ToCp1251Strict(std::string_view utf8) {
  return Convert(utf8, true);
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  AppendUtf8(out, text);
  return out;
}

void AppendUtf8(std::string& out, std::string_view text) {
  const auto& forms = Utf8Forms();
  // Each byte's form is copied whole (three bytes) into a buffer with room for it, and the
  // buffer goes out a stretch at a time.
  constexpr std::size_t kStretch = 256;
  char buffer[kStretch * 3];
  for (std::size_t from = 0; from < text.size(); from += kStretch) {
    const std::string_view stretch = text.substr(from, kStretch);
    char* end = buffer;
    for (std::size_t i = 0; i < stretch.size();) {
      // Plain ASCII (the spaces and digits of a document's columns) goes eight bytes at a time.
      std::uint64_t eight = 0;
      if (i + sizeof eight <= stretch.size()) {
        std::memcpy(&eight, stretch.data() + i, sizeof eight);
        if ((eight & 0x8080808080808080ULL) == 0) {
          std::memcpy(end, &eight, sizeof eight);
          end += sizeof eight;
          i += sizeof eight;
          continue;
        }
      }
      const Utf8Form& form = forms[static_cast<unsigned char>(stretch[i++])];
      std::memcpy(end, form.bytes, sizeof form.bytes);
      end += form.size;
    }
    out.append(buffer, static_cast<std::size_t>(end - buffer));
  }
}

}  // namespace morvek
