// Pictures by resource path: decoded once to RGBA and shared; sprites over them, cached too, so
// a level with a hundred pieces on one sheet holds one texture.
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/template.h"

namespace eng {

namespace {
// Both maps own what they hold, so a use count of 1 means that only the cache still has the entry.
// ProcessPictureReleases relies on this.
struct SpriteCache {
  std::mutex mutex;  // the asset store loads pictures on its worker thread
  std::map<std::string, std::shared_ptr<Texture>> textures;  // by resource path
  std::map<std::string, SpritePtr> sprites;                  // by path or by field text
};
SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}
std::atomic<int> g_mainThreadDecodes{0};

// A few threads that decode pictures, one job at a time each. PNG inflate is most of a level's
// load; spread over the cores it no longer stops the frames.
class DecodePool {
 public:
  // Jobs still queued at this point are dropped, since Loop tests `stop` before it takes one. A
  // job already running is finished before its thread joins.
  ~DecodePool() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    cv.notify_all();
    for (auto& t : threads) t.join();
  }
  void Submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      if (threads.empty()) {
        // The decoder's own one-time set-up is not safe to race: do it here, on the caller.
        IMG_Init(IMG_INIT_PNG);
        unsigned cores = std::thread::hardware_concurrency();
        // Leaves one core to the rest of the game, within 1 to 4 threads: 8 cores give 4, 3 give
        // 2, and 1 or an unknown count (0) gives 1.
        unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
        for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Loop(); });
      }
      queue.push_back(std::move(job));
    }
    cv.notify_one();
  }
  bool Held() {
    std::lock_guard lock(mutex);
    return held;
  }
  void Hold(bool on) {
    {
      std::lock_guard lock(mutex);
      held = on;
    }
    // Wakes all the workers, because several jobs may have queued up while decodes were held, and
    // the wake-ups sent for them led to nothing.
    cv.notify_all();
  }

 private:
  void Loop() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        // `stop` is tested apart from `held`, so a pool that is still held can shut down.
        cv.wait(lock, [this] { return stop || (!held && !queue.empty()); });
        if (stop) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      // Runs outside the lock; otherwise the workers would decode one after another and Submit
      // would block meanwhile.
      job();
    }
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> threads;
  bool stop = false;
  bool held = false;
};
DecodePool& Pool() {
  static DecodePool pool;
  return pool;
}

// Answers the shared texture of a path, from the cache or freshly decoded; `error` is set only
// when it answers nullptr. It takes the cache mutex itself, so callers must not hold it.
std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error) {
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().textures.find(path);
    if (it != Cache().textures.end()) return it->second;
  }
  std::string file = Resources::Resolve(path);
  if (file.empty()) {
    error = "no picture " + path;
    return nullptr;
  }
  // Decoding happens outside the lock; two threads asking at once both decode, one wins.
  if (MainThread::IsMainThread()) ++g_mainThreadDecodes;
  auto texture = Texture::LoadFile(file);
  if (!texture) {
    error = "cannot read picture " + path;
    return nullptr;
  }
  // Set before the texture enters the cache, where other threads can see it; Sprite::FromTexture
  // takes its name from here.
  texture->path = path;
  std::lock_guard lock(Cache().mutex);
  // emplace keeps an entry that is already there, so a thread that lost the race drops its own
  // copy and answers the winner's.
  auto [it, inserted] = Cache().textures.emplace(path, texture);
  return it->second;
}

