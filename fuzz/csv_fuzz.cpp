// Fuzzes the spreadsheet CSV readers (the quoted one and the plain one) and the level-kind
// scan that reads their rows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gameplay/csv_online_reader.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const plv::CsvRows& rows : {plv::CSVOnlineReader::ReadNew(text), plv::CSVOnlineReader::Read(text)}) {
    for (const plv::CsvRow& row : rows) {
      plv::ScanLevel scan(row);
      for (const auto& [name, cell] : row) {
        int i = 0;
        float f = 0;
        (void)plv::CSVOnlineReader::ParseInt(cell, i);
        (void)plv::CSVOnlineReader::ParseFloat(cell, f);
      }
    }
  }
  return 0;
}
