/*
 * Fetches key/value settings from a URL or a file on worker threads, and serves the set that was
 * last activated. A fetch only fills `fetched`; activation copies that into `active`, which the
 * readers see and which is written to disk for the next start. The workers share one State under
 * its mutex, and `done` callbacks run on the worker with that mutex released. Stopping means
 * waking the transfers first and joining the threads after. The scripted twin at the end keeps the
 * same split but uses no threads: a test decides when a fetch finishes.
 */
#include "platform/sdk/remote_config.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/sdk/settings.h"

namespace eng::sdk {

// Gives local time, such as "2024-03-05 07:09:01", or "never" for an empty value. localtime_r
// fills the caller's own `tm`, so threads do not share a buffer.
std::string DateTimeText(const std::optional<WallClock::time_point>& when) {
  if (!when) return "never";
  std::time_t t = WallClock::to_time_t(*when);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Flattens the top level of an object into text values: true becomes "true", null becomes "", 3
// becomes "3", and a nested object or array becomes its JSON text. Parsing runs without
// exceptions, so bad input comes back as nullopt with the reason in `error`; on success `error` is
// left untouched.
std::optional<ConfigValues> ParseConfigJson(const std::string& text, std::string& error) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "the answer is not JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    error = "the answer is not a JSON object";
    return std::nullopt;
  }
  ConfigValues values;
  for (auto& [key, value] : parsed.items()) {
    if (value.is_string())
      values[key] = value.get<std::string>();
    else if (value.is_boolean())
      values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_null())
      values[key] = "";
    else
      values[key] = value.dump();
  }
  return values;
}

namespace {
// curl's write callback, called once for each piece of the body. Returning fewer bytes than were
// offered makes curl abort the transfer with a write error, which is how the limit of 1,048,576
// bytes takes effect.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // A configuration is small; a huge answer is refused rather than kept in memory.
  if (body->size() + size * count > (1u << 20)) return 0;
  body->append(data, size * count);
  return size * count;
}

// Built from brace lists in this order, so `canceled` has to stay last: the three-value lists rely
// on its default of false.
struct SourceAnswer {
  bool ok = false;
  std::string body;
  std::string error;
  bool canceled = false;
};

}  // namespace

// Transfers in flight, so that a quit can stop them at once rather than wait out their time
// limit: each runs on its own multi handle, which CancelAll wakes from its wait.
struct TransferControl {
  std::mutex mutex;
  std::atomic<bool> canceling{false};
  std::set<CURLM*> transfers;

  // Raising the flag and waking the handles under one lock leaves no gap: a transfer has either
  // registered and is woken here, or registers later and sees the flag. The flag stays up until
  // CancelAndJoin lowers it.
  void CancelAll() {
    std::lock_guard lock(mutex);
    canceling = true;
    for (CURLM* multi : transfers) curl_multi_wakeup(multi);
  }
};

namespace {

// Runs one blocking GET on the calling worker and gives either a body or an error text. Only
// status 200 counts as success, so a 204 is an error too.
SourceAnswer FetchUrl(const std::string& url, double timeoutSeconds, TransferControl& control) {
  SourceAnswer answer;
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!curl || !multi) {
    if (curl) curl_easy_cleanup(curl);
    if (multi) curl_multi_cleanup(multi);
    answer.error = "the HTTP client could not start";
    return answer;
  }
  // Limits the wait to between 0.1 and 120 seconds: 5 gives 5000 ms, and 0 gives 100 ms rather
  // than curl's meaning of no limit.
  long ms = static_cast<long>(std::clamp(timeoutSeconds, 0.1, 120.0) * 1000);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // Keeps curl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_multi_add_handle(multi, curl);
  {
    std::lock_guard lock(control.mutex);
    if (control.canceling)
      answer.canceled = true;
    else
      control.transfers.insert(multi);
  }
  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!answer.canceled && !finished) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    // Only one easy handle is on this multi handle, so its DONE message ends the whole fetch and
    // carries the result code.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    }
    if (finished) break;
    // Sleeps until the transfer can go on or CancelAll wakes it; the time limit is curl's.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    if (control.canceling) answer.canceled = true;
  }
  {
    // The handle must leave the set before it is cleaned up below, or CancelAll could wake one
    // that is already freed.
    std::lock_guard lock(control.mutex);
    control.transfers.erase(multi);
  }
  // Read while the easy handle still exists. The handle is then detached from the multi handle
  // before either is freed.
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);
  if (answer.canceled) {
    answer.error = "the fetch was stopped";
  } else if (code != CURLE_OK) {
    answer.error = std::string("the request failed: ") + curl_easy_strerror(code);
  } else if (status != 200) {
    answer.error = "the server answered HTTP " + std::to_string(status);
  } else {
    answer.ok = true;
  }
  return answer;
}

