// A clean engine for each bundle test, bundles made in memory, and a made-up asset type whose
// file names another asset ("bundle:path"), so that references between assets can be tested.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace bundle_test {

using namespace KestoEngine;
using Files = std::vector<std::pair<std::string, std::string>>;

// Files ending in ".ref" hold "bundle:path"; the asset holds the
// asset it names, or nothing when the reference does not resolve.
class RefAsset : public Asset {
  KESTO_TYPE(RefAsset, Asset)

 public:
  Ref<Asset> target;
  static void RegisterLoader();
};

std::vector<uint8_t> Pack(const std::string& name, const Files& files);

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override { RefAsset::RegisterLoader(); }
  void TearDown() override { Shutdown::Run(); }
  void Frame() {
    clock_.time += 0.1;
    clock_.unscaledTime += 0.1;
    clock_.realTime += 0.1;
    FrameLoop::RunFrame(clock_);
  }
  FrameClock clock_;
};

}  // namespace bundle_test
