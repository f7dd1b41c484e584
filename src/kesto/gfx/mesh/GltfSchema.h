// Checks the JSON types of a glTF document before it is read: a name that is a number, an index
// that is negative or a record that is an array is a load error, where the glTF reader itself
// would pass over it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace KestoEngine {

// Throws ContentException naming `file` and the JSON path of the first wrong value. `bytes` is
// a ".gltf" document or a ".glb" container.
void CheckGltfSchema(std::span<const uint8_t> bytes, const std::string& file);

}  // namespace KestoEngine
