// Fuzzes the remote-configuration reader: the JSON answer of the configuration source turned
// into the game's settings.
//
// TODO: the reader of the remote answer has not landed yet. When it does, call it here with
// `text` (and the lookups the game makes of its values), and add this harness to
// fuzz/CMakeLists.txt and a seed corpus in fuzz/corpus/remote_config/.
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)text;
  return 0;
}
