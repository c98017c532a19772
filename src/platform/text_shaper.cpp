// Text shaping: font fallback chain, bidi reordering, line breaking, and the texture cache.
#include "platform/text_shaper.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/log.h"

namespace eng {

std::string TextRequest::Key() const {
  std::string key;
  key.reserve(text.size() + 48);
  key += face;
  key += '|';
  key += language.empty() ? TextShaper::Language() : language;
  key += '|';
  key += std::to_string(pixelSize);
  key += bold ? "|b|" : "|r|";
  key += std::to_string(wrapWidth);
  key += '|';
  key += std::to_string(align);
  key += '|';
  key += std::to_string(outline);
  key += '|';
  key += text;
  return key;
}

namespace {

struct Face {
  std::string path;
  long index = 0;
  bool boldFile = false;  // a real bold face: no synthetic emboldening on top
};

struct FontKey {
  int face, pixels, outline;
  bool bold;
  bool operator<(const FontKey& o) const {
    return std::tie(face, pixels, outline, bold) < std::tie(o.face, o.pixels, o.outline, o.bold);
  }
};

// One font of fonts.json's chain: regular and bold files, and per-language collection faces.
struct Entry {
  std::string id;
  std::string path, boldPath;
  long index = 0;
  std::map<std::string, long> indexByLanguage;
};

struct State {
  bool configured = false;
  std::vector<Face> faces;
  std::vector<Entry> entries;
  std::map<std::string, std::string> primary;  // language -> entry id
  bool hasDisplay = false;
  Entry display;
  std::vector<std::string> displayLanguages;  // empty: every language
  std::string language;
  std::map<std::string, std::vector<int>> chains;  // by face|language|bold
  std::map<FontKey, TTF_Font*> fonts;
  std::vector<std::unordered_map<uint32_t, bool>> coverage;  // per face
  std::unordered_map<std::string, std::weak_ptr<const ShapedText>> cache;
  size_t purgeAt = 256;
  std::unordered_map<std::string, Vec2> measures;
  uint64_t renderCount = 0;
};

State& S() {
  // Never destroyed: the open fonts live as long as the process, and destroying the cache at
  // exit would only drop the last pointers to them (a leak report) or close them after SDL_ttf.
  static State* state = new State();
  return *state;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

int AddFace(const Face& f) {
  auto& faces = S().faces;
  for (size_t i = 0; i < faces.size(); ++i)
    if (faces[i].path == f.path && faces[i].index == f.index) return static_cast<int>(i);
  faces.push_back(f);
  S().coverage.emplace_back();
  return static_cast<int>(faces.size()) - 1;
}

std::string ResolveFontPath(const nlohmann::json& e, const char* assetKey, const char* systemKey) {
  if (e.contains(assetKey) && e[assetKey].is_string()) {
    std::string v = e[assetKey].get<std::string>();
    if (!v.empty() && v.front() == '/') return FileExists(v) ? v : "";
    return Resources::Resolve(v);
  }
  if (systemKey && e.contains(systemKey) && e[systemKey].is_string()) {
    std::string v = e[systemKey].get<std::string>();
    return FileExists(v) ? v : "";
  }
  return "";
}

// One entry of fonts.json: {"file": asset path} or {"system": absolute path}, with an optional
// "bold" file, "index" (face of a collection) and "indexByLanguage"; or a bare asset path.
bool ReadEntry(const nlohmann::json& e, Entry& out) {
  if (e.is_string())
    out.path = Resources::Resolve(e.get<std::string>());
  else if (e.is_object()) {
    out.path = ResolveFontPath(e, "file", "system");
    out.boldPath = ResolveFontPath(e, "bold", nullptr);
    if (e.contains("id") && e["id"].is_string()) out.id = e["id"].get<std::string>();
    if (e.contains("index") && e["index"].is_number_integer()) out.index = e["index"].get<long>();
    if (e.contains("indexByLanguage") && e["indexByLanguage"].is_object())
      for (auto& [lang, v] : e["indexByLanguage"].items())
        if (v.is_number_integer()) out.indexByLanguage[lang] = v.get<long>();
  }
  if (!FileExists(out.path)) {
    Log::Warning("Fonts/fonts.json: font " + e.dump() + " not found; skipped");
    return false;
  }
  if (!out.boldPath.empty() && !FileExists(out.boldPath)) out.boldPath.clear();
  return true;
}

void DefaultChain() {
  // Debian's Noto packages (fonts-noto-core, fonts-noto-cjk): Latin, Cyrillic and
  // Vietnamese first, then the scripts it lacks.
  const char* names[] = {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf", "NotoSansThai-Regular.ttf",
                         "NotoSansDevanagari-Regular.ttf", "NotoSansCJK-Regular.ttc"};
  const char* dirs[] = {"/usr/share/fonts/truetype/noto/", "/usr/share/fonts/opentype/noto/",
                        "/usr/share/fonts/truetype/noto-cjk/", "/usr/share/fonts/opentype/noto-cjk/"};
  for (const char* n : names) {
    bool found = false;
    for (const char* d : dirs) {
      std::string p = std::string(d) + n;
      if (FileExists(p)) {
        Entry e;
        e.path = p;
        S().entries.push_back(e);
        found = true;
        break;
      }
    }
    if (!found)
      Log::Warning(std::string("text: system font ") + n + " not found; some scripts will show boxes");
  }
}

void Configure() {
  State& s = S();
  if (s.configured) return;
  s.configured = true;
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
  if (auto text = Resources::LoadText("Fonts/fonts.json")) {
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Log::Warning("Fonts/fonts.json: not a JSON object; using the system Noto fonts");
    } else {
      if (j.contains("chain") && j["chain"].is_array())
        for (auto& e : j["chain"]) {
          Entry entry;
          if (ReadEntry(e, entry)) s.entries.push_back(entry);
        }
      if (j.contains("primary") && j["primary"].is_object())
        for (auto& [lang, id] : j["primary"].items())
          if (id.is_string()) s.primary[lang] = id.get<std::string>();
      if (j.contains("display")) {
        s.hasDisplay = ReadEntry(j["display"], s.display);
        const auto& d = j["display"];
        if (d.is_object() && d.contains("languages") && d["languages"].is_array())
          for (auto& l : d["languages"])
            if (l.is_string()) s.displayLanguages.push_back(l.get<std::string>());
      }
    }
  }
  if (s.entries.empty()) DefaultChain();
}

void AppendEntry(std::vector<int>& chain, const Entry& e, const std::string& language, bool bold) {
  Face f;
  auto idx = e.indexByLanguage.find(language);
  f.index = idx != e.indexByLanguage.end() ? idx->second : e.index;
  if (bold && !e.boldPath.empty()) {
    f.path = e.boldPath;
    f.boldFile = true;
  } else
    f.path = e.path;
  int id = AddFace(f);
  if (std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
}

// The chain of a language: its primary font first, then the others in order. Titles use the
// display face only in the languages it was drawn for; elsewhere the chain's bold faces.
const std::vector<int>& Chain(const std::string& face, const std::string& language, bool bold) {
  Configure();
  State& s = S();
  std::string key = face + "|" + language + (bold ? "|b" : "|r");
  auto it = s.chains.find(key);
  if (it != s.chains.end()) return it->second;
  std::vector<int> chain;
  bool display = false;
  if (face == "display" && s.hasDisplay) {
    display =
        s.displayLanguages.empty() || language.empty() ||
        std::find(s.displayLanguages.begin(), s.displayLanguages.end(), language) != s.displayLanguages.end();
    if (display) AppendEntry(chain, s.display, language, bold);
  }
  bool chainBold = bold || (face == "display" && !display);
  auto primary = s.primary.find(language);
  if (primary != s.primary.end())
    for (const Entry& e : s.entries)
      if (e.id == primary->second) AppendEntry(chain, e, language, chainBold);
  for (const Entry& e : s.entries) AppendEntry(chain, e, language, chainBold);
  return s.chains[key] = std::move(chain);
}

// Numbers and signs alone ("12", "02:00", "+1", "50%"): the same faces in every language, so a
// level number or a timer has one size whatever language is chosen (an Arabic or Thai face's
// own Latin digits are drawn smaller than the Latin face's).
bool LanguageNeutral(const std::string& utf8) {
  if (utf8.empty()) return false;
  for (unsigned char c : utf8)
    if (c >= 0x80 || std::isalpha(c)) return false;
  return true;
}

const std::string& RequestLanguage(const TextRequest& r) {
  return r.language.empty() ? S().language : r.language;
}

const std::vector<int>& Chain(const TextRequest& r) {
  static const std::string neutral;
  const std::string& language = LanguageNeutral(r.text) ? neutral : RequestLanguage(r);
  return Chain(r.face, language, r.bold || r.face == "display");
}

// The language's locale for ICU's line and word rules (its dictionaries: Japanese, Chinese,
// Korean, Thai words).
const char* BreakLocale(const std::string& language) {
  if (language == "Japanese") return "ja";
  if (language == "Korean") return "ko";
  if (language == "Chinese") return "zh";
  if (language == "Thai") return "th";
  return "";
}

TTF_Font* Font(int face, int pixels, bool bold, int outline) {
  State& s = S();
  FontKey key{face, pixels, outline, bold};
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(s.faces[face].path.c_str(), pixels, s.faces[face].index);
  if (!f)
    Log::Warning("text: cannot open " + s.faces[face].path + ": " + TTF_GetError());
  else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (bold && !s.faces[face].boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  s.fonts[key] = f;
  return f;
}

bool Provides(int face, uint32_t cp) {
  auto& cov = S().coverage[face];
  auto it = cov.find(cp);
  if (it != cov.end()) return it->second;
  TTF_Font* f = Font(face, 16, false, 0);
  bool has = f && TTF_GlyphIsProvided32(f, cp);
  cov[cp] = has;
  return has;
}

bool Ignorable(uint32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return true;
  int8_t type = u_charType(static_cast<UChar32>(cp));
  return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
         u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// A soft hyphen marks where a long word (a German compound) may be broken: shown as a hyphen
// at the end of a line broken there, and nothing anywhere else.
constexpr uint32_t kSoftHyphen = 0xAD;

bool SpaceOrSoftHyphen(uint32_t cp) {
  return cp == kSoftHyphen || cp == ' ' || u_isWhitespace(static_cast<UChar32>(cp));
}

// A line may start at `i` after a soft hyphen only inside a word: a letter before the hyphen
// and one after it. A text of soft hyphens alone, or one at a word's edge, breaks nothing.
bool SoftHyphenBreak(const std::vector<uint32_t>& cps, int i) {
  const int n = static_cast<int>(cps.size());
  return i >= 2 && i < n && cps[i - 1] == kSoftHyphen && !SpaceOrSoftHyphen(cps[i - 2]) &&
         !SpaceOrSoftHyphen(cps[i]);
}

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c >> 5) == 6)
      len = 2, cp = c & 0x1F;
    else if ((c >> 4) == 14)
      len = 3, cp = c & 0x0F;
    else if ((c >> 3) == 30)
      len = 4, cp = c & 0x07;
    else
      len = 0;  // stray continuation byte
    if (len == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (i + len > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

void Encode(uint32_t cp, std::string& out) {
  if (cp < 0x80)
    out += static_cast<char>(cp);
  else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Han, kana, hangul and bopomofo shape alike and share fonts; keeping them one run saves
// splitting Japanese into dozens of tiny pieces.
int ScriptGroup(uint32_t cp) {
  UErrorCode err = U_ZERO_ERROR;
  UScriptCode sc = uscript_getScript(static_cast<UChar32>(cp), &err);
  if (U_FAILURE(err)) return USCRIPT_COMMON;
  switch (sc) {
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_KATAKANA_OR_HIRAGANA: return USCRIPT_HAN;
    default: return sc;
  }
}

struct Item {
  int start = 0, end = 0;  // code point indices in the paragraph
  int face = 0;
  int level = 0;
  int script = USCRIPT_COMMON;
  int width = 0;
  std::string utf8;
};

// One paragraph (no newlines) with its per-character analysis.
struct Paragraph {
  std::vector<uint32_t> cps;
  std::vector<FriBidiLevel> levels;
  std::vector<int> faces, scripts;
  std::vector<int> breaks;  // allowed line starts, ascending, ending with cps.size()
};

struct Line {
  std::vector<Item> items;  // visual order
  int width = 0, ascent = 0, descent = 0, height = 0;
};

struct Layout {
  std::vector<Line> lines;
  int width = 0, height = 0;
  int missing = 0;
};

class Shaper {
 public:
  explicit Shaper(const TextRequest& r) : req(r), chain(Chain(r)) {}

  Layout Run() {
    Layout layout;
    if (chain.empty()) return layout;
    primary = Font(chain[0], req.pixelSize, req.bold, 0);
    if (!primary) return layout;
    std::vector<uint32_t> all = Decode(req.text);
    std::vector<uint32_t> current;
    auto flush = [&] {
      Paragraph p = Analyse(current, layout.missing);
      BreakLines(p, layout);
      current.clear();
    };
    for (uint32_t cp : all) {
      if (cp == '\r') continue;
      if (cp == '\n' || cp == 0x2029)
        flush();
      else
        current.push_back(cp == '\t' ? ' ' : cp);
    }
    flush();
    for (auto& l : layout.lines) {
      layout.width = std::max(layout.width, l.width);
      layout.height += l.height;
    }
    return layout;
  }

  const TextRequest& req;
  const std::vector<int>& chain;
  TTF_Font* primary = nullptr;

  TTF_Font* FontFor(const Item& it, int outline = 0) {
    TTF_Font* f = Font(it.face, req.pixelSize, req.bold, outline);
    if (!f) return nullptr;
    TTF_SetFontDirection(f, (it.level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    const char* name = uscript_getShortName(static_cast<UScriptCode>(it.script));
    if (name && std::strlen(name) == 4 && it.script != USCRIPT_COMMON && it.script != USCRIPT_INHERITED)
      TTF_SetFontScriptName(f, name);
    else
      TTF_SetFontScriptName(f, "Latn");
    return f;
  }

  // Soft hyphens are left out of what is shaped: they take no room and draw nothing.
  std::string Utf8(const Paragraph& p, const Item& it) const {
    std::string s;
    for (int i = it.start; i < it.end; ++i)
      if (p.cps[i] != kSoftHyphen) Encode(p.cps[i], s);
    return s;
  }

 private:
  Paragraph Analyse(const std::vector<uint32_t>& cps, int& missing) {
    Paragraph p;
    p.cps = cps;
    int n = static_cast<int>(cps.size());
    p.levels.assign(n, 0);
    p.faces.assign(n, chain[0]);
    p.scripts.assign(n, USCRIPT_COMMON);
    if (n == 0) {
      p.breaks = {0};
      return p;
    }
    // Embedding levels, paragraph direction from the first strong character.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(cps.data()), n, types.data());
    fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(cps.data()), n, types.data(),
                              brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, p.levels.data()))
      std::fill(p.levels.begin(), p.levels.end(), 0);

    // Scripts: common and inherited characters take their neighbour's script.
    int last = USCRIPT_COMMON;
    for (int i = 0; i < n; ++i) {
      int sc = ScriptGroup(cps[i]);
      if (sc == USCRIPT_COMMON || sc == USCRIPT_INHERITED) sc = last;
      p.scripts[i] = sc;
      if (sc != USCRIPT_COMMON) last = sc;
    }
    int next = USCRIPT_COMMON;
    for (int i = n - 1; i >= 0; --i) {
      if (p.scripts[i] == USCRIPT_COMMON)
        p.scripts[i] = next;
      else
        next = p.scripts[i];
    }

    // Fonts: the first of the chain that has the glyph; marks, joiners and spaces stay with
    // the font before them when it has them, so clusters are never split across fonts.
    for (int i = 0; i < n; ++i) {
      uint32_t cp = cps[i];
      int8_t type = u_charType(static_cast<UChar32>(cp));
      bool attach = Ignorable(cp) || type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
                    type == U_ENCLOSING_MARK || type == U_SPACE_SEPARATOR ||
                    ScriptGroup(cp) == USCRIPT_COMMON;
      if (i > 0 && attach && (Ignorable(cp) || Provides(p.faces[i - 1], cp))) {
        p.faces[i] = p.faces[i - 1];
        continue;
      }
      bool found = false;
      for (int f : chain)
        if (Provides(f, cp)) {
          p.faces[i] = f;
          found = true;
          break;
        }
      if (!found) {
        if (!Ignorable(cp)) ++missing;
        p.faces[i] = i > 0 ? p.faces[i - 1] : chain[0];
      }
    }
    // Leading common characters follow the first real run's font where it has them.
    for (int i = n - 2; i >= 0; --i)
      if (ScriptGroup(cps[i]) == USCRIPT_COMMON && p.faces[i] != p.faces[i + 1] &&
          Provides(p.faces[i + 1], cps[i]) && (i == 0 || ScriptGroup(cps[i - 1]) == USCRIPT_COMMON))
        p.faces[i] = p.faces[i + 1];

    // Line-break opportunities (ICU: spaces, and anywhere sensible in CJK and Thai).
    if (req.wrapWidth > 0) {
      std::vector<UChar> u16;
      std::vector<int> u16ToCp;
      for (int i = 0; i < n; ++i) {
        UChar32 c = static_cast<UChar32>(cps[i]);
        if (c > 0xFFFF) {
          u16.push_back(static_cast<UChar>(0xD7C0 + (c >> 10)));
          u16.push_back(static_cast<UChar>(0xDC00 | (c & 0x3FF)));
          u16ToCp.push_back(i);
          u16ToCp.push_back(i);
        } else {
          u16.push_back(static_cast<UChar>(c));
          u16ToCp.push_back(i);
        }
      }
      u16ToCp.push_back(n);
      UErrorCode err = U_ZERO_ERROR;
      UBreakIterator* bi = ubrk_open(UBRK_LINE, BreakLocale(RequestLanguage(req)), u16.data(),
                                     static_cast<int32_t>(u16.size()), &err);
      if (U_FAILURE(err) || !bi) {
        // A locale this ICU lacks: the default rules still break between words.
        if (bi) ubrk_close(bi);
        err = U_ZERO_ERROR;
        bi = ubrk_open(UBRK_LINE, "", u16.data(), static_cast<int32_t>(u16.size()), &err);
      }
      if (U_SUCCESS(err) && bi) {
        // A line may break only where a word ends: ICU's line rules alone allow a break
        // between any two kana (プライバシーポ|リシー); its word rules know Japanese, Korean
        // and Thai words from their dictionaries.
        std::vector<char> wordEdge(u16.size() + 1, 0);
        UErrorCode werr = U_ZERO_ERROR;
        const char* locale = BreakLocale(RequestLanguage(req));
        UBreakIterator* words =
            ubrk_open(UBRK_WORD, locale, u16.data(), static_cast<int32_t>(u16.size()), &werr);
        if (U_SUCCESS(werr) && words) {
          for (int32_t b = ubrk_first(words); b != UBRK_DONE; b = ubrk_next(words)) wordEdge[b] = 1;
        } else {
          std::fill(wordEdge.begin(), wordEdge.end(), 1);
        }
        if (words) ubrk_close(words);
        // Inside a word, a soft hyphen is a break too (ICU's line rules allow one after it). No
        // line ends before the first thing it would show.
        int firstShown = 0;
        while (firstShown < n && SpaceOrSoftHyphen(cps[firstShown])) ++firstShown;
        for (int32_t b = ubrk_first(bi); b != UBRK_DONE; b = ubrk_next(bi)) {
          const int at = u16ToCp[b];
          if (at <= firstShown) continue;
          const bool joint =
              at >= 2 && at < n && cps[at - 1] == kSoftHyphen && !SpaceOrSoftHyphen(cps[at - 2]);
          if (joint ? SoftHyphenBreak(cps, at) : wordEdge[b] != 0) p.breaks.push_back(at);
        }
        ubrk_close(bi);
      }
    }
    if (p.breaks.empty() || p.breaks.back() != n) p.breaks.push_back(n);
    return p;
  }

  // A line's end without its spaces and soft hyphens.
  int TrimEnd(const Paragraph& p, int start, int end) const {
    while (end > start && SpaceOrSoftHyphen(p.cps[end - 1])) --end;
    return end;
  }

  // The items of the line [start, lineEnd): the line's end trimmed of spaces, and a hyphen
  // drawn at its end when the line was broken at a soft hyphen.
  std::vector<Item> Itemize(const Paragraph& p, int start, int lineEnd) {
    const int end = TrimEnd(p, start, lineEnd);
    const bool hyphen = end > start && SoftHyphenBreak(p.cps, lineEnd);
    std::vector<Item> items;
    for (int i = start; i < end; ++i) {
      if (!items.empty()) {
        Item& b = items.back();
        if (b.face == p.faces[i] && b.level == p.levels[i] && b.script == p.scripts[i]) {
          b.end = i + 1;
          continue;
        }
      }
      Item it;
      it.start = i;
      it.end = i + 1;
      it.face = p.faces[i];
      it.level = p.levels[i];  // NOLINT(bugprone-signed-char-misuse): bidi levels are small signed values
      it.script = p.scripts[i];
      items.push_back(it);
    }
    for (auto& it : items) {
      int w = 0, h = 0;
      it.utf8 = Utf8(p, it);
      if (hyphen && it.start <= end - 1 && end - 1 < it.end) it.utf8 += '-';
      TTF_Font* f = FontFor(it);
      if (f) TTF_SizeUTF8(f, it.utf8.c_str(), &w, &h);
      it.width = w;
    }
    return items;
  }

  int Width(const Paragraph& p, int start, int end) {
    int w = 0;
    for (auto& it : Itemize(p, start, end)) w += it.width;
    return w;
  }

  void EmitLine(const Paragraph& p, int start, int end, Layout& layout) {
    Line line;
    line.items = Itemize(p, start, end);
    // Rule L2 of the bidi algorithm on whole runs: from the highest level down to the lowest
    // odd one, reverse every stretch at or above it. Each run is shaped in its own direction.
    int maxLevel = 0, minOdd = 1000;
    for (auto& it : line.items) {
      maxLevel = std::max(maxLevel, it.level);
      if (it.level & 1) minOdd = std::min(minOdd, it.level);
    }
    for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev) {
      size_t i = 0;
      while (i < line.items.size()) {
        if (line.items[i].level < lev) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < line.items.size() && line.items[j].level >= lev) ++j;
        std::reverse(line.items.begin() + i, line.items.begin() + j);
        i = j;
      }
    }
    line.ascent = TTF_FontAscent(primary);
    line.descent = -TTF_FontDescent(primary);
    for (auto& it : line.items) {
      line.width += it.width;
      if (TTF_Font* f = Font(it.face, req.pixelSize, req.bold, 0)) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(f));
        line.descent = std::max(line.descent, -TTF_FontDescent(f));
      }
    }
    line.height = std::max(TTF_FontLineSkip(primary), line.ascent + line.descent);
    layout.lines.push_back(std::move(line));
  }

  void BreakLines(const Paragraph& p, Layout& layout) {
    int n = static_cast<int>(p.cps.size());
    if (req.wrapWidth <= 0 || n == 0) {
      EmitLine(p, 0, n, layout);
      return;
    }
    std::vector<int> ends;  // where each line ends, greedily filled
    int start = 0;
    int candidate = -1;
    for (int b : p.breaks) {
      if (b <= start) continue;
      if (Width(p, start, b) <= req.wrapWidth || candidate < 0) {
        candidate = b;
        continue;
      }
      ends.push_back(candidate);
      start = candidate;
      candidate = b;  // the segment alone: accepted even when it overflows
    }
    if (start < n) ends.push_back(n);
    if (ends.size() == 2 || ends.size() == 3) Balance(p, ends);
    start = 0;
    for (int e : ends) {
      EmitLine(p, start, e, layout);
      start = e;
    }
  }

  // A caption or title of two or three lines: the same number of lines, with the breaks that
  // make the longest line shortest, so the lines come out even ("Privacy / Policy") instead of
  // a full line and a lone word.
  void Balance(const Paragraph& p, std::vector<int>& ends) {
    const int n = static_cast<int>(p.cps.size());
    std::vector<int> cuts;
    for (int b : p.breaks)
      if (b > 0 && b < n) cuts.push_back(b);
    if (cuts.size() > 40) return;  // a long text: filled lines read fine
    auto width = [&](int a, int b) { return Width(p, a, b); };
    int greedyMax = 0;
    for (size_t i = 0, a = 0; i < ends.size(); a = ends[i], ++i)
      greedyMax = std::max(greedyMax, width(static_cast<int>(a), ends[i]));
    std::vector<int> best = ends;
    int bestMax = greedyMax;
    if (ends.size() == 2) {
      for (int c : cuts) {
        int m = std::max(width(0, c), width(c, n));
        if (m < bestMax) bestMax = m, best = {c, n};
      }
    } else {
      for (size_t i = 0; i < cuts.size(); ++i) {
        int first = width(0, cuts[i]);
        if (first >= bestMax) break;
        for (size_t j = i + 1; j < cuts.size(); ++j) {
          int m = std::max({first, width(cuts[i], cuts[j]), width(cuts[j], n)});
          if (m < bestMax) bestMax = m, best = {cuts[i], cuts[j], n};
        }
      }
    }
    ends = best;
  }
};

// Union of coverage: glyphs of neighbouring runs may overlap by a pixel.
void Compose(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
  SDL_Surface* conv = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
    conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  SDL_LockSurface(conv);
  const uint32_t dA = dst->format->Amask;
  const int dShift = dst->format->Ashift;
  for (int y = 0; y < conv->h; ++y) {
    int dy = y0 + y;
    if (dy < 0 || dy >= dst->h) continue;
    const uint32_t* sRow =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    uint32_t* dRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
    for (int x = 0; x < conv->w; ++x) {
      int dx = x0 + x;
      if (dx < 0 || dx >= dst->w) continue;
      uint32_t a = sRow[x] >> 24;
      if (!a) continue;
      uint32_t d = (dRow[dx] & dA) >> dShift;
      uint32_t u = a + d - a * d / 255;
      dRow[dx] = (~dA) | (u << dShift);
    }
  }
  SDL_UnlockSurface(conv);
  if (conv != src) SDL_FreeSurface(conv);
}

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * s->h);
  return s;
}

}  // namespace

