#pragma once
#include <string>
#include <vector>

namespace eng {

// Sorting layers, lowest drawn first. Names unknown here sort as "Default".
namespace SortingLayers {
void Define(const std::vector<std::string>& namesInOrder);
int IndexOf(const std::string& name);
}  // namespace SortingLayers

}  // namespace eng
