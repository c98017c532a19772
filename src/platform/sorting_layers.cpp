/*
 * Keeps the ordered layer names in one static list and finds a name's index by linear search.
 */
#include "platform/sorting_layers.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

namespace SortingLayers {
void Define(const std::vector<std::string>& namesInOrder) {
  LayerNames() = namesInOrder;
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    LayerNames().insert(LayerNames().begin(), "Default");
}
int IndexOf(const std::string& name) {
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // An unknown name shares the index of "Default": after Define({"Back", "Default", "Front"}) that
  // is 1.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Default") return static_cast<int>(i);
  return 0;
}
}  // namespace SortingLayers

}  // namespace eng
