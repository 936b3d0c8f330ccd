#pragma once
// The parser's events written down into blocks of bytes and replayed from them, so that they can
// be carried from the thread that parses to the one that reads them. Names travel as the parser's
// own pointers (see XmlName): the parser's names must outlive the replay.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml_document.h"

namespace morvek {

// Writes the events down, handing each block on to give once it is full; Flush hands on the last.
class XmlEventWriter final : public XmlEvents {
 public:
  explicit XmlEventWriter(std::function<void(std::string&&)> give);

  void Root(const XmlName& name, const XmlAttributeList& attributes) override;
  void Start(const XmlName& name, const XmlAttributeList& attributes) override;
  void End() override;
  void Text(std::string_view utf8) override;
  void CData(std::string_view utf8) override;
  void Other(const std::string& name) override;
  void Flush();

 private:
  void Element(char kind, const XmlName& name, const XmlAttributeList& attributes);
  void Piece(char kind, std::string_view text);
  void Written();

  std::function<void(std::string&&)> give_;
  std::string block_;
};

// Replays a block's events into events, in the order they were written.
class XmlEventReplay {
 public:
  void Replay(const std::string& block, XmlEvents& events);

 private:
  std::vector<const unsigned char*> attributes_;  // laid out as the parser lays them out
};

}  // namespace morvek
