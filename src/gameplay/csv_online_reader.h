// The spreadsheet CSV reader and the level-kind scanner. Authoring only: play
// never calls them.
//
// Hardened on purpose: the download has a time limit, checks the
// HTTP status and refuses an HTML error page (an empty result and a logged error instead of
// an error page parsed as data); inside quoted cells a doubled quote reads as one quote; empty
// lines are not rows; numbers parse independently of any locale (the thread's culture is never
// touched); the spreadsheet host is a build setting (PLIVANE_SHEETS_HOST).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/template.h"

#ifndef PLIVANE_SHEETS_HOST
#define PLIVANE_SHEETS_HOST "docs.google.com"
#endif

namespace plv {

using CsvRow = std::map<std::string, std::string>;
using CsvRows = std::vector<CsvRow>;

// A field table stands in for reflection: each entry names a public field and sets it from
// cell text (answering false when the text does not parse for the field's type).
template <class T>
struct CsvField {
  std::string name;
  std::function<bool(T&, const std::string&)> set;
  std::function<std::string(const T&)> get;
};

namespace CSVOnlineReader {
inline const std::string TRIM_CHARS = std::string("\"") + '\r';
inline const std::string SPLIT_RE = ",";
inline const std::string LINE_SPLIT_RE = "\n|\r";
inline const std::string comma = "\\n";

// The export endpoint's scheme and host; the build's setting unless a tool or test sets it.
void SetBaseUrl(const std::string& schemeAndHost);
const std::string& BaseUrl();
void SetTimeoutSeconds(long seconds);
// "<base>/spreadsheets/d/{sheet}/export?format=csv&id={sheet}&gid={gid}"
std::string ExportUrl(const std::string& sheet, int gid);

CsvRows ReadGSheet(const std::string& sheet, int gid);
CsvRows ReadNew(const std::string& data);
CsvRows Read(const std::optional<std::string>& data);
// The text-asset form: a missing asset logs "[ReadData] Read data null".
CsvRows ReadAsset(const std::string& resourcePath);

void SetOrAdd(CsvRow& dictionary, const std::string& key, const std::string& value);

// Locale-independent number parsing of a whole cell.
bool ParseInt(const std::string& text, int& out);
bool ParseFloat(const std::string& text, float& out);

template <class T>
bool SetFieldValue(T& obj, const std::vector<CsvField<T>>& fields, const std::string& name,
                   const std::string& value) {
  for (auto& f : fields)
    if (f.name == name) return f.set(obj, value);
  return false;
}
template <class T>
std::optional<std::string> GetFieldValue(const T& obj, const std::vector<CsvField<T>>& fields,
                                         const std::string& name) {
  for (auto& f : fields)
    if (f.name == name && f.get) return f.get(obj);
  return std::nullopt;
}
void LogPopulate(const std::string& typeName, const std::string& message);
template <class T>
T& Populate(T& obj, const CsvRow& row, const std::vector<CsvField<T>>& fields, const std::string& typeName) {
  LogPopulate(typeName, "");
  for (auto& f : fields) {
    auto it = row.find(f.name);
    if (it == row.end()) continue;
    if (!f.set(obj, it->second))
      LogPopulate(typeName, "field " + f.name + " cannot take \"" + it->second + "\"");
  }
  auto extend = row.find("extend_data");
  if (extend != row.end() && !extend->second.empty()) LogPopulate(typeName, "extend_data: " + extend->second);
  return obj;
}
template <class T>
T Create(const CsvRow& row, const std::vector<CsvField<T>>& fields, const std::string& typeName) {
  T obj{};
  Populate(obj, row, fields, typeName);
  return obj;
}
template <class T>
void ApplyRowToObject(T&, const CsvRow&) {}
}  // namespace CSVOnlineReader

struct ScanLevel {
  int boomLevel = 0;
  int CageLevel = 0;
  int Sleep = 0;
  int Egg = 0;
  int LockStandLevel = 0;
  ScanLevel() = default;
  explicit ScanLevel(const CsvRow& dict);
};

struct LevelType {
  std::vector<int> boomLevel, cageLevel, sleepLevel, eggLevel, lockStandLevel;
};

class GetTypeLevel : public eng::Component {
 public:
  std::string docID;
  int sheetID = 0;
  std::vector<ScanLevel> lsScanLevels;
  LevelType lsLevelType;
  void LoadData(const std::string& dataID);
  void Soft();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

}  // namespace plv