// A missing key is no error: `out` keeps the defaults the caller put there. After a failure `out`
// may be partly overwritten.
bool ReadNumbers(const Json& j, const char* key, float* out, size_t count, std::string& error) {
  if (!j.contains(key)) return true;
  const Json& v = j[key];
  if (!v.is_array() || v.size() != count) {
    error = std::string("sprite ") + key + " must be a list of " + std::to_string(count) + " numbers";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) {
      error = std::string("sprite ") + key + " must hold numbers";
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

namespace Resources {

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().sprites.find(path);
    if (it != Cache().sprites.end()) return it->second;
  }
  // The lock above has ended by here, as LoadTexture locks the same mutex, which is not recursive.
  std::string error;
  auto texture = LoadTexture(path, error);
  if (!texture) {
    Log::Error("sprite: " + error);
    return nullptr;
  }
  auto sprite = Sprite::FromTexture(texture);
  sprite->name = path;
  std::lock_guard lock(Cache().mutex);
  auto [it, inserted] = Cache().sprites.emplace(path, sprite);
  return it->second;
}

// Each picture counts twice, once decoded and once handed over: with 4 pictures all decoded and 2
// handed over, this is (4 + 2) / 8 = 0.75. An empty batch is complete from the start, which also
// avoids dividing by zero.
float PictureBatch::Progress() const {
  if (paths.empty()) return 1.0f;
  return (static_cast<float>(decoded.load()) + static_cast<float>(uploaded)) /
         (2.0f * static_cast<float>(paths.size()));
}

bool PictureBatch::Upload(double budgetMs) {
  const bool fixedSteps = Engine::IsHeadless();
  // A normal run tries again on a later frame; a headless one waits here, and gives up only while
  // decodes are held.
  if (!Decoded() && (!fixedSteps || !WaitDecoded())) return false;
  Renderer* renderer = Engine::GetRenderer();
  if (!renderer || !Engine::RenderingEnabled()) {
    // Nothing can be handed over, so all count as done and Progress reaches 1.
    uploaded = paths.size();
    return true;
  }
  if (fixedSteps) budgetMs = 1e9;
  auto start = std::chrono::steady_clock::now();
  while (uploaded < paths.size()) {
    std::shared_ptr<Texture> texture;
    {
      std::lock_guard lock(mutex);
      texture = textures[uploaded];
    }
    // Counted even when the texture is null, so an unreadable picture cannot keep the batch from
    // finishing. The time is checked only after this step, so even a zero budget moves on by one
    // picture.
    ++uploaded;
    if (texture) renderer->Prepare(texture.get());
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() >= budgetMs) break;
  }
  return uploaded == paths.size();
}

bool PictureBatch::WaitDecoded() const {
  while (!Decoded()) {
    // Tested on every round, since a hold set during the wait would otherwise keep this loop going
    // until it was lifted.
    if (Pool().Held()) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

std::vector<std::shared_ptr<Texture>> PictureBatch::Textures() const {
  std::lock_guard lock(mutex);
  return textures;
}

// Worker side of a batch: loads one picture through the shared cache and puts it in the slot of
// its path.
struct PictureJob {
  static void Run(const std::shared_ptr<PictureBatch>& batch, size_t index) {
    std::string error;
    auto texture = LoadTexture(batch->paths[index], error);  // a miss is logged where it is used
    {
      std::lock_guard lock(batch->mutex);
      batch->textures[index] = std::move(texture);
    }
    // Comes after the slot is written, so once Decoded() answers true every slot has its final
    // value. A failed load counts as well; without that, WaitDecoded would never end.
    batch->decoded.fetch_add(1);
  }
};

std::shared_ptr<PictureBatch> LoadPicturesAsync(const std::vector<std::string>& paths) {
  auto batch = std::make_shared<PictureBatch>();
  // Repeats are dropped, so slots follow the first mention of each path: asking for a, b, a gives
  // two slots, a and b.
  for (const auto& p : paths)
    if (std::find(batch->paths.begin(), batch->paths.end(), p) == batch->paths.end())
      batch->paths.push_back(p);
  // Both lists have their final size before the first job is submitted; workers read `paths`
  // without a lock and write to `textures` by index.
  batch->textures.resize(batch->paths.size());
  for (size_t i = 0; i < batch->paths.size(); ++i) {
    {
      std::lock_guard lock(Cache().mutex);
      auto it = Cache().textures.find(batch->paths[i]);
      if (it != Cache().textures.end()) {
        batch->textures[i] = it->second;
        batch->decoded.fetch_add(1);
        continue;
      }
    }
    // The job holds the batch by shared pointer, so the batch outlives a caller that lets go of it
    // early.
    Pool().Submit([batch, i] { PictureJob::Run(batch, i); });
  }
  return batch;
}

namespace {
// Ignores case, so "A.PNG" matches. The cast matters because std::tolower is undefined for
// negative char values.
bool EndsWithPng(const std::string& s) {
  if (s.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - 4 + i])) != ".png"[i]) return false;
  return true;
}
// Walks values only, never object keys, and keeps repeats, which LoadPicturesAsync drops later.
void CollectPictures(const Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (EndsWithPng(s)) out.push_back(s);
  } else if (j.is_object() || j.is_array()) {
    for (const auto& child : j) CollectPictures(child, out);
  }
}
}  // namespace

std::vector<std::string> PicturesNamedIn(const Json& templateRoot) {
  std::vector<std::string> out;
  CollectPictures(templateRoot, out);
  return out;
}

int MainThreadPictureDecodes() { return g_mainThreadDecodes.load(); }

void HoldPictureDecodes(bool hold) { Pool().Hold(hold); }

void ClearSpriteCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().sprites.clear();
  Cache().textures.clear();
}

namespace {
std::vector<std::string> g_releases;  // main thread
}  // namespace

