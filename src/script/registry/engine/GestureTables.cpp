// The touch-gesture tables: the gesture events scripts may listen to, the gesture and finger
// records, the swipe directions, and the constructors of the handler types.
#include "kesto/gestures/TouchGestures.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Variant.h"

using namespace KestoEngine;

KESTO_ENUM_NAMES(KestoEngine::SwipeDirection, {"None", 0}, {"Left", 1}, {"Right", 2}, {"Up", 3},
                 {"Down", 4}, {"Other", 9}, {"All", 10})

namespace Corvath {

using G = TouchGestures;

void RegisterTouchGesturesTable(tolk::Binder& b) {
  b.Class<G, ScriptComponent>("TouchGestures", "TouchGestures")
      .Event<&G::On_SimpleTap>("On_SimpleTap")
      .Event<&G::On_SwipeStart>("On_SwipeStart")
      .Event<&G::On_Swipe>("On_Swipe")
      .Event<&G::On_SwipeEnd>("On_SwipeEnd")
      .Event<&G::On_Pinch>("On_Pinch")
      .CallbackConstructor<G::PinchHandler>("PinchHandler")
      .CallbackConstructor<G::SwipeEndHandler>("SwipeEndHandler")
      .CallbackConstructor<G::SwipeHandler>("SwipeHandler")
      .CallbackConstructor<G::SwipeStartHandler>("SwipeStartHandler")
      .CallbackConstructor<G::SimpleTapHandler>("SimpleTapHandler")
      .Equality();
}

void RegisterGestureTable(tolk::Binder& b) {
  b.Class<Gesture, Finger>("Gesture", "Gesture")
      .Constructor<&tolk::bind::New<Gesture>>()
      .Function<[](Gesture& g) { return tolk::Variant(g.Clone().get()); }>("Clone")
      .Variable<&Gesture::swipeVector>("swipeVector")
      .Variable<&Gesture::deltaPinch>("deltaPinch")
      .Variable<[](Gesture& g) { return static_cast<int32_t>(g.type); },
                [](Gesture& g, int32_t t) { g.type = static_cast<GestureType>(t); }>("type");
}

void RegisterGestureTables(tolk::Binder& b) {
  G::Start();
  RegisterTouchGesturesTable(b);
  RegisterGestureTable(b);
}

void RegisterSwipeDirection(tolk::Binder& b) {
  b.BeginModule("TouchGestures");
  b.Enum<SwipeDirection>("SwipeDirection");
  b.EndModule();
}

void RegisterGestureLibrary(tolk::Binder& b) {
  b.BeginModule("KestoGestures");
  b.Class<Finger, Object>("Finger", "KestoGestures.Finger")
      .Constructor<&tolk::bind::New<Finger>>()
      .Variable<&Finger::fingerIndex>("fingerIndex")
      .Variable<&Finger::touchCount>("touchCount")
      .Variable<&Finger::position>("position")
      .Variable<&Finger::deltaPosition>("deltaPosition")
      .Variable<&Finger::deltaTime>("deltaTime")
      .Variable<&Finger::radius>("radius");
  // Only the swipe and pinch handlers can be made from scripts; the other constructors raise.
  b.BeginModule("TouchGestures");
  b.CallbackConstructor<G::TouchCancelHandler>("TouchCancelHandler");
  b.CallbackConstructor<G::Cancel2FingersHandler>("Cancel2FingersHandler");
  b.CallbackConstructor<G::TouchStartHandler>("TouchStartHandler");
  b.CallbackConstructor<G::TouchDownHandler>("TouchDownHandler");
  b.CallbackConstructor<G::TouchUpHandler>("TouchUpHandler");
  b.CallbackConstructor<G::SimpleTapHandler>("SimpleTapHandler");
  b.CallbackConstructor<G::DoubleTapHandler>("DoubleTapHandler");
  b.CallbackConstructor<G::LongTapStartHandler>("LongTapStartHandler");
  b.CallbackConstructor<G::LongTapHandler>("LongTapHandler");
  b.CallbackConstructor<G::LongTapEndHandler>("LongTapEndHandler");
  b.CallbackConstructor<G::DragStartHandler>("DragStartHandler");
  b.CallbackConstructor<G::DragHandler>("DragHandler");
  b.CallbackConstructor<G::DragEndHandler>("DragEndHandler");
  b.CallbackConstructor<G::SwipeStartHandler>("SwipeStartHandler");
  b.CallbackConstructor<G::SwipeHandler>("SwipeHandler");
  b.CallbackConstructor<G::SwipeEndHandler>("SwipeEndHandler");
  b.CallbackConstructor<G::TouchStart2FingersHandler>("TouchStart2FingersHandler");
  b.CallbackConstructor<G::TouchDown2FingersHandler>("TouchDown2FingersHandler");
  b.CallbackConstructor<G::TouchUp2FingersHandler>("TouchUp2FingersHandler");
  b.CallbackConstructor<G::SimpleTap2FingersHandler>("SimpleTap2FingersHandler");
  b.CallbackConstructor<G::DoubleTap2FingersHandler>("DoubleTap2FingersHandler");
  b.CallbackConstructor<G::LongTapStart2FingersHandler>("LongTapStart2FingersHandler");
  b.CallbackConstructor<G::LongTap2FingersHandler>("LongTap2FingersHandler");
  b.CallbackConstructor<G::LongTapEnd2FingersHandler>("LongTapEnd2FingersHandler");
  b.CallbackConstructor<G::TwistHandler>("TwistHandler");
  b.CallbackConstructor<G::TwistEndHandler>("TwistEndHandler");
  b.CallbackConstructor<G::PinchHandler>("PinchHandler");
  b.CallbackConstructor<G::PinchInHandler>("PinchInHandler");
  b.CallbackConstructor<G::PinchOutHandler>("PinchOutHandler");
  b.CallbackConstructor<G::PinchEndHandler>("PinchEndHandler");
  b.CallbackConstructor<G::DragStart2FingersHandler>("DragStart2FingersHandler");
  b.CallbackConstructor<G::Drag2FingersHandler>("Drag2FingersHandler");
  b.CallbackConstructor<G::DragEnd2FingersHandler>("DragEnd2FingersHandler");
  b.CallbackConstructor<G::SwipeStart2FingersHandler>("SwipeStart2FingersHandler");
  b.CallbackConstructor<G::Swipe2FingersHandler>("Swipe2FingersHandler");
  b.CallbackConstructor<G::SwipeEnd2FingersHandler>("SwipeEnd2FingersHandler");
  b.CallbackConstructor<G::ReadyHandler>("ReadyHandler");
  b.CallbackConstructor<G::OverUIElementHandler>("OverUIElementHandler");
  b.CallbackConstructor<G::UIElementTouchUpHandler>("UIElementTouchUpHandler");
  b.EndModule();
  b.EndModule();
}

}  // namespace Corvath