// Gives nullopt only when the file cannot be opened. An empty file gives "", which later fails as
// not being JSON.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Picks the source in a fixed order: the URL, then the configured file, then remote_config.json in
// the data directory, then the bundled copy. A configured URL or file that fails is an error and
// does not fall through to the next source.
SourceAnswer FetchSource(const nlohmann::json& settings, TransferControl& control) {
  std::string url = SettingText(settings, "url", "");
  if (!url.empty()) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
      return {false, "", "the configured address is not an http or https URL"};
    return FetchUrl(url, SettingNumber(settings, "timeoutSeconds", 5), control);
  }
  std::string file = SettingText(settings, "file", "");
  std::optional<std::string> text;
  if (!file.empty()) {
    text = ReadFile(file);
    if (!text) return {false, "", "the configured file cannot be read"};
  } else {
    text = ReadFile(OS::DataDir() + "/remote_config.json");
    if (!text) text = Resources::LoadText("Data/remote_config.json");
    if (!text) return {false, "", "no configuration file is present"};
  }
  return {true, *text, ""};
}

std::string ActiveFile() { return OS::DataDir() + "/remote_config_active.json"; }
}  // namespace

// Shared by the service and its workers. `mutex` guards the fields up to `workers`; `control` has
// its own lock.
struct RemoteConfigService::State {
  mutable std::mutex mutex;
  std::optional<ConfigValues> fetched;
  ConfigValues active;
  FetchInfo info;
  std::optional<WallClock::time_point> lastSourceFetch;  // of the values held in `fetched`
  std::deque<WallClock::time_point> attempts;            // fetches that reached the source
  std::vector<std::thread> workers;
  TransferControl control;

  // The caller holds `mutex`, since this reads `active`. The whole file is rewritten as
  // {"values":{...}}, the shape the constructor reads back.
  void Persist() {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [k, v] : active) values[k] = v;
    std::ofstream out(ActiveFile(), std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"values", values}}.dump() << "\n";
    if (!out) Log::Warning("RemoteConfig: the active configuration could not be kept in the data dir");
  }
};

// Restores only the active values. `fetched` and the attempt times start empty, so the first fetch
// after a start goes to the source whatever cache age it allows. A missing file is silent, and
// entries that are not text are skipped.
RemoteConfigService::RemoteConfigService() : state(std::make_shared<State>()) {
  if (auto text = ReadFile(ActiveFile())) {
    auto stored = nlohmann::json::parse(*text, nullptr, false);
    auto values = stored.is_object() ? stored.value("values", nlohmann::json()) : nlohmann::json();
    if (!values.is_object()) {
      Log::Warning("RemoteConfig: the kept active configuration cannot be read; it starts empty");
    } else {
      for (auto& [k, v] : values.items())
        if (v.is_string()) state->active[k] = v.get<std::string>();
    }
  }
}

// Waiting here keeps the `this` captured by FetchAndActivate valid until its callback has
// returned.
RemoteConfigService::~RemoteConfigService() { CancelAndJoin(); }

// The flag is lowered only after the join, so workers still running see it and later fetches can
// work again.
void RemoteConfigService::CancelAndJoin() {
  state->control.CancelAll();
  Join();
  state->control.canceling = false;
}

void RemoteConfigService::Join() {
  // A worker may start another (fetch-and-activate fetches first): join until none is left.
  for (;;) {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(state->mutex);
      // Taken out under the lock but joined outside it, because a worker needs the same mutex to
      // finish. Calling Join from a `done` callback would make a worker join itself.
      workers.swap(state->workers);
    }
    if (workers.empty()) return;
    for (auto& w : workers)
      if (w.joinable()) w.join();
  }
}

