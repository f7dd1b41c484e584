// The loading and animated widgets over real frames: raw images from files and addresses, and
// an object hidden a while after each showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/textures/Image.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/LoadingWidgets.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

class LoadingWidgetTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    OpenScreen(64);
    SceneFrameTest::SetUp();
    Time::SetFrameStep(0.25f);
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("raw-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The base fixture closes down first, and the files go after it, so nothing is deleted while
    // its teardown is still running.
    SceneFrameTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // A w x 1 picture whose first pixel is half see-through.
  std::string Png(const char* name, int w) {
    Image img(w, 1);
    img.Set(0, 0, Color32{255, 0, 0, 128});
    std::vector<uint8_t> bytes = img.EncodePng();
    std::string path = (dir / name).string();
    // The stream is a temporary: it closes at the end of the statement, so the file is complete on
    // disk before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(LoadingWidgetTest, ALocalPictureLoadsOnceKeepsItsAlphaAndABrokenOneDisablesTheImage) {
  auto o = SceneObject::Create("raw");
  o->AddComponent<UIRect>();
  auto* image = o->AddComponent<RawImage>();
  auto* loader = o->AddComponent<LoadRawImageURL>();
  const std::string a = Png("a.png", 3);
  // SetURL compares its argument with this field. Writing the field first therefore makes the next
  // call look like a repeat, and it returns without loading.
  loader->url = a;  // the plain field loads nothing
  EXPECT_EQ(image->GetTexture(), nullptr);
  loader->SetURL(a);
  EXPECT_EQ(image->GetTexture(), nullptr) << "the same address as the field: nothing new";
  loader->SetURL("");
  loader->SetURL(a);
  // No frame has run since SetURL, so the texture must already be there.
  auto* tex = dynamic_cast<Texture2D*>(image->GetTexture());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 3);
  EXPECT_EQ(tex->GetPixel(0, 0).a, 128);
  EXPECT_TRUE(image->IsEnabled());
  loader->SetURL(a);
  EXPECT_EQ(image->GetTexture(), tex) << "set twice, loaded once";
  // Hiding and showing runs the enable path again, which must neither load the picture afresh nor
  // switch the image off.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(image->IsEnabled()) << "shown again, a loaded picture stays";
  EXPECT_EQ(image->GetTexture(), tex);
  const std::string shortFile = (dir / "short.png").string();
  // Two bytes are too few for a picture. The file can be read but not decoded, so the old texture
  // is dropped and the image disabled.
  std::ofstream(shortFile) << "\x89P";
  loader->SetURL(shortFile);
  EXPECT_EQ(image->GetTexture(), nullptr);
  EXPECT_FALSE(image->IsEnabled());
  // A file that cannot be opened is a different case from a broken one: the error leaves SetURL as
  // an exception.
  EXPECT_THROW(loader->SetURL((dir / "missing.png").string()), IOException);
}

TEST_F(LoadingWidgetTest, OnlyTheLastOfTwoQuickAddressesIsShown) {
  auto o = SceneObject::Create("raw");
  o->AddComponent<UIRect>();
  auto* image = o->AddComponent<RawImage>();
  auto* loader = o->AddComponent<LoadRawImageURL>();
  const std::string slow = Png("slow.png", 5), fast = Png("fast.png", 2);
  loader->SetURL("file://" + slow);
  // No frame runs between the two calls, so the second address replaces the first before its
  // answer has been handled.
  loader->SetURL("file://" + fast);
  // The first answer is dropped whenever it comes: the image never shows it.
  for (int i = 0; i < 40; ++i) {
    // Looking after each frame catches a slow picture that appears briefly and is then replaced;
    // the check after the loop would miss it.
    Frames(1);
    if (auto* t = dynamic_cast<Texture2D*>(image->GetTexture())) {
      ASSERT_NE(t->Width(), 5);
    }
  }
  auto* tex = dynamic_cast<Texture2D*>(image->GetTexture());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 2);
}

TEST_F(LoadingWidgetTest, ReshownMidWaitItHidesAFullDelayAfterTheSecondShowing) {
  auto o = SceneObject::Create("tip");
  auto* delay = o->AddComponent<DelaySetDisactive>();
  delay->delayTime = 5;
  // The component was added to an active object. Switching it off and on starts a fresh wait with
  // the delay of 5 in place.
  o->SetActive(false);
  o->SetActive(true);
  Frames(12);  // 3 s
  o->SetActive(false);
  o->SetActive(true);
  // 3 s and 4.5 s make 7.5 s since the first showing, so a wait left over from it would have
  // hidden the object by now. Three more frames reach 5.25 s, just past the delay.
  Frames(18);  // 4.5 s after the second showing
  EXPECT_TRUE(o->IsActiveSelf());
  Frames(3);
  EXPECT_FALSE(o->IsActiveSelf());
}

}  // namespace
}  // namespace ui_test
