#include "platform/xml_event_pipe.h"

#include <cstdint>
#include <cstring>

namespace morvek {

namespace {

// A block is handed over once it holds this much; this many wait at most.
constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::size_t kWaitingBlocks = 4;

// What an event is written down as: its kind, then its parts.
//   R, S  attribute count (u32), the name (two pointers: local part, prefix), and each attribute:
//         its name, its value's length (u32) and the value as the parser gave it;
//   E     nothing;
//   T, C  the text's length (u32) and the text;
//   O     the name's length (u32) and the name.
enum Kind : char { kRoot = 'R', kStart = 'S', kEnd = 'E', kText = 'T', kCData = 'C', kOther = 'O' };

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

class XmlEventPipe::BlockWriter final : public XmlEvents {
 public:
  explicit BlockWriter(XmlEventPipe& pipe) : pipe_(pipe) { block_.reserve(kBlockBytes + 4096); }

  void Root(const XmlName& name, const XmlAttributeList& attributes) override {
    Element(kRoot, name, attributes);
  }
  void Start(const XmlName& name, const XmlAttributeList& attributes) override {
    Element(kStart, name, attributes);
  }
  void End() override {
    block_ += kEnd;
    Written();
  }
  void Text(std::string_view utf8) override { Piece(kText, utf8); }
  void CData(std::string_view utf8) override { Piece(kCData, utf8); }
  void Other(const std::string& name) override { Piece(kOther, name); }

  void Flush() {
    if (!block_.empty()) pipe_.Hand(block_);
  }

 private:
  void Element(Kind kind, const XmlName& name, const XmlAttributeList& attributes) {
    block_ += kind;
    Put(block_, static_cast<std::uint32_t>(attributes.size()));
    PutName(block_, name);
    for (int i = 0; i < attributes.size(); ++i) {
      PutName(block_, attributes.Name(i));
      PutText(block_, XmlEventPipe::RawValue(attributes, i));
    }
    Written();
  }
  void Piece(Kind kind, std::string_view text) {
    block_ += kind;
    PutText(block_, text);
    Written();
  }
  void Written() {
    if (block_.size() >= kBlockBytes) pipe_.Hand(block_);
  }

  XmlEventPipe& pipe_;
  std::string block_;
};

XmlEventPipe::XmlEventPipe() : writer_(std::make_unique<BlockWriter>(*this)) {}

XmlEventPipe::~XmlEventPipe() = default;

XmlEvents& XmlEventPipe::Writer() {
  return *writer_;
}

std::string_view XmlEventPipe::RawValue(const XmlAttributeList& attributes, int index) {
  const unsigned char* const* attribute = attributes.values_ + 5 * index;
  return {reinterpret_cast<const char*>(attribute[3]),
          static_cast<std::size_t>(attribute[4] - attribute[3])};
}

void XmlEventPipe::Hand(std::string& block) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stopped_ || waiting_.size() < kWaitingBlocks; });
  if (stopped_) throw Stopped{};
  waiting_.push_back(std::move(block));
  block.clear();
  if (!spare_.empty()) {
    block = std::move(spare_.back());
    spare_.pop_back();
    block.clear();
  } else {
    block.reserve(kBlockBytes + 4096);
  }
  changed_.notify_all();
}

void XmlEventPipe::Finish() {
  try {
    writer_->Flush();
  } catch (const Stopped&) {
  }
  const std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

bool XmlEventPipe::Take(std::string& block) {
  std::unique_lock lock(mutex_);
  if (block.capacity() > 0) spare_.push_back(std::move(block));
  changed_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
  if (waiting_.empty()) return false;
  block = std::move(waiting_.front());
  waiting_.pop_front();
  changed_.notify_all();
  return true;
}

void XmlEventPipe::ReplayInto(XmlEvents& events) {
  std::string block;
  try {
    while (Take(block)) Replay(block, events);
  } catch (...) {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
    throw;
  }
}

void XmlEventPipe::Replay(const std::string& block, XmlEvents& events) {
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