// The settings are read on the calling thread. The lock is held until the worker is stored, so the
// worker cannot set its result before Pending is in place or before Join can find it.
void RemoteConfigService::Fetch(double cacheExpirationSeconds,
                                std::function<void(TaskOutcome, const std::string&)> done) {
  auto settings = SettingsSection("remoteConfig");
  auto s = state;
  std::lock_guard lock(s->mutex);
  s->info.lastFetchStatus = LastFetchStatus::Pending;
  s->workers.emplace_back([s, settings, cacheExpirationSeconds, done = std::move(done)] {
    auto now = WallClock::now();
    // Records the decision so that `done` runs after the lock is released; FetchAndActivate's
    // callback takes the same mutex and would deadlock otherwise.
    int early = 0;  // 1: answered from the cache, 2: throttled
    {
      std::lock_guard lock(s->mutex);
      // A fresh enough fetch answers from the cache, without reaching the source.
      if (s->fetched && s->lastSourceFetch &&
          now - *s->lastSourceFetch < std::chrono::duration<double>(std::max(0.0, cacheExpirationSeconds))) {
        s->info.lastFetchStatus = LastFetchStatus::Success;
        early = 1;
      } else {
        // Attempts are kept oldest first, so old ones drop off the front. With a limit of 5 and
        // attempts at 10:00, 10:05, 10:10, 10:20 and 10:30, a fetch at 10:40 is throttled and the
        // end time is 11:00. A setting below 1 still allows one.
        while (!s->attempts.empty() && now - s->attempts.front() > std::chrono::hours(1))
          s->attempts.pop_front();
        auto limit = static_cast<size_t>(std::max(1.0, SettingNumber(settings, "maxFetchesPerHour", 5)));
        if (s->attempts.size() >= limit) {
          s->info.lastFetchStatus = LastFetchStatus::Failure;
          s->info.lastFetchFailureReason = FetchFailureReason::Throttled;
          s->info.throttledEndTime = s->attempts.front() + std::chrono::hours(1);
          early = 2;
        } else {
          // Counted before the request is made, so a fetch that then fails or is stopped uses up
          // an attempt as well.
          s->attempts.push_back(now);
        }
      }
    }
    if (early == 1) {
      if (done) done(TaskOutcome::Completed, "");
      return;
    }
    if (early == 2) {
      if (done) done(TaskOutcome::Faulted, "fetch throttled");
      return;
    }
    SourceAnswer answer = s->control.canceling ? SourceAnswer{false, "", "the fetch was stopped", true}
                                               : FetchSource(settings, s->control);
    if (answer.canceled) {
      // Stopped by a quit: nothing was learnt, so the fetch information stays as it was.
      {
        std::lock_guard lock(s->mutex);
        // Another fetch may have recorded its own result meanwhile; only a status still pending is
        // closed.
        if (s->info.lastFetchStatus == LastFetchStatus::Pending)
          s->info.lastFetchStatus = LastFetchStatus::Failure;
      }
      Log::Info("RemoteConfig: the fetch was stopped");
      if (done) done(TaskOutcome::Canceled, answer.error);
      return;
    }
    std::string error = answer.error;
    std::optional<ConfigValues> values;
    if (answer.ok) values = ParseConfigJson(answer.body, error);
    const bool fetched = values.has_value();  // `values` is moved from below
    {
      std::lock_guard lock(s->mutex);
      if (fetched) {
        s->fetched = std::move(values);
        // `now` was taken when the worker began, so the cache age runs from the start of the
        // fetch, not from the answer.
        s->lastSourceFetch = now;
        s->info.lastFetchStatus = LastFetchStatus::Success;
        s->info.fetchTime = now;
      } else {
        s->info.lastFetchStatus = LastFetchStatus::Failure;
        s->info.lastFetchFailureReason = FetchFailureReason::Error;
      }
    }
    if (!fetched) Log::Warning("RemoteConfig: fetch failed (" + error + "); the values stay as they were");
    if (done) done(fetched ? TaskOutcome::Completed : TaskOutcome::Faulted, error);
  });
}

// Reports false when nothing has been fetched or the values already match, and leaves the file
// alone then. The values are copied, not moved, because Fetch still needs `fetched` to answer from
// the cache.
void RemoteConfigService::Activate(std::function<void(TaskOutcome, bool)> done) {
  auto s = state;
  std::lock_guard lock(s->mutex);
  s->workers.emplace_back([s, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(s->mutex);
      if (s->fetched && *s->fetched != s->active) {
        s->active = *s->fetched;
        s->Persist();
        changed = true;
      }
    }
    if (done) done(TaskOutcome::Completed, changed);
  });
}

