#include <string>
#include <string_view>

#include "archive/archive.h"
#include "platform/ini_file.h"

namespace morvek {

std::string RedactedLocation(std::string_view location) {
  std::string text(location);
  // URI form: scheme://user:password@host...
  if (const std::size_t scheme = text.find("://"); scheme != std::string::npos) {
    const std::size_t start = scheme + 3;
    const std::size_t at = text.find('@', start);
    const std::size_t slash = text.find('/', start);
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
      const std::size_t colon = text.find(':', start);
      if (colon != std::string::npos && colon < at) text.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // A password parameter, in the query of a URI or as a key=value word.
  for (std::size_t at = text.find("password="); at != std::string::npos;
       at = text.find("password=", at + 1)) {
    const std::size_t value = at + 9;
    if (at > 0 && std::string_view("?& ").find(text[at - 1]) == std::string_view::npos) continue;
    std::size_t end = text.find_first_of("& ", value);
    if (end == std::string::npos) end = text.size();
    text.replace(value, end - value, "***");
  }
  return text;
}

std::string ArchiveLocation(const std::string& named, const std::string& settingsPath) {
  if (!named.empty()) return named;
  const std::string configured = IniFile(settingsPath).ReadString("Archive", "Path", "", 1024);
  return configured.empty() ? "morvek-archive.sqlite" : configured;
}

}  // namespace morvek
