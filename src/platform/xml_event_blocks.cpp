#include "platform/xml_event_blocks.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace morvek {

namespace {

// A block is handed on once it holds this much.
constexpr std::size_t kBlockBytes = std::size_t{256} * 1024;

// What an event is written down as: its kind, then its parts.
//   R, S  attribute count (u32), the name (two pointers: local part, prefix), and each attribute:
//         its name, its value's length (u32) and the value as the parser gave it;
//   E     nothing;
//   T, C  the text's length (u32) and the text;
//   O     the name's length (u32) and the name.
constexpr char kRoot = 'R', kStart = 'S', kEnd = 'E', kText = 'T', kCData = 'C', kOther = 'O';

template <class T>
void Put(std::string& block, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  block.append(bytes, sizeof value);
}

void PutText(std::string& block, std::string_view text) {
  Put(block, static_cast<std::uint32_t>(text.size()));
  block.append(text);
}

void PutName(std::string& block, const XmlName& name) {
  Put(block, name.local.data());
  Put(block, name.prefix.data());
}

// Reads the block's parts back in the order they were put.
class Reader {
 public:
  explicit Reader(const std::string& block) : at_(block.data()), end_(at_ + block.size()) {}
  bool AtEnd() const { return at_ == end_; }
  template <class T>
  T Get() {
    T value;
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string_view GetText() {
    const auto size = Get<std::uint32_t>();
    const std::string_view text(at_, size);
    at_ += size;
    return text;
  }

 private:
  const char* at_;
  const char* end_;
};

std::string_view View(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace

XmlEventWriter::XmlEventWriter(std::function<void(std::string&&)> give) : give_(std::move(give)) {
  block_.reserve(kBlockBytes + 4096);
}

void XmlEventWriter::Root(const XmlName& name, const XmlAttributeList& attributes) {
  Element(kRoot, name, attributes);
}

void XmlEventWriter::Start(const XmlName& name, const XmlAttributeList& attributes) {
  Element(kStart, name, attributes);
}

void XmlEventWriter::End() {
  block_ += kEnd;
  Written();
}

void XmlEventWriter::Text(std::string_view utf8) {
  Piece(kText, utf8);
}

void XmlEventWriter::CData(std::string_view utf8) {
  Piece(kCData, utf8);
}

void XmlEventWriter::Other(const std::string& name) {
  Piece(kOther, name);
}

void XmlEventWriter::Flush() {
  if (block_.empty()) return;
  give_(std::move(block_));
  block_.clear();
}

void XmlEventWriter::Element(char kind, const XmlName& name, const XmlAttributeList& attributes) {
  block_ += kind;
  Put(block_, static_cast<std::uint32_t>(attributes.size()));
  PutName(block_, name);
  for (int i = 0; i < attributes.size(); ++i) {
    PutName(block_, attributes.Name(i));
    PutText(block_, attributes.RawValue(i));
  }
  Written();
}

void XmlEventWriter::Piece(char kind, std::string_view text) {
  block_ += kind;
  PutText(block_, text);
  Written();
}

void XmlEventWriter::Written() {
  if (block_.size() < kBlockBytes) return;
  Flush();
  block_.reserve(kBlockBytes + 4096);
}

void XmlEventReplay::Replay(const std::string& block, XmlEvents& events) {
  Reader reader(block);
  while (!reader.AtEnd()) {
    const char kind = reader.Get<char>();
    switch (kind) {
      case kRoot:
      case kStart: {
        const auto count = reader.Get<std::uint32_t>();
        const auto* local = reader.Get<const char*>();
        const XmlName name{View(reader.Get<const char*>()), View(local)};
        // Laid out as the parser lays out its attributes: name, prefix, URI, value, its end.
        attributes_.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
          const auto* attributeLocal = reader.Get<const char*>();
          const auto* attributePrefix = reader.Get<const char*>();
          const std::string_view value = reader.GetText();
          for (const char* part :
               {attributeLocal, attributePrefix, static_cast<const char*>(nullptr), value.data(),
                value.data() + value.size()})
            attributes_.push_back(reinterpret_cast<const unsigned char*>(part));
        }
        const XmlAttributeList list(attributes_.data(), static_cast<int>(count));
        if (kind == kRoot)
          events.Root(name, list);
        else
          events.Start(name, list);
        break;
      }
      case kEnd: events.End(); break;
      case kText: events.Text(reader.GetText()); break;
      case kCData: events.CData(reader.GetText()); break;
      default: events.Other(std::string(reader.GetText())); break;
    }
  }
}

}  // namespace morvek
