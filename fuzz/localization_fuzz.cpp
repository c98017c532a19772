// Fuzzes the language-file reader: any bytes as a file, then the lookups the screens make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/localization.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  eng::Localization::Clear();
  // A second file merges into the first: split the input in two at its first form feed.
  size_t split = bytes.find('\f');
  eng::Localization::LoadCsv(bytes.substr(0, split));
  if (split != std::string::npos) eng::Localization::LoadCsv(bytes.substr(split + 1));
  for (const std::string& language : eng::Localization::Languages()) {
    eng::Localization::SetCurrentLanguage(language);
    (void)eng::Localization::Get("s_play");
    (void)eng::Localization::Get("");
  }
  (void)eng::Localization::CurrentLanguage();
  return 0;
}