namespace TextShaper {

Vec2 Measure(const TextRequest& request) {
  State& s = S();
  std::string key = request.Key();
  auto it = s.measures.find(key);
  if (it != s.measures.end()) return it->second;
  Shaper shaper(request);
  Layout layout = shaper.Run();
  Vec2 size{static_cast<float>(layout.width + 2 * request.outline),
            static_cast<float>(layout.height + 2 * request.outline)};
  if (s.measures.size() > 4096) s.measures.clear();
  s.measures[key] = size;
  return size;
}

std::shared_ptr<const ShapedText> Shape(const TextRequest& request) {
  State& s = S();
  std::string key = request.Key();
  auto it = s.cache.find(key);
  if (it != s.cache.end())
    if (auto hit = it->second.lock()) return hit;

  Shaper shaper(request);
  Layout layout = shaper.Run();
  auto result = std::make_shared<ShapedText>();
  result->lineCount = static_cast<int>(layout.lines.size());
  result->missingGlyphs = layout.missing;
  const int o = std::max(0, request.outline);
  int w = layout.width + 2 * o, h = layout.height + 2 * o;
  result->pixelSize = {static_cast<float>(w), static_cast<float>(h)};
  // Graphics drivers refuse textures past 8192 pixels a side; such a text is a bug upstream
  // (a whole file in one label), so say so rather than hand the renderer a picture it drops.
  constexpr int kMaxSide = 8192;
  if (w > kMaxSide || h > kMaxSide) {
    Log::Warning("text: \"" + request.text.substr(0, 40) + "...\" would be " + std::to_string(w) + "x" +
                 std::to_string(h) + " pixels; not drawn");
  } else if (layout.width > 0 && layout.height > 0) {
    SDL_Surface* fill = NewSurface(w, h);
    SDL_Surface* ring = o > 0 ? NewSurface(w, h) : nullptr;
    if (fill) {
      SDL_LockSurface(fill);
      if (ring) SDL_LockSurface(ring);
      int y = o;
      const SDL_Color white{255, 255, 255, 255};
      for (const Line& line : layout.lines) {
        int x = o;
        if (request.align == 1)
          x += (layout.width - line.width) / 2;
        else if (request.align == 2)
          x += layout.width - line.width;
        int baseline = y + line.ascent + (line.height - line.ascent - line.descent) / 2;
        for (const Item& it : line.items) {
          const std::string& utf8 = it.utf8;
          TTF_Font* f = shaper.FontFor(it);
          if (f && !utf8.empty()) {
            if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, utf8.c_str(), white)) {
              int gy = baseline - TTF_FontAscent(f);
              Compose(fill, g, x, gy);
              if (ring) {
                if (TTF_Font* of = shaper.FontFor(it, o)) {
                  if (SDL_Surface* og = TTF_RenderUTF8_Blended(of, utf8.c_str(), white)) {
                    Compose(ring, og, x - (og->w - g->w) / 2, gy - (og->h - g->h) / 2);
                    SDL_FreeSurface(og);
                  }
                }
              }
              SDL_FreeSurface(g);
            }
          }
          x += it.width;
        }
        y += line.height;
      }
      if (ring) SDL_UnlockSurface(ring);
      SDL_UnlockSurface(fill);
      result->fill = Texture::FromSurface(fill, "text:" + request.text.substr(0, 32));
      if (ring) result->outline = Texture::FromSurface(ring, "text-outline:" + request.text.substr(0, 32));
    }
  }
  ++s.renderCount;
  if (s.cache.size() >= s.purgeAt) {
    std::erase_if(s.cache, [](auto& kv) { return kv.second.expired(); });
    s.purgeAt = std::max<size_t>(256, s.cache.size() * 2);
  }
  s.cache[key] = result;
  return result;
}

