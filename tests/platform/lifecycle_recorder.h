// A component that writes its hooks into a shared list ("name.Hook"), for lifecycle tests.
#pragma once
#include <string>
#include <vector>

#include "platform/object.h"

namespace test {

inline std::vector<std::string>*& TemplateRecorderLog();

class Recorder : public eng::Component {
 public:
  // Made by a template: writes to TemplateRecorderLog().
  Recorder() : out(TemplateRecorderLog()) {}
  explicit Recorder(std::vector<std::string>* list, std::string name = "")
      : out(list), label(std::move(name)) {}
  std::vector<std::string>* out = nullptr;
  std::string label;
  bool recordFixed = false;  // fixed steps come and go with frame timing: off unless asked

 protected:
  void Note(const char* hook) {
    if (out) out->push_back((label.empty() ? gameObject()->name : label) + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// The list a Recorder made by a template writes to (templates cannot hand it a pointer).
inline std::vector<std::string>*& TemplateRecorderLog() {
  static std::vector<std::string>* log = nullptr;
  return log;
}

}  // namespace test
