#pragma once
// Reads a journal as the parser meets it, in document order, and stores every attribute value and
// used element text straight into the model, as a depth-first walk of its tree would. Documents
// accumulate across loads until rq.Clear().
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal/document.h"
#include "journal/typ_work.h"
#include "platform/xml_document.h"

namespace morvek {

class Loader final : public XmlEvents {
 public:
  Loader(rq& model, control& cursor) : rq_(model), control_(cursor) {}

  // The root's attributes are read as the cursor's element (normally RQ); the root itself is not
  // entered. A conversion error stops the load; what was stored before it stays.
  void Root(const XmlName& name, const XmlAttributeList& attributes) override;
  void Start(const XmlName& name, const XmlAttributeList& attributes) override;
  void End() override;
  void Text(std::string_view utf8) override;
  void CData(std::string_view utf8) override;
  void Other(const std::string& name) override;

  void StoreValue(int code, const XmlValue& value);

 private:
  // What the element that waits for its first child has had inside it so far.
  enum class Content { kNothing, kText, kCData };

  dat& Document() { return rq_.dats[rq_.doc_index]; }
  check& Receipt() {
    dat& d = Document();
    return d.checks[d.check_key];
  }
  zvit& ZReport() {
    dat& d = Document();
    return d.zvits[d.zvit_key];
  }
  // Closes the element entered last (advances the key counters of its kind) and enters the one
  // CODE names.
  void Enter(int code);
  // The code of an element's name (ELEMENT -1) or of an attribute's name of ELEMENT.
  int CodeOf(const XmlName& name, int element);
  void AdvanceCounters();
  void ReadAttributes(const XmlAttributeList& attributes);
  // The waiting element learns whether its only child was a text: ENDED when it has closed.
  void Settle(bool ended);
  void StoreReceiptLine(int code, const XmlValue& value);
  void StoreZReportTotal(int code, const XmlValue& value);

  rq& rq_;
  control& control_;
  // An element whose text is stored (MAC, TS, L, H) stores it before its attributes, and whether
  // it has one is known only at its first child or its end: until then it waits, its attributes
  // kept here (codes and UTF-8 values; the first kept_count of them).
  bool waiting_ = false;
  Content content_ = Content::kNothing;
  std::string text_;
  std::vector<std::pair<int, std::string>> kept_;
  std::size_t kept_count_ = 0;
  std::string name_scratch_, value_scratch_;
  // The codes of the names met in this read, by the parser's pointers to them: looked up once.
  struct KnownName {
    const char* local = nullptr;
    const char* prefix = nullptr;
    int element = 0;
    int code = 0;
  };
  std::array<KnownName, 256> known_{};
};

// Loads a journal text into the model a child of the root at a time, so that the parsed tree
// never holds more than one document. A text that is not well-formed raises XmlError and loads
// nothing.
void LoadJournalText(rq& model, control& cursor, std::string_view text);
// The same for a journal read a block at a time (a file), never held whole.
void LoadJournalText(rq& model, control& cursor, const XmlInput& input);

}  // namespace morvek
