// The engine's input and screen tables: keys, mouse buttons, axes and touches; the screen size.
#include <string_view>

#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"

using namespace KestoEngine;

// Gives scripts the input state and the screen size, and the key names that go with them. The list
// here pairs script names with the engine's key numbers, and the KeyCode table at the end is
// registered without a list of its own. The input and screen tables are static: they forward to
// Input and to the open graphics device and keep nothing themselves.
KESTO_ENUM_NAMES(KestoEngine::KeyCode, {"None", 0}, {"Delete", 127}, {"Tab", 9}, {"Clear", 12},
                 {"Return", 13}, {"Pause", 19}, {"Escape", 27}, {"Space", 32}, {"Insert", 277},
                 {"End", 279}, {"PageUp", 280}, {"PageDown", 281}, {"F1", 282}, {"F2", 283},
                 {"F3", 284}, {"F4", 285}, {"F5", 286}, {"F6", 287}, {"F7", 288}, {"F8", 289},
                 {"F9", 290}, {"F10", 291}, {"F11", 292}, {"F12", 293}, {"Alpha0", 48},
                 {"Alpha1", 49}, {"Alpha2", 50}, {"Alpha3", 51}, {"Alpha4", 52}, {"Alpha5", 53},
                 {"Alpha6", 54}, {"Alpha7", 55}, {"Alpha8", 56}, {"Alpha9", 57}, {"Percent", 37},
                 {"Plus", 43}, {"Colon", 58}, {"Equals", 61}, {"Question", 63}, {"At", 64},
                 {"BackQuote", 96}, {"A", 97}, {"B", 98}, {"C", 99}, {"D", 100}, {"E", 101},
                 {"F", 102}, {"G", 103}, {"H", 104}, {"I", 105}, {"J", 106}, {"K", 107}, {"L", 108},
                 {"M", 109}, {"N", 110}, {"O", 111}, {"P", 112}, {"Q", 113}, {"R", 114}, {"S", 115},
                 {"T", 116}, {"U", 117}, {"V", 118}, {"W", 119}, {"X", 120}, {"Y", 121}, {"Z", 122},
                 {"RightShift", 303}, {"LeftShift", 304}, {"RightControl", 305},
                 {"LeftControl", 306}, {"RightAlt", 307}, {"LeftAlt", 308}, {"Print", 316},
                 {"Break", 318}, {"Menu", 319})

namespace Corvath {

namespace {

// The screen is the open graphics device's; with none open it measures nothing.
int ScreenWidth() { return Graphics::IsOpen() ? Graphics::Device().Width() : 0; }
// IsOpen is tested first so that Device is not asked for while no device is open. Scripts that
// divide by the height, for an aspect ratio, must expect 0.
int ScreenHeight() { return Graphics::IsOpen() ? Graphics::Device().Height() : 0; }

}  // namespace

// Both variables have a getter alone, so a script cannot resize the screen here. The size is not
// cached in this file: the getters ask the device when they are called.
void KestoEngine_ScreenWrap::Register(tolk::Binder& b) {
  b.Static<Graphics>("Screen", "KestoEngine.Screen")
      .Variable<&ScreenWidth>("width")
      .Variable<&ScreenHeight>("height");
}

// GetKey and GetKeyDown accept a KeyCode or a key's name, and the argument's type selects the
// form. The mouse functions take a button number instead.
void KestoEngine_InputWrap::Register(tolk::Binder& b) {
  b.Static<Input>("Input", "KestoEngine.Input")
      .Function<[](std::string_view axis) { return Input::GetAxis(axis); }>("GetAxis", {"axisName"})
      .Function<&Input::GetMouseButtonDown>("GetMouseButtonDown", {"button"})
      .Function<&Input::GetMouseButtonUp>("GetMouseButtonUp", {"button"})
      .Function<[](KeyCode key) { return Input::GetKey(key); },
                [](std::string_view name) { return Input::GetKey(name); }>("GetKey", {"key"})
      .Function<[](KeyCode key) { return Input::GetKeyDown(key); },
                [](std::string_view name) { return Input::GetKeyDown(name); }>("GetKeyDown",
                                                                               {"key"})
      .Variable<&Input::MousePosition>("mousePosition")
      .Variable<&Input::TouchCount>("touchCount");
}

// The numbers run on within a group of keys, which helps when checking an entry: Alpha7 is 48 + 7
// = 55, and F5 is 282 + 4 = 286. The groups themselves are not adjacent.
void KestoEngine_KeyCodeWrap::Register(tolk::Binder& b) { b.Enum<KeyCode>("KeyCode"); }

}  // namespace Corvath
