/*
 * Turns spreadsheet text into rows keyed by header name, and gathers the level numbers in those
 * rows into lists. GetTypeLevel::LoadData drives the online path: ReadGSheet downloads one sheet
 * tab, ReadNew parses it with quote handling, each row becomes a ScanLevel, and Soft spreads these
 * over the lists in lsLevelType. Read and ReadAsset are a separate, simpler path for local text,
 * which gives quotes no meaning when it splits. A failed download is logged and comes back as an
 * empty result, so callers see no rows rather than an exception. The base URL and timeout are
 * process-wide settings, read at each download, so they must be set before it.
 */
#include "gameplay/csv_online_reader.h"

#include <curl/curl.h>

#include <charconv>
#include <mutex>

#include "platform/assets.h"
#include "platform/log.h"

namespace plv {

REGISTER_COMPONENT(GetTypeLevel);

namespace CSVOnlineReader {

namespace {
// A function-local static is built on first use, so the setting is ready even if another file's
// static initializer asks for it.
std::string& Base() {
  static std::string base = std::string("https://") + PLIVANE_SHEETS_HOST;
  return base;
}
long& Timeout() {
  static long seconds = 20;
  return seconds;
}

// Strips only the characters in TRIM_CHARS, the double quote and the carriage return; spaces at
// either end stay. For example, "Egg Level"\r with its quotes becomes Egg Level.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && TRIM_CHARS.find(s[a]) != std::string::npos) ++a;
  while (b > a && TRIM_CHARS.find(s[b - 1]) != std::string::npos) --b;
  return s.substr(a, b - a);
}

// libcurl calls this once per received chunk, with user being the string set as CURLOPT_WRITEDATA.
// Returning fewer bytes than were offered makes the transfer fail, so going over the limit ends in
// ReadGSheet's error branch and not in a cut-off table.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  body->append(data, size * count);
  // A spreadsheet export is small; anything past 32 MiB is not one.
  return body->size() > (32u << 20) ? 0 : size * count;
}

// The content type settles it when it names HTML; otherwise the start of the body is checked,
// after leading whitespace and without regard to case. Fifteen characters are enough for the
// longer prefix, which has nine.
bool LooksLikeHtml(const std::string& body, const std::string& contentType) {
  if (contentType.find("text/html") != std::string::npos) return true;
  size_t i = 0;
  while (i < body.size() && (body[i] == ' ' || body[i] == '\n' || body[i] == '\r' || body[i] == '\t')) ++i;
  std::string head = body.substr(i, 15);
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("<!doctype", 0) == 0 || head.rfind("<html", 0) == 0;
}
}  // namespace

void SetBaseUrl(const std::string& schemeAndHost) { Base() = schemeAndHost; }
const std::string& BaseUrl() { return Base(); }
// libcurl reads a timeout of 0 as no limit, so zero and negative values go back to 20 seconds
// instead.
void SetTimeoutSeconds(long seconds) { Timeout() = seconds > 0 ? seconds : 20; }

std::string ExportUrl(const std::string& sheet, int gid) {
  return Base() + "/spreadsheets/d/" + sheet + "/export?format=csv&id=" + sheet +
         "&gid=" + std::to_string(gid);
}

// Blocks the calling thread until the transfer ends or times out. An empty result can mean a
// failure or a sheet without data rows; only the log tells them apart.
CsvRows ReadGSheet(const std::string& sheet, int gid) {
  static std::once_flag init;
  // Global set-up has to come before the first handle and should happen once, even if two threads
  // make their first download together.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::string url = ExportUrl(sheet, gid);
  eng::Log::Info("Load:\n" + url);
  CURL* curl = curl_easy_init();
  if (!curl) {
    eng::Log::Error("CSVOnlineReader: no HTTP client for " + url);
    return {};
  }
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);  // the export answers with a redirect
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, Timeout());
  // Connecting gets at most 10 seconds of the total: a timeout of 20 gives 10, a timeout of 5
  // gives 5.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(Timeout(), 10L));
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  // The type string belongs to the handle and is null when the server sent no such header, so it
  // is copied before the cleanup below.
  std::string contentType = type ? type : "";
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    eng::Log::Error("CSVOnlineReader: " + url + " failed: " + curl_easy_strerror(code));
    return {};
  }
  if (status != 200) {
    eng::Log::Error("CSVOnlineReader: " + url + " answered HTTP " + std::to_string(status));
    return {};
  }
  if (LooksLikeHtml(body, contentType)) {
    eng::Log::Error("CSVOnlineReader: " + url + " answered a web page, not CSV (is the sheet published?)");
    return {};
  }
  return ReadNew(body);
}

