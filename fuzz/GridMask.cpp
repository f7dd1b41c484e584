// Path-finding masks: Base64 text of an LZMA stream of cell types, with a width and height
// from the same input. A bad mask throws and leaves a grid that still answers searches.
#include <cstdint>

#include "fuzz/support/FuzzInput.h"
#include "kesto/base/Exceptions.h"
#include "world/grid/GridFindWay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvath_fuzz::FuzzInput in(data, size);
  const int width = in.Byte() % 64, height = in.Byte() % 64;
  const std::string mask(in.RestText());
  KestoEngine::Ref<Corvath::GridFindWay> grid = KestoEngine::MakeRef<Corvath::GridFindWay>();
  try {
    grid->LoadData(width, height, mask);
  } catch (const KestoEngine::Exception&) {
    // bad size, Base64 or stream
  }
  grid->FindWay(0, 0, width - 1, height - 1);
  return 0;
}
