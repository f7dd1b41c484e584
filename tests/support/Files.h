// Reading a file whole, as tests compare and feed what programs wrote or content holds.
#pragma once

#include <filesystem>
#include <string>

namespace corvath_test {

// The file's bytes; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace corvath_test