// A one-pass state machine over the characters. The text a,b then 1,"x,y" on the next line gives
// headers a and b and one row with a = 1 and b = x,y, because the comma inside the quotes is kept
// as text.
CsvRows ReadNew(const std::string& input) {
  CsvRows rows;
  // A cell is stored only at a comma or line end, so the added newline closes a last line that
  // lacks one. If the text already ends in a newline, the extra line is empty and is dropped.
  std::string data = input + "\n";
  std::vector<std::string> headers;
  CsvRow row;
  std::string cell;
  size_t column = 0;
  bool inQuotes = false;
  bool cellWasQuoted = false;
  int line = 0;
  bool lineHasContent = false;
  auto endCell = [&] {
    // A quoted cell keeps its quotes' contents as they are (a doubled quote at its end
    // included); only the carriage return of a CR LF line end goes.
    std::string v = cellWasQuoted ? cell : Trim(cell);
    if (cellWasQuoted)
      while (!v.empty() && v.back() == '\r') v.pop_back();
    if (line == 0) {
      headers.push_back(v);
    } else if (column < headers.size()) {
      // Of two columns of one name the first wins; cells past the header have no name.
      row.emplace(headers[column], v);
    }
    cell.clear();
    cellWasQuoted = false;
  };
  for (size_t k = 0; k < data.size(); ++k) {
    char c = data[k];
    // A line of bare commas counts as content and gives a row of empty values; only a line without
    // any characters but line ends is skipped.
    if (c != '\n' && c != '\r') lineHasContent = true;
    if (c == '"') {
      if (inQuotes && k + 1 < data.size() && data[k + 1] == '"') {
        cell += '"';  // a doubled quote inside quotes is one quote
        ++k;
      } else {
        inQuotes = !inQuotes;
        // Stays set after the closing quote, so endCell still knows to keep the contents
        // untrimmed. It is cleared there for the next cell.
        cellWasQuoted = true;
      }
    } else if ((c == ',' || c == '\n') && inQuotes) {
      cell += c;
    } else if (c == ',') {
      endCell();
      // Must follow endCell, which uses the column to find the header of the cell just finished.
      ++column;
    } else if (c == '\n') {
      endCell();
      // Empty lines (the usual trailing newline too) are not rows.
      if (line != 0 && lineHasContent) rows.push_back(row);
      row.clear();
      column = 0;
      inQuotes = false;
      lineHasContent = false;
      // Newlines inside quotes never get here, so a cell spanning several lines still belongs to
      // one row.
      ++line;
    } else {
      cell += c;
    }
  }
  return rows;
}

// Splits at each comma and line end, quoted or not. Header names are trimmed but values are stored
// raw, and of two columns with one name the last wins, the reverse of ReadNew.
CsvRows Read(const std::optional<std::string>& data) {
  if (!data) {
    eng::Log::Error("[ReadData] Read data null");
    return {};
  }
  std::vector<std::string> lines;
  {
    std::string current;
    for (char c : *data) {
      // A CR LF pair splits twice and leaves an empty line between, which the first-cell check
      // below drops.
      if (c == '\n' || c == '\r') {
        lines.push_back(current);
        current.clear();
      } else {
        current += c;
      }
    }
    lines.push_back(current);
  }
  if (lines.size() <= 1) return {};
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
      if (c == ',') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    out.push_back(cur);
    return out;
  };
  std::vector<std::string> headers = split(lines[0]);
  CsvRows rows;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = split(lines[i]);
    // The first column acts as the row's key: a row that leaves it blank is skipped whole, even if
    // later cells are filled.
    if (cells.empty() || cells[0].empty()) continue;
    CsvRow row;
    for (size_t j = 0; j < headers.size() && j < cells.size(); ++j) row[Trim(headers[j])] = cells[j];
    rows.push_back(std::move(row));
  }
  return rows;
}

CsvRows ReadAsset(const std::string& resourcePath) { return Read(eng::Resources::LoadText(resourcePath)); }

void SetOrAdd(CsvRow& dictionary, const std::string& key, const std::string& value) {
  dictionary[key] = value;
}

// The whole cell must be a number: " +12 " gives 12, while "12a", "1.5", an empty cell and a value
// too large for int all answer false. On failure out is left untouched, which ScanLevel relies on
// to keep its zeros.
bool ParseInt(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  // std::from_chars does not accept a leading plus, so it is stepped over first.
  if (b < e && *b == '+') ++b;
  int value = 0;
  auto [end, ec] = std::from_chars(b, e, value);
  if (ec != std::errc() || end != e || b == e) return false;
  out = value;
  return true;
}

// Follows the same rules as ParseInt. The decimal mark is a point in any locale, so "1.5" parses
// and "1,5" fails.
bool ParseFloat(const std::string& text, float& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (b < e && *b == '+') ++b;
  float value = 0;
  auto [end, ec] = std::from_chars(b, e, value);
  if (ec != std::errc() || end != e || b == e) return false;
  out = value;
  return true;
}

