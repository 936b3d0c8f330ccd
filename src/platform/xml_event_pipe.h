#pragma once
// The parser's events carried from the thread that parses to the thread that reads them, so that
// parsing a journal and storing it go on side by side. The parsing side writes the events down
// into blocks; the reading side replays the blocks in order. Names travel as the parser's own
// pointers (see XmlName), so the parser's names must outlive the replay.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml_document.h"

namespace morvek {

class XmlEventPipe {
 public:
  XmlEventPipe();
  ~XmlEventPipe();
  XmlEventPipe(const XmlEventPipe&) = delete;
  XmlEventPipe& operator=(const XmlEventPipe&) = delete;

  // The parsing side. The writer raises Stopped once the reading side has given up, so that the
  // parser stops too; Finish hands over what is left and ends the replay.
  struct Stopped {};
  XmlEvents& Writer();
  void Finish();

  // The reading side: replays every event until Finish, in order. When events raises, the pipe
  // stops (what the parser writes after is dropped) and the exception is passed on.
  void ReplayInto(XmlEvents& events);

 private:
  class BlockWriter;

  // An attribute's value as the parser gave it, not yet read back as the tree would.
  static std::string_view RawValue(const XmlAttributeList& attributes, int index);
  // Hands the writer's block over, waiting while a few are already waiting to be replayed.
  void Hand(std::string& block);
  // The next block to replay into block (its old one kept for the writer); false at the end.
  bool Take(std::string& block);
  void Replay(const std::string& block, XmlEvents& events);

  std::unique_ptr<BlockWriter> writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  std::vector<std::string> spare_;  // replayed blocks, for the writer to fill again
  bool finished_ = false, stopped_ = false;
  std::vector<const unsigned char*> attributes_;  // the replay's attribute pointers
};

}  // namespace morvek
