/*
 * Checks the graphics device from probing to closing: its capabilities, reading the screen back,
 * resizing, errors on opening and decoding, and a real window. The offscreen tests share one open
 * device, which GfxTest sets to kSize and starts a frame on before each of them. The window test
 * closes that device, opens its own and closes it again at the end, so a later GfxTest would open
 * a new one. Capabilities and the device are global state, so a test that changes them has to put
 * them back.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace gfx_test {

TEST_F(GfxTest, OffscreenDeviceProbesEs3AndAnswersFalseForWhatEsLacks) {
  const Capabilities& caps = GpuCapabilities::Get();
  EXPECT_GE(caps.majorVersion, 3);
  EXPECT_TRUE(caps.supportsInstancing);
  EXPECT_FALSE(caps.reversedDepth);
  EXPECT_FALSE(caps.supportsAsyncCompute);
  EXPECT_FALSE(caps.usesLoadStoreActions);
  EXPECT_FALSE(caps.supportsDynamicScale);
  EXPECT_TRUE(Graphics::Device().IsHeadless());
  EXPECT_EQ(Graphics::Device().Width(), kSize);
}

TEST_F(GfxTest, InjectedCapabilitiesReplaceTheProbeUntilReset) {
  // The fake starts as a copy of the probed values, so only the fields set below differ from the
  // real device.
  Capabilities fake = GpuCapabilities::Get();
  fake.usesLoadStoreActions = true;
  fake.supportsCompute = true;
  fake.maxComputeGroupSize[0] = 1024;
  fake.maxComputeGroupSize[1] = 1024;
  fake.maxComputeGroupSize[2] = 64;
  fake.maxComputeGroupInvocations = 256;
  GpuCapabilities::Inject(fake);
  EXPECT_TRUE(GpuCapabilities::Get().usesLoadStoreActions);
  // Within each axis, but 512 invocations in all.
  EXPECT_FALSE(GpuCapabilities::Get().SupportsComputeGroupSize(32, 16, 1));
  // 16 x 16 x 1 is exactly the 256 invocations allowed, so the limit itself still passes.
  EXPECT_TRUE(GpuCapabilities::Get().SupportsComputeGroupSize(16, 16, 1));
  // The injected values are global and would reach the tests that run later without this reset.
  GpuCapabilities::Reset();
  EXPECT_FALSE(GpuCapabilities::Get().usesLoadStoreActions);
}

TEST_F(GfxTest, ReadBackKeepsScreenSpaceAndThePngWriterRoundTrips) {
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // The box covers x 0 to 7 and y 0 to 3, so (7, 3) is its last red pixel and (8, 3) is already
  // blue. Row 0 of the image is the bottom of the screen, as in GL.
  glScissor(0, 0, 8, 4);  // the bottom left corner
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // glClear obeys the scissor box, so leaving the test enabled would confine later clears to this
  // corner.
  glDisable(GL_SCISSOR_TEST);
  Image shot = Graphics::ReadScreen();
  ExpectPixels(shot, {{0, 0, Color32(255, 0, 0, 255)},
                      {7, 3, Color32(255, 0, 0, 255)},
                      {8, 3, Color32(0, 0, 255, 255)},
                      {0, kSize - 1, Color32(0, 0, 255, 255)}});

  std::string path = testing::TempDir() + "/gfx_shot.png";
  shot.WritePng(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  Image back = Image::Decode(bytes, "gfx_shot.png");
  EXPECT_EQ(back.width, kSize);
  EXPECT_EQ(back.rgba, shot.rgba);
  std::remove(path.c_str());
  // Columns run from 0 to kSize - 1, so kSize is the first one outside.
  EXPECT_THROW(shot.At(kSize, 0), ArgumentOutOfRangeException);
}

TEST_F(GfxTest, ResizingTheOffscreenScreenKeepsTheObjectCount) {
  int64_t before = GpuObjects::LiveTotal();
  Graphics::Device().Resize(32, 16);
  EXPECT_EQ(Graphics::ReadScreen().width, 32);
  EXPECT_EQ(Graphics::ReadScreen().height, 16);
  Graphics::Device().Resize(kSize, kSize);
  // The count is compared only once the first size is back. A buffer or texture left behind by
  // either resize would make it higher.
  EXPECT_EQ(GpuObjects::LiveTotal(), before);
}

TEST(GfxDevice, ASecondOpenFailsAndDamagedPicturesAreContentErrors) {
  // Makes sure a device is open whichever tests ran before, so the next Open is always a second
  // one.
  if (!Graphics::IsOpen()) Graphics::Open({});
  EXPECT_THROW(Graphics::Open({}), InvalidOperationException);
  std::vector<uint8_t> notAPicture = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_THROW(Image::Decode(notAPicture, "a.gif"), ContentException);
  std::vector<uint8_t> cutPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  try {
    Image::Decode(cutPng, "ui/cut.png");
    FAIL() << "a cut PNG decoded";
  } catch (const ContentException& e) {
    EXPECT_NE(std::string(e.what()).find("ui/cut.png"), std::string::npos);
  }
}

}  // namespace gfx_test

namespace gfx_test {

// Needs a display (xvfb-run gives one); skipped without.
// Remembers the focus changes the window sends.
struct FocusLog : Component {
  KESTO_TYPE(FocusLog, Component)

 public:
  // Values are kept in order of arrival, so the test can check the sequence and not just the last
  // state.
  std::vector<bool> changes;
  void OnFocus(bool focused) override { changes.push_back(focused); }
};
KESTO_DEFINE_TYPE(FocusLog)

TEST(GfxWindow, AWindowDrawsReadsBackResizesTakesFocusAndQuits) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Opening throws while a device is open, so the one left by earlier tests has to go first. The
  // skip above comes before this and leaves that device alone.
  Graphics::Close();
  Graphics::Open({.headless = false, .width = 32, .height = 32, .title = "test"});
  EXPECT_FALSE(Graphics::Device().IsHeadless());
  // In GL, framebuffer 0 is the window's own.
  EXPECT_EQ(Graphics::Device().ScreenFramebuffer(), 0u);
  Graphics::BeginFrame();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Image img = Graphics::ReadScreen();
  EXPECT_EQ(img.At(1, 1), Color32(0, 255, 0, 255));
  Graphics::EndFrame();
  EXPECT_FALSE(Graphics::QuitRequested());
  // A resized window is a resized screen; focus changes reach the components.
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  auto* log = SceneObject::Create("focus")->AddComponent<FocusLog>();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_TRUE(window);
  SDL_SetWindowSize(window, 48, 40);
  // The window system may apply the new size later, so this runs frames until it arrives, giving
  // up after 100 waits of 10 ms, about a second. The checks below then report a size that never
  // came.
  for (int i = 0; i < 100 && Graphics::Device().Width() != 48; ++i) {
    SDL_Delay(10);
    Graphics::BeginFrame();
    Graphics::EndFrame();
  }
  EXPECT_EQ(Graphics::Device().Width(), 48);
  EXPECT_EQ(Graphics::Device().Height(), 40);
  for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = kind;
    // The event carries the id of the real window, as one from the window system would.
    focus.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&focus);
  }
  Graphics::BeginFrame();
  Graphics::EndFrame();
  // Both events were queued before a single frame, and both arrive, in the order they were pushed.
  EXPECT_EQ(log->changes, (std::vector<bool>{false, true}));
  // A close request from the window system reaches the engine at the next frame.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Graphics::BeginFrame();
  EXPECT_TRUE(Graphics::QuitRequested());
  // No fixture cleans up after this test, so it closes the window and shuts the engine down
  // itself.
  Graphics::Close();
  Shutdown::Run();
}

}  // namespace gfx_test
