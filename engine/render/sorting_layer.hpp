#pragma once

#include <string>
#include <vector>

namespace engine {

// The project's sorting layers in draw order. "Default" always exists; a layer's id is its
// place in the list, so layers added later draw above earlier ones.
class SortingLayer {
public:
    // Replaces the list; "Default" is put first if the list lacks it.
    static void Configure(std::vector<std::string> namesInDrawOrder);
    // Appends a layer (or finds an existing one) and returns its id.
    static int Add(const std::string& name);
    // -1 for a name that is not a layer.
    static int NameToID(const std::string& name);
    // Empty for an id that is not a layer.
    static std::string IDToName(int id);
    static const std::vector<std::string>& layers();
};

}  // namespace engine
