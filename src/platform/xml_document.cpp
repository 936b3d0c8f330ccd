#include "platform/xml_document.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>

#include "codec/cp1251.h"
#include "codec/errors.h"
#include "platform/hand_over.h"
#include "platform/xml_event_blocks.h"
#include "platform/xml_windows1251.h"

namespace morvek {

namespace {

// The parser's global state is set up at start-up, before any thread parses: a first parse in
// several threads at once would set it up twice. The journals' own code page is decoded by table.
[[maybe_unused]] const bool kParserReady = (xmlInitParser(), RegisterWindows1251Decoding(), true);

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// What the parse found besides the tree: set by the callbacks below through ctxt->_private.
struct ParseState {
  bool doctypeRefused = false;
  std::string firstError;  // the first fatal error: later ones are often only its echoes
  int depth = 0, maxDepth = 0;
  // When reading a child of the root at a time: where the root and its children go, and what
  // the first of those calls raised.
  const std::function<void(const XmlNode&)>* root = nullptr;
  const std::function<void(const XmlNode&)>* child = nullptr;
  // Or, reading without a tree, where the events go, and the CDATA sections met since the last
  // event: sections side by side are one node of the tree, so they are handed on as one.
  XmlEvents* events = nullptr;
  std::string cdata;
  bool inCData = false;
  std::exception_ptr failure;
};

ParseState& StateOf(void* context) {
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// The register never sends a document type; refusing it keeps entity definitions (and with them
// entity expansion and external loads) out of the parser altogether.
void RefuseSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  StateOf(context).doctypeRefused = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

#if LIBXML_VERSION >= 21200
using ErrorArgument = const xmlError*;
#else
using ErrorArgument = xmlError*;
#endif

void NoteError(void* context, ErrorArgument error) {
  ParseState& state = StateOf(context);
  if (error && error->level == XML_ERR_FATAL && state.firstError.empty() && error->message) {
    std::string message = error->message;
    message.resize(std::min(message.find('\n'), message.size()));
    state.firstError = "line " + std::to_string(error->line) + ": " + message;
  }
}

// libxml2 reports encoding failures through its generic handler, past XML_PARSE_NOERROR; the
// failure reaches the caller as an XmlError anyway. The handler's type is libxml2's.
void Silent(void*, const char*, ...) {}  // NOLINT(cert-dcl50-cpp)

// Element nesting allowed in a journal; libxml2 itself stops only one level deeper.
constexpr int kMaxDepth = 256;

// No network, no entity substitution, no DTD loading; short texts stored in their nodes.
constexpr int kOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// Runs a call into the caller's code, keeping what it raises until the parser has stopped: no
// exception may pass through libxml2.
template <class Call>
void Hand(xmlParserCtxtPtr ctxt, ParseState& state, Call call) {
  if (state.failure) return;
  try {
    call();
  } catch (...) {
    state.failure = std::current_exception();
    xmlStopParser(ctxt);
  }
}

// Hands on the CDATA sections met since the last event, as one.
void HandCData(xmlParserCtxtPtr ctxt, ParseState& state) {
  if (!state.inCData) return;
  state.inCData = false;
  Hand(ctxt, state, [&] { state.events->CData(state.cdata); });
  state.cdata.clear();
}

// Hands on the root's finished children and frees them. Called between elements, where every
// child there is whole: a text node is ended by the element that follows it.
void HandChildren(xmlParserCtxtPtr ctxt, ParseState& state) {
  xmlNodePtr root = xmlDocGetRootElement(ctxt->myDoc);
  while (xmlNodePtr node = root ? root->children : nullptr) {
    Hand(ctxt, state, [&] { (*state.child)(XmlNode(node)); });
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
}

// The nesting is counted on the way; with a tree, the tree builder's own handlers run too.
void EnterElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces, const xmlChar** spaces, int attributes, int defaulted,
                  const xmlChar** values) {
  const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
  ParseState& state = StateOf(context);
  state.maxDepth = std::max(state.maxDepth, ++state.depth);
  if (state.events) {
    HandCData(ctxt, state);
    Hand(ctxt, state, [&] {
      const XmlName qualified{View(prefix), View(name)};
      const XmlAttributeList list(values, attributes);
      if (state.depth == 1)
        state.events->Root(qualified, list);
      else
        state.events->Start(qualified, list);
    });
    return;
  }
  if (!ctxt->myDoc) return;
  if (state.child && state.depth == 2) HandChildren(ctxt, state);
  xmlSAX2StartElementNs(context, name, prefix, uri, namespaces, spaces, attributes, defaulted,
                        values);
  if (state.root && state.depth == 1)
    Hand(ctxt, state, [&] { (*state.root)(XmlNode(ctxt->node)); });
}

void LeaveElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
  const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
  ParseState& state = StateOf(context);
  --state.depth;
  if (state.events) {
    HandCData(ctxt, state);
    if (state.depth >= 1) Hand(ctxt, state, [&] { state.events->End(); });
    return;
  }
  if (!ctxt->myDoc) return;
  xmlSAX2EndElementNs(context, name, prefix, uri);
  if (state.child && state.depth <= 1) HandChildren(ctxt, state);
}

void NoDocument(void*) {}

// Without a tree: the character data, comments and instructions inside the root, as events. Text
// between the root's children is left out, as the loader has no use for it.
void EventText(void* context, const xmlChar* text, int length) {
  const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
  ParseState& state = StateOf(context);
  HandCData(ctxt, state);
  if (state.depth < 2) return;
  const std::string_view utf8(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  Hand(ctxt, state, [&] { state.events->Text(utf8); });
}

void EventCData(void* context, const xmlChar* text, int length) {
  ParseState& state = StateOf(context);
  if (state.depth < 1) return;
  state.cdata.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  state.inCData = true;
}

void EventOther(void* context, const std::string& name) {
  const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
  ParseState& state = StateOf(context);
  HandCData(ctxt, state);
  if (state.depth < 1) return;
  Hand(ctxt, state, [&] { state.events->Other(name); });
}

void EventComment(void* context, const xmlChar*) {
  EventOther(context, "#comment");
}

void EventInstruction(void* context, const xmlChar* target, const xmlChar*) {
  EventOther(context, Utf8ToCp1251(View(target)));
}

enum class Build { kNothing, kTree, kChildByChild, kEvents };

}  // namespace

// The text handed to libxml2 a block at a time, as a file would be: from memory it copies the
// whole text and decodes a Windows-1251 one whole in one go, three times a journal's size held.
XmlInput XmlInputOf(std::string_view text) {
  auto rest = std::make_shared<std::string_view>(text);
  XmlInput input;
  input.read = [rest](char* buffer, std::size_t size) {
    const std::size_t n = std::min(rest->size(), size);
    std::copy_n(rest->data(), n, buffer);
    rest->remove_prefix(n);
    return n;
  };
  input.rewind = [rest, text] { *rest = text; };
  input.size = text.size();
  return input;
}

namespace {

int ReadSource(void* context, char* buffer, int length) {
  const XmlInput& input = *static_cast<const XmlInput*>(context);
  return static_cast<int>(input.read(buffer, static_cast<std::size_t>(std::max(length, 0))));
}

int CloseSource(void*) {
  return 0;
}

// Parses text with the program's options and refusals; the tree when asked for, and the reason
// the text was refused, empty when it was not. Child by child, root and child get the nodes as
// they are finished, and whatever they raise is raised here.
std::pair<xmlDocPtr, std::string> RunParser(
    const XmlInput& input, Build build, const std::function<void(const XmlNode&)>* root = nullptr,
    const std::function<void(const XmlNode&)>* child = nullptr, XmlEvents* events = nullptr,
    xmlDictPtr* names = nullptr) {
  if (input.size > INT_MAX) return {nullptr, "XML document too large"};
  input.rewind();
  // The handler is the calling thread's: each thread that parses silences its own once.
  thread_local const bool silenced = (xmlSetGenericErrorFunc(nullptr, Silent), true);
  (void)silenced;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return {nullptr, "out of memory"};
  ParseState state;
  state.root = root;
  state.child = child;
  state.events = events;
  ctxt->_private = &state;
  xmlSAXHandler& sax = *ctxt->sax;
  sax.internalSubset = RefuseSubset;
  sax.externalSubset = RefuseSubset;
  sax.serror = NoteError;
  sax.startElementNs = EnterElement;
  sax.endElementNs = LeaveElement;
  if (build == Build::kNothing || build == Build::kEvents) {
    const bool handed = build == Build::kEvents;
    sax.startDocument = NoDocument;
    sax.characters = sax.ignorableWhitespace = handed ? EventText : nullptr;
    sax.cdataBlock = handed ? EventCData : nullptr;
    sax.comment = handed ? EventComment : nullptr;
    sax.processingInstruction = handed ? EventInstruction : nullptr;
    sax.reference = nullptr;
  }
  const bool builtTree = build == Build::kTree || build == Build::kChildByChild;
  xmlDocPtr doc = xmlCtxtReadIO(ctxt, ReadSource, CloseSource, const_cast<XmlInput*>(&input),
                                nullptr, nullptr, kOptions);
  std::string message;
  if (state.failure) {
    message = "stopped";
  } else if (state.doctypeRefused) {
    message = "a document type declaration is not allowed";
  } else if ((builtTree && !doc) || !ctxt->wellFormed) {
    message = state.firstError;
    if (message.empty()) {
      const xmlError* error = xmlCtxtGetLastError(ctxt);
      message = error && error->message ? error->message : "malformed document";
      message.resize(std::min(message.find('\n'), message.size()));
      if (error) message = "line " + std::to_string(error->line) + ": " + message;
    }
  } else if (state.maxDepth > kMaxDepth) {
    message = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
  }
  if (names) {
    // The events carry the names as the parser's pointers: its dictionary outlives it.
    xmlDictReference(ctxt->dict);
    *names = ctxt->dict;
  }
  xmlFreeParserCtxt(ctxt);
  if ((!message.empty() || build != Build::kTree) && doc) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (state.failure) std::rethrow_exception(state.failure);
  return {doc, message.empty() ? message : "XML parse error, " + message};
}

// A name as written in the document, with its namespace prefix.
std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  if (ns && ns->prefix)
    return Utf8ToCp1251(std::string(View(ns->prefix)) + ":" + std::string(View(name)));
  return Utf8ToCp1251(View(name));
}

}  // namespace

std::string XmlValue::Text() const {
  return Utf8ToCp1251Strict(Utf8());
}

std::string XmlAttribute::Name() const {
  return QualifiedName(attr_->ns, attr_->name);
}

XmlValue XmlAttribute::Value() const {
  const xmlNode* child = attr_->children;
  if (child && !child->next && child->type == XML_TEXT_NODE)  // the usual case: no copy by libxml2
    return XmlValue::Borrow(View(child->content));
  xmlChar* text = xmlNodeListGetString(attr_->doc, attr_->children, 1);
  XmlValue value{std::string(View(text))};
  xmlFree(text);
  return value;
}

XmlAttribute XmlAttribute::Next() const {
  return XmlAttribute(attr_->next);
}

std::string XmlNode::Name() const {
  switch (node_->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_COMMENT_NODE: return "#comment";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_ELEMENT_NODE: return QualifiedName(node_->ns, node_->name);
    default: return Utf8ToCp1251(View(node_->name));
  }
}

bool XmlNode::IsTextElement() const {
  const xmlNode* child = node_->children;
  return node_->type == XML_ELEMENT_NODE && child && !child->next &&
         (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE);
}

XmlValue XmlNode::Text() const {
  const xmlNode* source = node_->type == XML_ELEMENT_NODE ? node_->children : node_;
  return XmlValue::Borrow(View(source ? source->content : nullptr));
}

XmlAttribute XmlNode::FirstAttribute() const {
  return XmlAttribute(node_->type == XML_ELEMENT_NODE ? node_->properties : nullptr);
}

bool XmlNode::HasChildNodes() const {
  return node_->children != nullptr;
}

XmlNode XmlNode::FirstChild() const {
  return XmlNode(node_->children);
}

XmlNode XmlNode::Next() const {
  return XmlNode(node_->next);
}

void XmlDocument::Free::operator()(_xmlDoc* doc) const {
  xmlFreeDoc(doc);
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  auto [doc, message] = RunParser(XmlInputOf(text), Build::kTree);
  if (!message.empty()) throw XmlError(message);
  XmlDocument result;
  result.doc_.reset(doc);
  return result;
}

XmlNode XmlDocument::DocumentElement() const {
  return XmlNode(xmlDocGetRootElement(doc_.get()));
}

namespace {

// Reads the text's events as RunParser does, but parses on a thread of its own while the events
// are replayed on this one; gives the reason the text was refused, empty when it was not. What the
// events raise, or else what the parser did, is raised once the parser has stopped.
std::string ReadEventsAside(const XmlInput& input, XmlEvents& events) {
  // A short text (a document) is parsed sooner than a thread is started for it.
  constexpr std::uint64_t kAsideFrom = 1 << 20;
  if (input.size < kAsideFrom)
    return RunParser(input, Build::kEvents, nullptr, nullptr, &events).second;
  std::string message;
  xmlDictPtr names = nullptr;
  const std::unique_ptr<xmlDictPtr, void (*)(xmlDictPtr*)> freeNames(
      &names, [](xmlDictPtr* dict) { xmlDictFree(*dict); });
  XmlEventReplay replay;
  MakeAside<std::string, 1>(
      [&](const std::function<void(std::string &&)>& give) {
        XmlEventWriter writer(give);
        message = RunParser(input, Build::kEvents, nullptr, nullptr, &writer, &names).second;
        writer.Flush();
      },
      [&](std::string&& block) { replay.Replay(block, events); });
  return message;
}

}  // namespace

void ReadXmlStream(std::string_view text, const std::function<void(const XmlNode&)>& root,
                   const std::function<void(const XmlNode&)>& child) {
  const XmlInput input = XmlInputOf(text);
  if (const std::string message = RunParser(input, Build::kNothing).second; !message.empty())
    throw XmlError(message);
  // The text passed the same parser: only running out of memory can refuse it now.
  if (const std::string message = RunParser(input, Build::kChildByChild, &root, &child).second;
      !message.empty())
    throw XmlError(message);
}

void ReadXmlChildren(std::string_view text, const std::function<void(const XmlNode&)>& root,
                     const std::function<void(const XmlNode&)>& child) {
  if (const std::string message =
          RunParser(XmlInputOf(text), Build::kChildByChild, &root, &child).second;
      !message.empty())
    throw XmlError(message);
}

void ReadXmlEvents(const XmlInput& input, XmlEvents& events) {
  if (const std::string message = RunParser(input, Build::kNothing).second; !message.empty())
    throw XmlError(message);
  // The text passed the same parser: only running out of memory can refuse it now.
  if (const std::string message = ReadEventsAside(input, events); !message.empty())
    throw XmlError(message);
}

void ReadXmlEventsOrUndo(const XmlInput& input, XmlEvents& events,
                         const std::function<void()>& undo) {
  std::string message;
  try {
    message = ReadEventsAside(input, events);
  } catch (...) {
    // What the events stored stands only if the whole text is well-formed.
    if (std::string check = RunParser(input, Build::kNothing).second; !check.empty()) {
      undo();
      throw XmlError(check);
    }
    throw;
  }
  if (message.empty()) return;
  undo();
  // The reason as the check of the whole text gives it, so that it reads as ReadXmlEvents'.
  if (std::string check = RunParser(input, Build::kNothing).second; !check.empty()) message = check;
  throw XmlError(message);
}

std::string_view XmlName::Text(std::string& scratch) const {
  if (prefix.empty() && std::all_of(local.begin(), local.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return local;
  scratch = prefix.empty() ? Utf8ToCp1251(local)
                           : Utf8ToCp1251(std::string(prefix) + ":" + std::string(local));
  return scratch;
}

XmlName XmlAttributeList::Name(int index) const {
  const unsigned char* const* attribute = values_ + std::ptrdiff_t{5} * index;
  return {View(attribute[1]), View(attribute[0])};
}

std::string_view XmlAttributeList::RawValue(int index) const {
  const unsigned char* const* attribute = values_ + std::ptrdiff_t{5} * index;
  return {reinterpret_cast<const char*>(attribute[3]),
          static_cast<size_t>(attribute[4] - attribute[3])};
}

XmlValue XmlAttributeList::Value(int index, std::string& scratch) const {
  const std::string_view raw = RawValue(index);
  if (raw.find('&') == std::string_view::npos) return XmlValue::Borrow(raw);
  // The parser hands every ampersand of a value, written as a reference or not, on as "&#38;",
  // for the tree builder to read back; nothing else in a value is a reference by then.
  constexpr std::string_view kAmpersand = "&#38;";
  scratch.clear();
  for (std::size_t at = 0; at < raw.size();) {
    if (raw.compare(at, kAmpersand.size(), kAmpersand) == 0) {
      scratch += '&';
      at += kAmpersand.size();
    } else {
      scratch += raw[at++];
    }
  }
  return XmlValue::Borrow(scratch);
}

}  // namespace morvek