std::vector<std::string> Lines(const TextRequest& request) {
  Shaper shaper(request);
  Layout layout = shaper.Run();
  std::vector<std::string> out;
  for (const Line& line : layout.lines) {
    std::vector<const Item*> items;
    for (const Item& it : line.items) items.push_back(&it);
    std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->start < b->start; });
    std::string text;
    for (const Item* it : items) text += it->utf8;
    out.push_back(std::move(text));
  }
  return out;
}

std::vector<uint32_t> MissingGlyphs(const std::string& utf8, const std::string& face) {
  TextRequest r;
  r.face = face;
  const auto& chain = Chain(r);
  std::vector<uint32_t> out;
  for (uint32_t cp : Decode(utf8)) {
    if (Ignorable(cp) || cp == '\n' || cp == '\r' || cp == '\t') continue;
    bool found = false;
    for (int f : chain)
      if (Provides(f, cp)) {
        found = true;
        break;
      }
    if (!found) out.push_back(cp);
  }
  return out;
}

std::vector<std::string> ChainFiles(const std::string& face) {
  std::vector<std::string> out;
  TextRequest r;
  r.face = face;
  for (int f : Chain(r)) out.push_back(S().faces[f].path);
  return out;
}

uint64_t RenderCount() { return S().renderCount; }

void SetLanguage(const std::string& language) { S().language = language; }
const std::string& Language() { return S().language; }

void Reset() {
  State& s = S();
  for (auto& kv : s.fonts)
    if (kv.second) TTF_CloseFont(kv.second);
  uint64_t count = s.renderCount;
  std::string language = s.language;
  s = State();
  s.renderCount = count;
  s.language = language;
}

}  // namespace TextShaper

}  // namespace eng
