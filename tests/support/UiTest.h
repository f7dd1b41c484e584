// A fixture for tests of on-screen UI: the headless screen at 200 x 200, an empty scene with an
// event system, and a canvas that takes pointer input. Rectangles are placed by their lower-left
// corner, in the canvas's pixels.
#pragma once

#include <gtest/gtest.h>

#include "kesto/base/maths/Vector.h"

namespace KestoEngine {
class Canvas;
class EventSystem;
class SceneObject;
}  // namespace KestoEngine

namespace corvath_test {

class UiTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A rect of `size` with its lower-left corner at `at`, under `parent`.
  static KestoEngine::SceneObject* Rect(KestoEngine::SceneObject* parent, const char* name,
                                        KestoEngine::Vector2 at, KestoEngine::Vector2 size);
  // The same rect with an image on it, so that it draws and takes pointer events.
  static KestoEngine::SceneObject* Box(KestoEngine::SceneObject* parent, const char* name,
                                       KestoEngine::Vector2 at, KestoEngine::Vector2 size);

  KestoEngine::EventSystem* events = nullptr;
  KestoEngine::Canvas* canvas = nullptr;
};

}  // namespace corvath_test