void LogPopulate(const std::string& typeName, const std::string& message) {
  eng::Log::Info(message.empty() ? typeName : typeName + ": " + message);
}

}  // namespace CSVOnlineReader

ScanLevel::ScanLevel(const CsvRow& dict) {
  // The first cell that is missing or not an integer ends the row; the rest stay 0.
  const std::pair<const char*, int*> columns[] = {{"Boom", &boomLevel},
                                                  {"CageLevel", &CageLevel},
                                                  {"Sleep Level", &Sleep},
                                                  {"Egg Level", &Egg},
                                                  {"LockStandLevel", &LockStandLevel}};
  for (auto& [name, field] : columns) {
    auto it = dict.find(name);
    if (it == dict.end() || !CSVOnlineReader::ParseInt(it->second, *field)) {
      eng::Log::Info(std::string("ScanLevel: column \"") + name + "\" " +
                     (it == dict.end() ? "is missing" : "holds \"" + it->second + "\", not a whole number") +
                     "; this row's later numbers stay 0");
      return;
    }
  }
}

void GetTypeLevel::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "docID", docID);
  reader.Read(f, "sheetID", sheetID);
  // Both lists are saved with the component, so a scanner keeps what earlier loads found. A
  // list of the wrong shape is logged, as any wrong field is, and left as it was.
  auto wrong = [&reader](const std::string& field, const char* expected) {
    if (!reader.quiet)
      eng::Log::Error(reader.file + ": " + reader.objectPath + ": field \"" + field + "\" should be " +
                      expected);
  };
  if (f.contains("lsScanLevels") && !f["lsScanLevels"].is_null()) {
    const eng::Json& rows = f["lsScanLevels"];
    bool objects = rows.is_array();
    // The whole list is checked before the old one is cleared, so one bad row cannot leave it half
    // replaced.
    for (size_t k = 0; objects && k < rows.size(); ++k) objects = rows[k].is_object();
    if (!objects) {
      wrong("lsScanLevels", "a list of rows");
    } else {
      lsScanLevels.clear();
      for (const auto& row : rows) {
        ScanLevel s;
        reader.Read(row, "boomLevel", s.boomLevel);
        reader.Read(row, "CageLevel", s.CageLevel);
        reader.Read(row, "Sleep", s.Sleep);
        reader.Read(row, "Egg", s.Egg);
        reader.Read(row, "LockStandLevel", s.LockStandLevel);
        lsScanLevels.push_back(s);
      }
    }
  }
  if (!f.contains("lsLevelType") || f["lsLevelType"].is_null()) return;
  const eng::Json& types = f["lsLevelType"];
  if (!types.is_object()) {
    wrong("lsLevelType", "an object of number lists");
    return;
  }
  std::pair<const char*, std::vector<int>*> lists[] = {{"boomLevel", &lsLevelType.boomLevel},
                                                       {"cageLevel", &lsLevelType.cageLevel},
                                                       {"sleepLevel", &lsLevelType.sleepLevel},
                                                       {"eggLevel", &lsLevelType.eggLevel},
                                                       {"lockStandLevel", &lsLevelType.lockStandLevel}};
  for (auto& [name, list] : lists) {
    if (!types.contains(name) || types[name].is_null()) continue;
    const eng::Json& values = types[name];
    bool whole = values.is_array();
    for (size_t k = 0; whole && k < values.size(); ++k) whole = values[k].is_number_integer();
    if (!whole) {
      wrong(std::string("lsLevelType.") + name, "a list of integers");
      // Each list stands alone: a bad one keeps its old contents and the others are still read.
      continue;
    }
    list->clear();
    for (const auto& v : values) list->push_back(v.get<int>());
  }
}

// Only the scanned rows are replaced. After a failed download they are empty, so Soft adds nothing
// and the gathered lists stay as they were.
void GetTypeLevel::LoadData(const std::string& dataID) {
  lsScanLevels.clear();
  CsvRows rows = CSVOnlineReader::ReadGSheet(dataID, sheetID);
  for (auto& row : rows) lsScanLevels.emplace_back(row);
  Soft();
}

// Each scanned row adds one number to each list, zeros included, so the numbers added by one call
// line up by position. Calling it twice on the same rows adds them twice.
void GetTypeLevel::Soft() {
  // Every load appends to what earlier loads left, as authors expect of the scanner.
  for (auto& s : lsScanLevels) {
    lsLevelType.boomLevel.push_back(s.boomLevel);
    lsLevelType.cageLevel.push_back(s.CageLevel);
    lsLevelType.sleepLevel.push_back(s.Sleep);
    lsLevelType.eggLevel.push_back(s.Egg);
    lsLevelType.lockStandLevel.push_back(s.LockStandLevel);
  }
}

}  // namespace plv
