// Resources by path, the asynchronous asset store, and the main-thread hand-over.
//
// Resources::LoadSprite and Resources::LoadAudioClip are not here: they live with the renderer
// (sprite.cpp) and the audio device (audio.cpp), which own the decoding.
//
// The asset store reads files on a worker thread but answers on a fixed frame (the frame of the
// call plus the delay, default 1): if the worker is not done by then the main thread waits for
// it. So headless runs answer on the same frame every time, and never inside the call.
#include "platform/assets.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/template_internal.h"
#include "platform/time.h"

#ifndef PLIVANE_SOURCE_ASSETS
#define PLIVANE_SOURCE_ASSETS "assets"
#endif

namespace fs = std::filesystem;

namespace eng {

namespace {
// The order is a priority: where a path without extension fits several files, the earliest
// extension here wins.
const char* const kExtensions[] = {".prefab", ".json", ".scene", ".png", ".csv", ".txt", ".ogg"};

// A function-local static is built on first use, so code running during static initialisation can
// ask for the root too.
std::string& RootDir() {
  static std::string root = PLIVANE_SOURCE_ASSETS;
  return root;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  // The error_code overload answers false for a missing or unreadable path instead of throwing.
  return fs::is_regular_file(p, ec);
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The Parts spell some folders two ways ("UI/PopUps", "UI/Popups"): a path that misses exactly
// is looked up again without regard to case, trying every folder that matches (both spellings
// may exist side by side), and the known extensions on the last part.
std::string FindNoCase(const fs::path& dir, const std::vector<std::string>& parts, size_t index) {
  // A folder that cannot be opened sets ec, which leaves matches empty and the result "".
  std::error_code ec;
  const std::string& part = parts[index];
  bool last = index + 1 == parts.size();
  std::vector<fs::path> matches;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    matches.push_back(it->path());
  std::sort(matches.begin(), matches.end());  // the same answer on every machine
  if (!last) {
    for (auto& m : matches) {
      if (!SameNoCase(m.filename().string(), part) || !fs::is_directory(m, ec)) continue;
      // A matching folder without the rest of the path is not the end: the loop goes on to the
      // next spelling.
      std::string found = FindNoCase(m, parts, index + 1);
      if (!found.empty()) return found;
    }
    return "";
  }
  for (auto& m : matches)
    if (IsFile(m) && SameNoCase(m.filename().string(), part)) return m.string();
  // Extensions are the outer loop so that their priority beats the alphabetical order of the
  // files: for "main", "Main.prefab" is taken before "Main.json".
  for (const char* ext : kExtensions)
    for (auto& m : matches)
      if (IsFile(m) && SameNoCase(m.filename().string(), part + ext)) return m.string();
  return "";
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string Extension(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "v1.2/main" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // Lower-cased because the lookup without regard to case can return "Icon.PNG", while LoadAsync
  // compares with ".png".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Turns a path from Resolve back into one below the root, which serves as cache key: with the root
// "/game/assets", "/game/assets/UI/Main.prefab" becomes "UI/Main.prefab". A path outside the root
// comes back whole.
std::string Relative(const std::string& full) {
  const std::string& root = RootDir();
  if (full.size() > root.size() && full.compare(0, root.size(), root) == 0) {
    size_t start = root.size();
    while (start < full.size() && full[start] == '/') ++start;
    return full.substr(start);
  }
  return full;
}

// Keyed by the resolved path, so "UI/Main" and "UI/Main.prefab" share one entry when they lead to
// the same file. Take the mutex around each access to the map.
struct TemplateCache {
  std::mutex mutex;
  std::map<std::string, TemplatePtr> byPath;  // by resolved relative path
};
TemplateCache& Cache() {
  static TemplateCache cache;
  return cache;
}

std::vector<std::function<void()>>& CacheClearers() {
  static std::vector<std::function<void()>> clearers;
  return clearers;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Resources.

namespace Resources {

void SetRoot(const std::string& dir) {
  // An empty dir brings back the built-in default. Trailing slashes are trimmed, but a lone "/" is
  // kept as it is.
  std::string root = dir.empty() ? std::string(PLIVANE_SOURCE_ASSETS) : dir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  RootDir() = root;
}

const std::string& Root() { return RootDir(); }

// Tries the path exactly, then with each known extension, then without regard to case. The result
// is a full path to an existing file, or "" when nothing fits or the path is refused.
std::string Resolve(const std::string& path) {
  if (path.empty()) return "";
  if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
    Log::Warning("Resources: \"" + path + "\" is not a path below the assets folder; refused");
    return "";
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound is <= so that a path ending in a slash still yields its empty last part, which is
  // dropped like "." and doubled slashes: "UI//./Main/" gives UI and Main.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      Log::Warning("Resources: \"" + path + "\" climbs out of the assets folder; refused");
      return "";
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (parts.empty()) return "";
  fs::path root(RootDir());
  fs::path exact = root;
  for (auto& p : parts) exact /= p;
  if (IsFile(exact)) return exact.string();
  for (const char* ext : kExtensions) {
    fs::path candidate = exact;
    // Appends to the name rather than replacing what follows its last dot, so "level.1" is tried
    // as "level.1.prefab".
    candidate += ext;
    if (IsFile(candidate)) return candidate.string();
  }
  return FindNoCase(root, parts, 0);
}

bool Exists(const std::string& path) { return !Resolve(path).empty(); }

std::optional<std::string> LoadText(const std::string& path) {
  std::string full = Resolve(path);
  if (full.empty()) return std::nullopt;
  std::string text;
  // An empty file is not a failure: it gives an empty string, while nullopt means not found or not
  // readable.
  if (!ReadFile(full, text)) return std::nullopt;
  return text;
}

TemplatePtr LoadTemplate(const std::string& path) {
  std::string full = Resolve(path);
  if (full.empty()) {
    Log::Error(path + ": : no such template under " + RootDir());
    return nullptr;
  }
  std::string relative = Relative(full);
  auto& cache = Cache();
  {
    // Held only for the lookup, so reading and parsing below do not block other users of the
    // cache.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.byPath.find(relative); it != cache.byPath.end()) return it->second;
  }
  std::string text;
  if (!ReadFile(full, text)) {
    Log::Error(relative + ": : cannot be read");
    return nullptr;
  }
  auto tmpl = ParseTemplate(relative, text);
  // Failures are not cached, so the next call reads the file again.
  if (!tmpl) return nullptr;
  std::lock_guard lock(cache.mutex);
  cache.byPath[relative] = tmpl;
  return tmpl;
}

void ClearCache() {
  {
    // The lock ends before the clearers run, since one that came back to the template cache would
    // deadlock on this non-recursive mutex. Templates still held elsewhere live on through their
    // shared pointers.
    std::lock_guard lock(Cache().mutex);
    Cache().byPath.clear();
  }
  for (auto& clear : CacheClearers())
    if (clear) clear();
}

void AddCacheClearer(std::function<void()> clear) { CacheClearers().push_back(std::move(clear)); }

}  // namespace Resources

// ---------------------------------------------------------------------------------------------
// The asset store.

namespace {

// One file read (and, for templates, parsed) off the main thread.
struct Job {
  std::string fullPath;
  bool parse = false;
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
  std::string error;
  Json json;
};

class Worker {
 public:
  // Jobs still queued are run before the thread ends, because Loop returns only when the queue is
  // empty. The join keeps the thread from using members that are being destroyed.
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    cv.notify_all();
    if (thread.joinable()) thread.join();
  }
  void Submit(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
      // The thread starts with the first job, so a run that never submits one has no worker
      // thread. The lock keeps two callers from both starting it.
      if (!thread.joinable()) thread = std::thread([this] { Loop(); });
    }
    cv.notify_one();
  }

 private:
  void Loop() {
    while (true) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return stop || !queue.empty(); });
        // Woken with an empty queue, which can only mean stop.
        if (queue.empty()) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      Run(*job);
    }
  }
  static void Run(Job& job) {
    // The slow read and parse work on locals; the lock is taken just to publish the result.
    std::string text;
    bool ok = ReadFile(job.fullPath, text);
    std::string error;
    Json json;
    if (!ok) error = "cannot be read";
    if (ok && job.parse) ok = detail::ParseJson(text, json, error);
    std::lock_guard lock(job.mutex);
    job.ok = ok;
    job.error = error;
    job.json = std::move(json);
    job.done = true;
    job.cv.notify_all();
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<Job>> queue;
  bool stop = false;
  std::thread thread;
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

// The kind decides which handle is set: job for a template, picture for a picture, neither for an
// error. Errors queue like the rest, so a failure is also answered on its due frame and not inside
// LoadAsync.
struct Request {
  std::string address;
  std::string relative;  // resolved, relative to the root
  std::string kind;      // "template", "picture", "error"
  std::string error;
  std::shared_ptr<Job> job;
  std::shared_ptr<Resources::PictureBatch> picture;  // decoding on the picture workers
  uint64_t dueFrame = 0;
  std::function<void(const AssetResult&)> done;
};

// There is no mutex here, so LoadAsync, the test settings and RunPending must all be used from one
// thread, the main one.
struct StoreState {
  int delayFrames = 1;
  std::map<std::string, std::string> failures;
  std::vector<Request> pending;
};
StoreState& Store() {
  static StoreState s;
  return s;
}

AssetResult Answer(Request& r) {
  AssetResult result;
  if (r.kind == "error") {
    result.error = r.error;
    return result;
  }
  if (r.kind == "picture") {
    result.sprite = Resources::LoadSprite(r.relative);
    result.ok = result.sprite != nullptr;
    if (!result.ok) result.error = r.address + ": the picture cannot be loaded";
    return result;
  }
  // A template: the worker parsed it; check it here, where logging and the registry live.
  {
    std::lock_guard lock(Cache().mutex);
    // LoadTemplate may have stored it since the request, or an earlier request did. Then there is
    // no wait for the job, and its result is dropped.
    if (auto it = Cache().byPath.find(r.relative); it != Cache().byPath.end()) {
      result.templ = it->second;
      result.ok = true;
      return result;
    }
  }
  {
    std::unique_lock lock(r.job->mutex);
    // The predicate covers a job that finished before this wait began, whose notification has
    // already passed.
    r.job->cv.wait(lock, [&r] { return r.job->done; });
  }
  if (!r.job->ok) {
    result.error = r.relative + ": : " + r.job->error;
    Log::Error(result.error);
    return result;
  }
  std::string reason = detail::CheckTemplate(r.relative, r.job->json);
  if (!reason.empty()) {
    Log::Error(reason);
    result.error = reason;
    return result;
  }
  // The JSON can be moved out without the lock: the worker does not touch a job after setting
  // done.
  auto tmpl = std::make_shared<const Template>(r.relative, std::move(r.job->json));
  {
    std::lock_guard lock(Cache().mutex);
    // emplace keeps an entry stored since the check above, and the answer is taken from the map,
    // so callers share that one template.
    auto [it, inserted] = Cache().byPath.emplace(r.relative, tmpl);
    result.templ = it->second;
  }
  result.ok = true;
  return result;
}

// Requests are sorted into due and later before any is answered, and pending is replaced first,
// because a callback may call LoadAsync and add to it. Due requests are answered in the order they
// were made.
void PumpStore() {
  auto& s = Store();
  if (s.pending.empty()) return;
  uint64_t frame = Time::frameCount();
  std::vector<Request> due;
  std::vector<Request> later;
  for (auto& r : s.pending) {
    // A picture still decoding is waited for, so answers keep to their frame; only while the
    // tests hold the decoders does it stay for a later frame.
    bool ready = r.dueFrame <= frame && (!r.picture || r.picture->WaitDecoded());
    (ready ? due : later).push_back(std::move(r));
  }
  s.pending = std::move(later);
  for (auto& r : due) {
    AssetResult result = Answer(r);
    try {
      if (r.done) r.done(result);
    } catch (const std::exception& e) {
      // Caught per request, so one failing callback does not cost the others their answers.
      Log::Error("asset store: the answer for \"" + r.address + "\" threw: " + e.what());
    }
  }
}
}  // namespace

namespace AssetStore {

void LoadAsync(const std::string& address, std::function<void(const AssetResult&)> done) {
  auto& s = Store();
  Request r;
  r.address = address;
  r.done = std::move(done);
  // With the default delay, a call on frame 100 is due on frame 101. The minimum of 1 also keeps a
  // request made inside a callback out of the pass now running.
  r.dueFrame = Time::frameCount() + static_cast<uint64_t>(std::max(1, s.delayFrames));
  // Looked up by the address exactly as the caller wrote it, before resolving, so a test can fail
  // an address whether or not its file exists.
  if (auto it = s.failures.find(address); it != s.failures.end()) {
    r.kind = "error";
    r.error = it->second;
  } else {
    std::string full = Resources::Resolve(address);
    if (full.empty()) {
      r.kind = "error";
      r.error = "no asset at address \"" + address + "\"";
    } else {
      r.relative = Relative(full);
      std::string ext = Extension(full);
      if (ext == ".png") {
        r.kind = "picture";
        r.picture = Resources::LoadPicturesAsync({r.relative});
      } else if (ext == ".prefab" || ext == ".json" || ext == ".scene") {
        r.kind = "template";
        r.job = std::make_shared<Job>();
        r.job->fullPath = full;
        r.job->parse = true;
        TheWorker().Submit(r.job);
      } else {
        // Resolve also finds .csv, .txt and .ogg files, which end up here.
        r.kind = "error";
        r.error = "\"" + address + "\" is neither a template nor a picture";
      }
    }
  }
  s.pending.push_back(std::move(r));
}

void SetTestDelayFrames(int frames) { Store().delayFrames = std::max(1, frames); }

void SetTestFailure(const std::string& address, const std::string& error) {
  // Affects later LoadAsync calls only; a request already pending keeps its kind.
  Store().failures[address] = error;
}

void ClearTestSettings() {
  Store().delayFrames = 1;
  Store().failures.clear();
}

}  // namespace AssetStore

// ---------------------------------------------------------------------------------------------
// Main-thread hand-over.

namespace {
struct PostQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
};
PostQueue& Posts() {
  static PostQueue q;
  return q;
}
const std::thread::id g_mainThread = std::this_thread::get_id();  // static init runs on main
}  // namespace

namespace MainThread {

// May be called from any thread; the call runs in the next RunPending that takes the queue. An
// empty function is dropped here, as invoking it would throw.
void Post(std::function<void()> call) {
  if (!call) return;
  std::lock_guard lock(Posts().mutex);
  Posts().calls.push_back(std::move(call));
}

void PostFor(const Object* owner, std::function<void()> call) {
  if (!owner || !call) return;
  // A weak pointer, so a waiting call does not keep its owner alive.
  std::weak_ptr<const Object> weak = owner->weak_from_this();
  Post([weak, call = std::move(call)] {
    // The strong pointer lasts through the call, so the owner's memory cannot go away under it.
    // IsDestroyed is checked as well, because an object can be marked destroyed while something
    // still holds it.
    auto alive = weak.lock();
    if (alive && !alive->IsDestroyed()) call();
  });
}

void RunPending() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(Posts().mutex);
    // Swapped out and run unlocked, so a call may itself Post without deadlocking and worker
    // threads are not held up.
    calls.swap(Posts().calls);
  }
  // Calls posted while these run wait for the next frame.
  for (auto& call : calls) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string("main-thread call threw: ") + e.what());
    }
  }
  // Runs after the posted calls; a load one of them starts is still not answered before the next
  // frame.
  PumpStore();
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

}  // namespace MainThread

}  // namespace eng