// Activation runs inside the fetch callback, on the same worker. A cached answer gets there too,
// so values from an earlier Fetch that were never activated become active here.
void RemoteConfigService::FetchAndActivate(std::function<void(TaskOutcome, bool)> done) {
  // As the service does by default, a configuration fetched in the last 12 hours is reused.
  Fetch(12 * 3600.0, [this, done = std::move(done)](TaskOutcome outcome, const std::string&) mutable {
    if (outcome != TaskOutcome::Completed) {
      if (done) done(outcome, false);
      return;
    }
    bool changed = false;
    {
      std::lock_guard lock(state->mutex);
      if (state->fetched && *state->fetched != state->active) {
        state->active = *state->fetched;
        state->Persist();
        changed = true;
      }
    }
    if (done) done(TaskOutcome::Completed, changed);
  });
}

FetchInfo RemoteConfigService::Info() const {
  std::lock_guard lock(state->mutex);
  return state->info;
}

std::vector<std::string> RemoteConfigService::Keys() const {
  std::lock_guard lock(state->mutex);
  std::vector<std::string> keys;
  for (const auto& [k, v] : state->active) keys.push_back(k);
  return keys;
}

// Looks only at active values. A key that was null in the JSON gives "", while an absent key gives
// nullopt.
std::optional<std::string> RemoteConfigService::Value(const std::string& key) const {
  std::lock_guard lock(state->mutex);
  auto it = state->active.find(key);
  if (it == state->active.end()) return std::nullopt;
  return it->second;
}

// ---- twin ----

void ScriptedRemoteConfig::Fetch(double cacheExpirationSeconds,
                                 std::function<void(TaskOutcome, const std::string&)> done) {
  std::lock_guard lock(mutex);
  calls.push_back("Fetch " + std::to_string(static_cast<long long>(cacheExpirationSeconds)));
  info.lastFetchStatus = LastFetchStatus::Pending;
  pending.push_back(std::move(done));
}

// Completes the oldest waiting fetch, or returns false if there is none. The callback runs outside
// the lock, so it may call back into the twin. `outcome` goes to the callback and `status` to
// Info, and a test may make them disagree.
bool ScriptedRemoteConfig::FinishFetch(TaskOutcome outcome, LastFetchStatus status,
                                       FetchFailureReason reason) {
  std::function<void(TaskOutcome, const std::string&)> done;
  {
    std::lock_guard lock(mutex);
    if (pending.empty()) return false;
    done = std::move(pending.front());
    pending.erase(pending.begin());
    info.lastFetchStatus = status;
    info.lastFetchFailureReason = reason;
    if (status == LastFetchStatus::Success) info.fetchTime = WallClock::now();
  }
  if (done) done(outcome, outcome == TaskOutcome::Completed ? "" : "scripted failure");
  return true;
}

int ScriptedRemoteConfig::WaitingFetches() const {
  std::lock_guard lock(mutex);
  return static_cast<int>(pending.size());
}

// Calls `done` before returning, on the caller's thread. Success reports true even when the values
// did not change, unlike the service.
void ScriptedRemoteConfig::Activate(std::function<void(TaskOutcome, bool)> done) {
  {
    std::lock_guard lock(mutex);
    calls.push_back("Activate");
    if (!activateFails) active = fetched;
  }
  if (done) done(activateFails ? TaskOutcome::Faulted : TaskOutcome::Completed, !activateFails);
}

// Does not pass through the waiting fetches: it activates `fetched` at once, and FinishFetch has
// no part in it.
void ScriptedRemoteConfig::FetchAndActivate(std::function<void(TaskOutcome, bool)> done) {
  {
    std::lock_guard lock(mutex);
    calls.push_back("FetchAndActivate");
    if (!activateFails) active = fetched;
  }
  if (done) done(activateFails ? TaskOutcome::Faulted : TaskOutcome::Completed, !activateFails);
}

FetchInfo ScriptedRemoteConfig::Info() const {
  std::lock_guard lock(mutex);
  return info;
}

std::vector<std::string> ScriptedRemoteConfig::Keys() const {
  std::lock_guard lock(mutex);
  std::vector<std::string> keys;
  for (const auto& [k, v] : active) keys.push_back(k);
  return keys;
}

std::optional<std::string> ScriptedRemoteConfig::Value(const std::string& key) const {
  std::lock_guard lock(mutex);
  auto it = active.find(key);
  if (it == active.end()) return std::nullopt;
  return it->second;
}

}  // namespace eng::sdk
