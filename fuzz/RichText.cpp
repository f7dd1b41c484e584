// Rich-text markup in labels: any text lays out, wrapped in a small box, with one character
// entry a UTF-16 unit and one past the end, and lines that start inside the text.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/FuzzInput.h"
#include "kesto/canvas/text/TextGenerator.h"

using namespace KestoEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvath_fuzz::FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  TextGenerationSettings settings;
  settings.font = Font::Default();
  settings.fontSize = 8 + mode % 16;
  settings.quadPerCharacter = mode & 0x10;
  settings.horizontalOverflow =
      (mode & 0x20) ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
  settings.generationExtents = Vector2(60.0f, 40.0f);
  const std::string_view text = in.RestText();
  TextGenerator generator;
  generator.Populate(text, settings);
  const auto& lines = generator.Lines();
  const int units = static_cast<int>(generator.Characters().size()) - 1;
  if (units < 0) std::abort();
  for (const UILineInfo& line : lines)
    if (line.startCharIdx < 0 || line.startCharIdx > units) std::abort();
  if (generator.Verts().size() % 4 != 0) std::abort();
  generator.GetPreferredWidth(text, settings);
  generator.GetPreferredHeight(text, settings);
  return 0;
}