// Only queues the paths; the decision falls in ProcessPictureReleases, so users that let go in
// between no longer count.
void ReleaseWhenUnused(std::vector<std::string> paths) {
  g_releases.insert(g_releases.end(), std::make_move_iterator(paths.begin()),
                    std::make_move_iterator(paths.end()));
}

void ProcessPictureReleases() {
  if (g_releases.empty()) return;
  auto paths = std::move(g_releases);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  g_releases.clear();
  std::lock_guard lock(Cache().mutex);
  // Textures are compared by address, which also finds sprites cached under a field's text rather
  // than under the path.
  std::set<const Texture*> named;
  for (const auto& path : paths) {
    auto it = Cache().textures.find(path);
    if (it != Cache().textures.end()) named.insert(it->second.get());
  }
  if (named.empty()) return;
  // Cached sprites of them first: they are what holds most of these textures.
  std::erase_if(Cache().sprites, [&](const auto& entry) {
    return entry.second.use_count() == 1 && named.count(entry.second->texture.get()) > 0;
  });
  // Needs the sprite pass first: a texture held by the cache and one cached sprite has a count of
  // 2, and drops to 1 only when that sprite goes. Pictures still in use stay cached, and their
  // request is not kept for a later frame.
  std::erase_if(Cache().textures, [&](const auto& entry) {
    return entry.second.use_count() == 1 && named.count(entry.second.get()) > 0;
  });
}

// Resources::ClearCache empties this cache too.
static const bool g_clearerAdded = [] {
  AddCacheClearer(ClearSpriteCache);
  return true;
}();

}  // namespace Resources

std::shared_ptr<Sprite> Sprite::FromField(const Json& field, std::string& error) {
  if (field.is_string()) {
    auto sprite = Resources::LoadSprite(field.get<std::string>());
    if (!sprite) error = "cannot load sprite " + field.get<std::string>();
    return sprite;
  }
  if (!field.is_object() || !field.contains("path") || !field["path"].is_string()) {
    error = "a sprite is a path or an object with a \"path\"";
    return nullptr;
  }
  std::string path = field["path"].get<std::string>();
  // An object with nothing but a path is treated as the plain path, so both spellings share one
  // sprite.
  if (field.size() == 1) return FromField(field["path"], error);
  // The dumped text has its keys sorted, so their order in the template makes no difference.
  // Numbers are compared as written: a ppu of 50 and one of 50.0 give two sprites over one
  // texture.
  std::string key = field.dump();
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().sprites.find(key);
    if (it != Cache().sprites.end()) return it->second;
  }
  auto texture = LoadTexture(path, error);
  if (!texture) return nullptr;
  // Defaults for absent fields: the whole picture, a centred pivot, no border and 100 pixels per
  // unit.
  float rect[4] = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  float pivot[2] = {0.5f, 0.5f};
  float border[4] = {0, 0, 0, 0};
  float ppu = 100;
  if (!ReadNumbers(field, "rect", rect, 4, error) || !ReadNumbers(field, "pivot", pivot, 2, error) ||
      !ReadNumbers(field, "border", border, 4, error))
    return nullptr;
  if (field.contains("ppu")) {
    // Zero must be refused because WorldSize divides by this value.
    if (!field["ppu"].is_number() || field["ppu"].get<float>() <= 0) {
      error = "sprite ppu must be a positive number";
      return nullptr;
    }
    ppu = field["ppu"].get<float>();
  }
  // The far edges may touch the picture's own: in a picture 64 wide, x 48 with width 16 passes and
  // width 17 fails.
  if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > texture->width ||
      rect[1] + rect[3] > texture->height) {
    error = "sprite rect lies outside the " + std::to_string(texture->width) + "x" +
            std::to_string(texture->height) + " picture " + path;
    return nullptr;
  }
  for (float b : border)
    if (b < 0) {
      error = "sprite border must not be negative";
      return nullptr;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {rect[0], rect[1], rect[2], rect[3]};
  sprite->pivot = {pivot[0], pivot[1]};
  sprite->pixelsPerUnit = ppu;
  for (int i = 0; i < 4; ++i) sprite->border[i] = border[i];
  sprite->name = path;
  std::lock_guard lock(Cache().mutex);
  auto [it, inserted] = Cache().sprites.emplace(key, sprite);
  return it->second;
}

// A 200x100 pixel sprite at 100 pixels per unit measures 2x1, so a centred pivot gives {-1, -0.5,
// 2, 1}.
Rect Sprite::LocalBounds() const {
  Vec2 s = WorldSize();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  // Read before the move below, which leaves `texture` null.
  s->name = texture ? texture->path : "";
  s->texture = std::move(texture);
  s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
  return s;
}

}  // namespace eng
