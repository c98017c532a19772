// The CSV-keyed localisation table and the localised-text widget base.
//
// File layout (every language file):
//  - UTF-8; a record ends at a line feed or a carriage return; before each record every byte
//    below 32 is skipped (empty lines, the LF of a CRLF).
//  - In every physical line the two characters '\' 'n' become a line break before splitting.
//  - Cells are split at commas. A cell that starts with '"' is quoted: commas and line breaks
//    are text inside it, "" is one quote, the next single quote closes it. A quoted cell still
//    open at the end of a line continues on the next physical line (taken as it is), joined
//    with a line break. A comma ending a line adds no empty cell. Text between a closing quote
//    and the next comma is dropped; the first such place of a file is logged (line, column).
//  - The first record is the header: a title cell, then one language name per cell. Fewer
//    than two cells: the file is refused. Each further record is a key and one text per header
//    language; records of fewer than two cells or with an empty key are skipped.
//  - A key that comes again replaces its texts (warned about when loading into an empty table).
//  - Data that ends inside a quoted cell stops the reading; rows before it stay.
// Loading into a table that already has rows merges: new languages become new columns, filled
// from each row's first column, and the file sets only its own languages' cells.
#include "platform/localization.h"

#include <map>

#include "platform/log.h"
#include "platform/store.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace eng {

namespace {

struct Table {
  std::vector<std::string> languages;
  std::map<std::string, std::vector<std::string>> rows;  // every row has languages.size() cells
  int current = -1;
  bool lazyTried = false;
  Localization::LoadFunction load;
  Localization::FileNamer namer;  // for log lines: the file a load-function name reads
  std::vector<std::pair<Localization::Token, std::function<void()>>> listeners;
  Localization::Token nextToken = 1;
};

Table& T() {
  static Table table;
  return table;
}

class CsvReader {
 public:
  explicit CsvReader(const std::string& bytes) : data(bytes) {}
  enum class Result { Record, End, OpenQuote };

  // Where text after a closing quote was first dropped: 1-based line and column (in
  // characters) of the file as an editor shows it; line 0 when nothing was dropped.
  struct Place {
    size_t line = 0, column = 0;
  };
  Place FirstDropped() const { return dropped; }

  Result Next(std::vector<std::string>& cells) {
    cells.clear();
    while (pos < data.size() && static_cast<unsigned char>(data[pos]) < 32) ++pos;
    if (pos >= data.size()) return Result::End;
    std::string line = ReadLine();
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '"') {
        ++i;
        std::string cell;
        bool closed = false;
        while (!closed) {
          if (i >= line.size()) {
            // Still open at the end of the line: continue on the next physical line.
            if (pos >= data.size()) return Result::OpenQuote;
            line = ReadLine();
            i = 0;
            cell += '\n';
            continue;
          }
          char c = line[i];
          if (c == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
              cell += '"';
              i += 2;
            } else {
              ++i;
              closed = true;
            }
          } else {
            cell += c;
            ++i;
          }
        }
        cells.push_back(cell);
        // The closing quote is followed by a comma or the end of the line; anything else
        // before the next comma is dropped (the first place is kept for the log).
        if (i < line.size() && line[i] != ',' && dropped.line == 0) dropped = PlaceOf(i);
        while (i < line.size() && line[i] != ',') ++i;
        if (i < line.size()) ++i;  // the comma
      } else {
        size_t comma = line.find(',', i);
        if (comma == std::string::npos) {
          cells.push_back(line.substr(i));
          i = line.size();
        } else {
          cells.push_back(line.substr(i, comma - i));
          i = comma + 1;
        }
      }
    }
    return Result::Record;
  }

 private:
  // One physical line, its terminator (one CR or LF) consumed, with "\n" turned into a break.
  std::string ReadLine() {
    size_t end = pos;
    while (end < data.size() && data[end] != '\n' && data[end] != '\r') ++end;
    lineStart = pos;
    std::string line = data.substr(pos, end - pos);
    pos = end < data.size() ? end + 1 : end;
    std::string out;
    out.reserve(line.size());
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\\' && k + 1 < line.size() && line[k + 1] == 'n') {
        out += '\n';
        ++k;
      } else {
        out += line[k];
      }
    }
    return out;
  }
  // The place of index `at` of the current line as ReadLine returned it (each "\n" pair there
  // is one character shorter than in the file).
  Place PlaceOf(size_t at) const {
    Place place;
    place.line = 1;
    for (size_t k = 0; k < lineStart; ++k)
      if (data[k] == '\n' || (data[k] == '\r' && (k + 1 >= data.size() || data[k + 1] != '\n'))) ++place.line;
    size_t raw = lineStart;
    for (size_t seen = 0; seen < at && raw < data.size(); ++seen)
      raw += data[raw] == '\\' && raw + 1 < data.size() && data[raw + 1] == 'n' ? 2 : 1;
    place.column = 1;
    for (size_t k = lineStart; k < raw; ++k)
      if ((static_cast<unsigned char>(data[k]) & 0xC0) != 0x80) ++place.column;  // UTF-8 lead bytes
    return place;
  }
  const std::string& data;
  size_t pos = 0;
  size_t lineStart = 0;
  Place dropped;
};

// Texts pick their fonts (and reshape) by the language they show.
void MakeCurrent(int index) {
  Table& t = T();
  t.current = index;
  Text::SetLanguage(t.languages[index]);
}

std::string FileName(const std::string& name) {
  Table& t = T();
  return t.namer ? t.namer(name) : name;
}

void EnsureLoaded() {
  Table& t = T();
  if (t.languages.empty() && !t.lazyTried && t.load) {
    t.lazyTried = true;
    if (auto bytes = t.load("Localization")) Localization::LoadCsv(*bytes, FileName("Localization"));
  }
  if (t.current < 0 && !t.languages.empty()) MakeCurrent(0);
}

int IndexOf(const std::string& language) {
  auto& langs = T().languages;
  for (size_t i = 0; i < langs.size(); ++i)
    if (langs[i] == language) return static_cast<int>(i);
  return -1;
}

void Notify() {
  auto listeners = T().listeners;  // a listener may remove itself
  for (auto& [token, fn] : listeners)
    if (fn) fn();
}

}  // namespace

namespace Localization {

void SetLoadFunction(LoadFunction load, FileNamer namer) {
  T().load = std::move(load);
  T().namer = std::move(namer);
  T().lazyTried = false;
}

bool LoadCsv(const std::string& bytes, const std::string& source) {
  Table& t = T();
  CsvReader reader(bytes);
  // Said once per file, however many cells have stray text: enough to find and mend it.
  struct DroppedReport {
    const CsvReader& reader;
    const std::string& source;
    ~DroppedReport() {
      auto place = reader.FirstDropped();
      if (place.line == 0) return;
      Log::Warning("Localization: " + (source.empty() ? std::string("a language file") : source) + " line " +
                   std::to_string(place.line) + ", column " + std::to_string(place.column) +
                   ": text after a closing quote is dropped up to the next comma");
    }
  } report{reader, source};
  std::vector<std::string> header;
  if (reader.Next(header) != CsvReader::Result::Record || header.size() < 2) {
    Log::Warning(
        "Localization: a language file without a valid header (a title and at least one language) was "
        "not loaded");
    return false;
  }
  bool intoEmptyTable = t.rows.empty();
  std::vector<int> columns;
  for (size_t h = 1; h < header.size(); ++h) {
    int idx = IndexOf(header[h]);
    if (idx < 0) {
      t.languages.push_back(header[h]);
      idx = static_cast<int>(t.languages.size()) - 1;
      for (auto& [key, row] : t.rows) row.push_back(row.empty() ? std::string() : row[0]);
    }
    columns.push_back(idx);
  }
  if (t.current < 0 && !t.languages.empty()) MakeCurrent(0);

  std::vector<std::string> cells;
  while (true) {
    auto result = reader.Next(cells);
    if (result == CsvReader::Result::End) break;
    if (result == CsvReader::Result::OpenQuote) {
      Log::Warning("Localization: a language file ends inside a quoted cell; reading stopped there");
      return false;
    }
    if (cells.size() < 2 || cells[0].empty()) continue;
    const std::string& key = cells[0];
    auto it = t.rows.find(key);
    if (it == t.rows.end()) {
      it = t.rows.emplace(key, std::vector<std::string>(t.languages.size())).first;
    } else if (intoEmptyTable) {
      Log::Warning("Localization key '" + key + "' is already present");
    }
    for (size_t c = 0; c < columns.size(); ++c)
      it->second[columns[c]] = c + 1 < cells.size() ? cells[c + 1] : std::string();
  }
  return true;
}

std::string Get(const std::string& key) {
  EnsureLoaded();
  Table& t = T();
  auto it = t.rows.find(key);
  if (it == t.rows.end() || t.current < 0) return key;
  const auto& row = it->second;
  if (static_cast<size_t>(t.current) < row.size() && !row[t.current].empty()) return row[t.current];
  return row.empty() ? std::string() : row[0];
}

bool HasKey(const std::string& key) {
  EnsureLoaded();
  return T().rows.count(key) > 0;
}

std::string CurrentLanguage() {
  EnsureLoaded();
  Table& t = T();
  return t.current < 0 ? std::string() : t.languages[t.current];
}

bool SetCurrentLanguage(const std::string& language) {
  EnsureLoaded();
  Table& t = T();
  if (t.current >= 0 && t.languages[t.current] == language) return true;
  int idx = IndexOf(language);
  if (idx < 0 && t.load) {
    if (auto bytes = t.load(language)) LoadCsv(*bytes, FileName(language));
    idx = IndexOf(language);
  }
  if (idx < 0) {
    Log::Warning("Localization: no texts for the language '" + language + "'; the current language stays");
    return false;
  }
  MakeCurrent(idx);
  Store::Get().SetString("Language", language);
  Notify();
  return true;
}

std::vector<std::string> Languages() {
  EnsureLoaded();
  return T().languages;
}

void Clear() {
  Table& t = T();
  t.languages.clear();
  t.rows.clear();
  t.current = -1;
  t.lazyTried = false;
  t.load = nullptr;
  t.namer = nullptr;
}

Token AddLanguageChangedListener(std::function<void()> listener) {
  Token token = T().nextToken++;
  T().listeners.emplace_back(token, std::move(listener));
  return token;
}

void RemoveLanguageChangedListener(Token token) {
  auto& v = T().listeners;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == token) {
      v.erase(it);
      return;
    }
}

}  // namespace Localization

REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Localize() {
  if (key.empty()) return;
  auto* text = GetComponent<Text>();
  if (!text) return;
  text->SetText(Transform(Localization::Get(key)));
}

void LocalizedText::Deserialize(const Json& fields, TemplateReader& reader) {
  reader.Read(fields, "key", key);
}

void LocalizedText::Start() {
  Localize();
  startedOnce = true;
  if (!token) token = Localization::AddLanguageChangedListener(eng::Bind(this, &LocalizedText::Localize));
}

void LocalizedText::OnEnable() {
  if (startedOnce) Localize();
}

void LocalizedText::OnDestroy() {
  if (token) Localization::RemoveLanguageChangedListener(token);
  token = 0;
}

}  // namespace eng
