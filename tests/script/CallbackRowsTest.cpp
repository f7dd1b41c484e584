// Every row of the callback table, made from Lua by its constructor (plain and bound to a self
// table) and called by the host: the Lua function receives the self table first when bound and
// one argument per parameter, and its result comes back to the host converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestRunner.h"
#include "core/Signal.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/Timeline.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/base/AuthoredEvent.h"
#include "kesto/base/Callback.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/gfx/lighting/ReflectionProbe.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/physics/ContactModify.h"
#include "kesto/scene/Application.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/routines/AsyncOperation.h"
#include "kesto/skeletal/AnimationState.h"
#include "kesto/skeletal/SkeletonGraphic.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/widgets/InputField.h"
#include "kesto/widgets/UIEvent.h"
#include "net/WebSocketNetClient.h"
#include "tolk/binding/BindCallbacks.h"
#include "ui/buttons/ToggleReactors.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/UIDrag.h"
#include "ui/lists/ListView.h"
#include "ui/lists/PageView.h"
#include "ui/lists/ScrollerAdapters.h"
#include "ui/lists/VarnelScroller.h"
#include "world/ClickManager.h"
#include "world/actors/ActorQingGong.h"

namespace script_test {
namespace {

using namespace KestoEngine;

// The Lua value a probe's function returns for a result type, and the host value it must become.
template <class R>
struct Sample {
  // Stands for result types with no specialisation below, void included: the Lua function returns
  // nil and whatever the host gets back is accepted, so for those rows only the call and its
  // arguments are checked.
  static constexpr const char* lua = "nil";
  // A template over its own parameter, not a function of R, because Sample<void> is instantiated
  // too and a parameter of type const void& would not compile.
  template <class V>
  static bool Matches(const V&) {
    return true;
  }
};
template <>
struct Sample<bool> {
  // True and not false, so that a lost result that fell back to a default bool cannot pass.
  static constexpr const char* lua = "true";
  static bool Matches(bool v) { return v; }
};
template <>
struct Sample<int32_t> {
  // The fraction pins down the conversion: 7.9 must be cut to 7, where rounding would give 8 and
  // fail.
  static constexpr const char* lua = "7.9";
  static bool Matches(int32_t v) { return v == 7; }
};
template <>
struct Sample<uint32_t> {
  // Non-zero, so a result that was dropped and left at zero is noticed.
  static constexpr const char* lua = "7";
  static bool Matches(uint32_t v) { return v == 7; }
};
template <>
struct Sample<int64_t> {
  // A plain Lua number, not a boxed 64-bit value. Seven is held exactly by any Lua number, so the
  // exact comparison is fair; large magnitudes are not exercised here.
  static constexpr const char* lua = "7";
  static bool Matches(int64_t v) { return v == 7; }
};
template <>
struct Sample<uint64_t> {
  static constexpr const char* lua = "7";
  static bool Matches(uint64_t v) { return v == 7; }
};
template <>
struct Sample<float> {
  // 1.5 has an exact binary form, so passing from a Lua number to a float loses nothing and == can
  // be used without a tolerance.
  static constexpr const char* lua = "1.5";
  static bool Matches(float v) { return v == 1.5f; }
};
template <>
struct Sample<double> {
  static constexpr const char* lua = "1.5";
  static bool Matches(double v) { return v == 1.5; }
};
template <>
struct Sample<std::string> {
  // The single quotes belong to the Lua source: the text is pasted after "return", so without them
  // it would name a global variable s and not a string.
  static constexpr const char* lua = "'s'";
  static bool Matches(const std::string& v) { return v == "s"; }
};
template <>
struct Sample<Vector2> {
  // The components differ from one another, so a swapped or dropped one makes the comparison fail.
  // The three- and four-part vectors below follow the same rule.
  static constexpr const char* lua = "Vector2.New(1, 2)";
  static bool Matches(const Vector2& v) { return v == Vector2(1, 2); }
};
template <>
struct Sample<Vector3> {
  static constexpr const char* lua = "Vector3.New(1, 2, 3)";
  static bool Matches(const Vector3& v) { return v == Vector3(1, 2, 3); }
};
template <>
struct Sample<Vector4> {
  static constexpr const char* lua = "Vector4.New(1, 2, 3, 4)";
  static bool Matches(const Vector4& v) { return v == Vector4(1, 2, 3, 4); }
};
template <>
struct Sample<Color> {
  // Red without blue, so a result with those two channels exchanged would be (0, 0, 1, 1) and
  // fail.
  static constexpr const char* lua = "Color.New(1, 0, 0, 1)";
  static bool Matches(const Color& v) { return v == Color(1, 0, 0, 1); }
};

template <>
struct Sample<char16_t> {
  // A character comes back as a number holding its code. The half must be dropped: 65.5 becomes
  // 65, which is 'A', where rounding up would give 'B'.
  static constexpr const char* lua = "65.5";
  static bool Matches(char16_t v) { return v == u'A'; }
};
// A rectangle result must be a rectangle value: nil is a null-value failure.
template <>
struct Sample<Rect> {
  static constexpr const char* lua = "nil";
  // Only the presence of this member matters: Run detects it with a requires expression and never
  // reads its value. This specialisation has no Matches, so Run must take the nilFails branch for
  // it; the ordinary branch would not compile.
  static constexpr bool nilFails = true;
};

// A signal's argument array reaches Lua spread: an empty one adds no argument.
template <class A>
constexpr int LuaCount() {
  // Decided by type alone, at compile time. That is enough because Run passes value-initialised
  // arguments, so a vector of Variant is always empty here and spreads to nothing. A row called
  // with a filled array would need a count taken from the value.
  return std::is_same_v<std::remove_cvref_t<A>, std::vector<tolk::Variant>> ? 0 : 1;
}

// Declared but not defined, so a row naming a type that is not a Callback fails to compile instead
// of being skipped.
template <class C>
struct ProbeOf;
// Takes the callback type apart into its result R, which picks the Sample, and its parameters A,
// which supply both the arguments of the call and the count expected on the Lua side.
template <class Tag, class R, class... A>
struct ProbeOf<Callback<Tag, R(A...)>> {
  // Returns an empty string when the row behaves, otherwise a description of what went wrong. It
  // makes the callback in Lua, converts it to the host type, calls it with default arguments, then
  // reads back from Lua what the function saw. No gtest assertion is used, so the caller can
  // collect the faults of many rows.
  static std::string Run(ScriptRuntime& rt, const std::string& path, bool bound) {
    lua_State* L = rt.State().L();
    // The globals are reset on each run, so a record left by the previous row cannot pass for this
    // one. The function stores select('#', ...) because nil arguments, such as null pointers,
    // count there but would make the length of the table unreliable. For System.Action_int bound,
    // the last statement is probe_cb = System.Action_int(f, probe_self), and a call with 0 leaves
    // probe_got = {n = 2, probe_self, 0}.
    const std::string script =
        "probe_self = {}\n"
        "probe_got = nil\n"
        "local function f(...) probe_got = {n = select('#', ...), ...} return " +
        std::string(Sample<R>::lua) + " end\n" + "probe_cb = " + path +
        (bound ? "(f, probe_self)" : "(f)") + "\n";
    // A failing chunk leaves its message on top of the stack. It is copied into a std::string
    // before the pop, since the pointer from lua_tostring is only good while the value stays on
    // the stack.
    if (luaL_dostring(L, script.c_str()) != 0) {
      std::string e = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "made: " + e;
    }
    using C = Callback<Tag, R(A...)>;
    lua_getglobal(L, "probe_cb");
    C cb;
    try {
      // The conversion the bindings use for a callback parameter, applied to the value just
      // pushed. It throws when the constructor made something other than a C.
      cb = tolk::bind::Arg<C>::Check(L, lua_gettop(L));
    } catch (...) {
      // A throw can leave values behind at an unknown depth, so the whole stack is emptied rather
      // than popped by count; the next row then starts from zero.
      lua_settop(L, 0);
      return "not a callback of its type";
    }
    // The stack slot goes before the call, so the callback has to work without its Lua value still
    // lying on the stack.
    lua_pop(L, 1);
    std::string fault;
    try {
      // The three branches are chosen at compile time. A void result must come first, since there
      // is nothing to store or compare and R r would not compile.
      if constexpr (std::is_void_v<R>) {
        // Each argument is a value-initialised temporary of the bare parameter type: 0, false, an
        // empty string, a null pointer. Every parameter type in the table therefore needs a
        // default value, and the Lua function must cope with nil.
        cb(std::remove_cvref_t<A>{}...);
      } else if constexpr (requires { Sample<R>::nilFails; }) {
        // Here the exception is the expected outcome and is swallowed; returning normally is the
        // fault. The Lua function has already run by the time its result is refused, so the
        // argument checks further down still apply. Other exceptions pass on to the outer
        // handlers.
        try {
          cb(std::remove_cvref_t<A>{}...);
          fault = "nil taken as a value";
        } catch (const NullReferenceException&) {
        }
      } else {
        R r = cb(std::remove_cvref_t<A>{}...);
        // The fault is only noted, not returned, so a wrong argument count in the same call is
        // reported along with it.
        if (!Sample<R>::Matches(r)) fault = "result not converted";
      }
    } catch (const std::exception& e) {
      return std::string("called: ") + e.what();
    } catch (...) {
      // Reached by a throw that is not a std::exception, which is reported as a Lua error that was
      // not translated for the host. The stack is emptied as above.
      lua_settop(L, 0);
      return "called: a Lua error escaped";
    }
    // The trailing 0 gives the fold a value when there are no parameters.
    // System.Action_int_float_float bound wants 1 + 1 + 1 + 0 + 1 = 4, plain System.Action wants
    // 0, and a Variant array adds nothing.
    const int want = (LuaCount<A>() + ... + 0) + (bound ? 1 : 0);
    // If the function never ran, probe_got is nil and the count reads as -1, which no expected
    // count equals. A real count of 0 survives the "and ... or" because 0 is true in Lua. The
    // chunk leaves two values: the count at -2 and the self test at -1.
    luaL_dostring(L,
                  "return probe_got and probe_got.n or -1, probe_got and probe_got[1] == "
                  "probe_self");
    const int n = static_cast<int>(lua_tonumber(L, -2));
    // Lua compares tables by identity, so this holds only for the very table given to the
    // constructor, not for another empty one. With no arguments it is false, and the plain case
    // ignores it.
    const bool selfFirst = lua_toboolean(L, -1);
    lua_pop(L, 2);
    // Appended and not assigned, so an earlier fault about the result is kept.
    if (n != want) fault += " got " + std::to_string(n) + " arguments, not " + std::to_string(want);
    if (bound && !selfFirst) fault += " self not first";
    return fault;
  }
};

// Gives every callback type the same plain function signature, so its address fits Row::probe and
// differently typed callbacks can share one table.
template <class C>
std::string Probe(ScriptRuntime& rt, const std::string& path, bool bound) {
  return ProbeOf<C>::Run(rt, path, bound);
}

struct Row {
  // Pasted into the script as a Lua expression, so it must be the full dotted name under which the
  // constructor is reachable from the globals.
  const char* path;
  std::string (*probe)(ScriptRuntime&, const std::string&, bool);
};

// Walks the table below, which pairs each Lua path with the host type it must produce. The size is
// compared with the binding's own table first, and ASSERT stops the test there, so a row added to
// the bindings cannot go unprobed. A count alone does not show that the paths match; the probes do
// that by using each path.
TEST(CallbackRows, EachRowIsMadeFromLuaAndCalledPlainAndBound) {
  // One runtime serves all rows, which is why Run resets its globals and cleans the stack after
  // itself.
  ScriptRuntime runtime;
  // clang-format off
  const std::vector<Row> rows = {
      {"System.Action", &Probe<Action>},
      {"KestoEngine.Events.KestoAction", &Probe<AuthoredEvent::Listener>},
      {"System.Predicate_int", &Probe<Predicate<int32_t>>},
      {"System.Action_int", &Probe<ActionOf<int32_t>>},
      {"System.Comparison_int", &Probe<Comparison<int32_t>>},
      {"System.Func_int_int", &Probe<FuncOf<int32_t, int32_t>>},
      {"System.Action_float", &Probe<ActionOf<float>>},
      {"System.Action_string", &Probe<ActionOf<std::string>>},
      {"System.Action_int_float_float", &Probe<ActionOf<int32_t, float, float>>},
      {"System.Action_string_KestoEngine_AnimatorStateInfo", &Probe<ActionOf<std::string, AnimatorStateInfo>>},
      {"System.Action_bool_string", &Probe<ActionOf<bool, std::string>>},
      {"KestoTween.TweenCallback", &Probe<TweenCallback>},
      {"WebSocketNetClientExtensions.ReceiveMessageDelegate", &Probe<RazEngine::WebGL::WebSocketNetClientExtensions::ReceiveMessageDelegate>},
      {"KestoTween.EaseFunction", &Probe<EaseFunction>},
      {"Corvath.ToggleClickHandler.PointerEventDelegate", &Probe<Corvath::ToggleClickHandler::PointerEventDelegate>},
      {"KestoEngine.UIRect.ReapplyDrivenProperties", &Probe<UIRect::ReapplyDrivenProperties>},
      {"KestoEngine.Canvas.WillRenderCanvases", &Probe<Canvas::WillRenderCanvases>},
      {"KestoEngine.Events.KestoAction_bool", &Probe<ToggleEvent::Listener>},
      {"KestoEngine.Events.KestoAction_KestoEngine_Vector2", &Probe<ScrollRectEvent::Listener>},
      {"KestoEngine.UI.InputField.OnValidateInput", &Probe<InputField::OnValidateInput>},
      {"KestoEngine.Events.KestoAction_string", &Probe<InputFieldEvent::Listener>},
      {"KestoEngine.Events.KestoAction_int", &Probe<DropdownEvent::Listener>},
      {"System.Action_bool", &Probe<ActionOf<bool>>},
      {"KestoEngine.Events.KestoAction_float", &Probe<SliderEvent::Listener>},
      {"KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_LoadSceneMode", &Probe<SceneManager::SceneLoaded>},
      {"KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene", &Probe<SceneManager::SceneUnloaded>},
      {"KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_Scene", &Probe<SceneManager::ActiveSceneChanged>},
      {"System.Action_KestoEngine_Timeline_PlayableDirector", &Probe<ActionOf<PlayableDirector*>>},
      {"System.Action_KestoEngine_AsyncOperation", &Probe<ActionOf<AsyncOperation*>>},
      {"KestoTween.Core.Setter_float", &Probe<TweenSetter<float>>},
      {"System.Action_QingGongState", &Probe<ActionOf<Corvath::QingGongState>>},
      {"ClickManager.ClickGroundDelegate", &Probe<Corvath::ClickManager::ClickGroundDelegate>},
      {"System.Action_float_float", &Probe<ActionOf<float, float>>},
      {"System.Action_bool_int", &Probe<ActionOf<bool, int32_t>>},
      {"System.Action_KestoEngine_Camera_KestoEngine_Vector3_KestoEngine_Rotation", &Probe<ActionOf<Camera*, Vector3, Rotation>>},
      {"Corvath.SignalDelegate", &Probe<Corvath::SignalDelegate>},
      {"Corvath.EventTriggerListener.PointerEventDelegate", &Probe<Corvath::EventTriggerListener::PointerEventDelegate>},
      {"Corvath.EventTriggerListener.BaseEventDelegate", &Probe<Corvath::EventTriggerListener::BaseEventDelegate>},
      {"Corvath.EventTriggerListener.AxisEventDelegate", &Probe<Corvath::EventTriggerListener::AxisEventDelegate>},
      {"System.Action_KestoEngine_SceneObject", &Probe<ActionOf<SceneObject*>>},
      {"System.Action_int_string", &Probe<ActionOf<int32_t, std::optional<std::string>>>},
      {"System.Action_bool_int_string", &Probe<ActionOf<bool, int32_t, std::optional<std::string>>>},
      {"System.Action_bool_string_string", &Probe<ActionOf<bool, std::optional<std::string>, std::optional<std::string>>>},
      {"System.Action_string_string", &Probe<ActionOf<std::optional<std::string>, std::optional<std::string>>>},
      {"RazEngine.WebGL.WebSocketNetClient.ReceiveDelegate", &Probe<RazEngine::WebGL::WebSocketNetClient::ReceiveDelegate>},
      {"RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate", &Probe<RazEngine::WebGL::WebSocketNetClient::DisconnectDelegate>},
      {"RazEngine.WebGL.WebSocketNetClient.ConnectDelegate", &Probe<RazEngine::WebGL::WebSocketNetClient::ConnectDelegate>},
      {"Corvath.ListView.GetCellDelegate", &Probe<Corvath::ListView::GetCellDelegate>},
      {"Corvath.ListView.CellCountDelegate", &Probe<Corvath::ListView::CellCountDelegate>},
      {"Corvath.ListView.GetCellSizeDelegate", &Probe<Corvath::ListView::GetCellSizeDelegate>},
      {"Corvath.ListView.RecycleCellDelegate", &Probe<Corvath::ListView::RecycleCellDelegate>},
      {"UIDrag.DropCallBackAction", &Probe<Corvath::UIDrag::DropCallBackAction>},
      {"ListViewDelegate.NumberOfCellsDelegate", &Probe<Corvath::ListViewDelegate::NumberOfCellsDelegate>},
      {"ListViewDelegate.CellViewSizeDelegate", &Probe<Corvath::ListViewDelegate::CellViewSizeDelegate>},
      {"ListViewDelegate.CellViewDelegate", &Probe<Corvath::ListViewDelegate::CellViewDelegate>},
      {"ListViewCell.RefreshCell", &Probe<Corvath::ListViewCell::RefreshCell>},
      {"System.Func_float_bool", &Probe<FuncOf<bool, float>>},
      {"VarnelUI.VarnelScroller.CellViewVisibilityChangedDelegate", &Probe<Corvath::VarnelScroller::CellViewVisibilityChangedDelegate>},
      {"VarnelUI.VarnelScroller.CellViewWillRecycleDelegate", &Probe<Corvath::VarnelScroller::CellViewWillRecycleDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerScrolledDelegate", &Probe<Corvath::VarnelScroller::ScrollerScrolledDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerSnappedDelegate", &Probe<Corvath::VarnelScroller::ScrollerSnappedDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerScrollingChangedDelegate", &Probe<Corvath::VarnelScroller::ScrollerScrollingChangedDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerTweeningChangedDelegate", &Probe<Corvath::VarnelScroller::ScrollerTweeningChangedDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerScrollingEndDelegate", &Probe<Corvath::VarnelScroller::ScrollerScrollingEndDelegate>},
      {"VarnelUI.VarnelScroller.ScrollerSnapJumpToCenterDelegate", &Probe<Corvath::VarnelScroller::ScrollerSnapJumpToCenterDelegate>},
      {"ListViewSimpleDelegate.NumberOfCellsDelegate", &Probe<Corvath::ListViewSimpleDelegate::NumberOfCellsDelegate>},
      {"ListViewSimpleDelegate.CellSizeDelegate", &Probe<Corvath::ListViewSimpleDelegate::CellSizeDelegate>},
      {"ListViewSimpleDelegate.CellRefreshDelegate", &Probe<Corvath::ListViewSimpleDelegate::CellRefreshDelegate>},
      {"PageViewSimpleDelegate.NumberOfCellsDelegate", &Probe<Corvath::PageViewSimpleDelegate::NumberOfCellsDelegate>},
      {"PageViewSimpleDelegate.CellRefreshDelegate", &Probe<Corvath::PageViewSimpleDelegate::CellRefreshDelegate>},
      {"PageViewSimpleDelegate.CellRecycleDelegate", &Probe<Corvath::PageViewSimpleDelegate::CellRecycleDelegate>},
      {"System.Action_KestoEngine_SceneObject_int", &Probe<ActionOf<SceneObject*, int32_t>>},
      {"KestoGestures.TouchGestures.SwipeStartHandler", &Probe<TouchGestures::SwipeStartHandler>},
      {"KestoGestures.TouchGestures.SwipeHandler", &Probe<TouchGestures::SwipeHandler>},
      {"KestoGestures.TouchGestures.SwipeEndHandler", &Probe<TouchGestures::SwipeEndHandler>},
      {"KestoGestures.TouchGestures.PinchHandler", &Probe<TouchGestures::PinchHandler>},
      {"System.Action_KestoEngine_Texture", &Probe<ActionOf<Texture*>>},
      {"KestoSkeletal.Engine.UpdateBonesDelegate", &Probe<UpdateBonesDelegate>},
      {"KestoSkeletal.Engine.MeshGeneratorDelegate", &Probe<MeshGeneratorDelegate>},
      {"KestoSkeletal.AnimationState.TrackEntryDelegate", &Probe<TrackEntryDelegate>},
      {"KestoSkeletal.AnimationState.TrackEntryEventDelegate", &Probe<TrackEntryEventDelegate>},
      {"System.Predicate_string", &Probe<Predicate<std::string>>},
      {"System.Comparison_string", &Probe<Comparison<std::string>>},
      {"KestoEngine.Events.KestoAction_KestoEngine_SpriteRenderer", &Probe<SpriteRenderer::SpriteChanged>},
      {"System.Action_KestoEngine_ReflectionProbe_KestoEngine_ReflectionProbeEvent", &Probe<ReflectionProbeChanged>},
      {"System.Action_KestoEngine_Cubemap", &Probe<ActionOf<Cubemap*>>},
      {"KestoTween.Core.Getter_float", &Probe<TweenGetter<float>>},
      {"KestoTween.Core.Getter_double", &Probe<TweenGetter<double>>},
      {"KestoTween.Core.Setter_double", &Probe<TweenSetter<double>>},
      {"KestoTween.Core.Getter_int", &Probe<TweenGetter<int32_t>>},
      {"KestoTween.Core.Setter_int", &Probe<TweenSetter<int32_t>>},
      {"KestoTween.Core.Getter_uint", &Probe<TweenGetter<uint32_t>>},
      {"KestoTween.Core.Setter_uint", &Probe<TweenSetter<uint32_t>>},
      {"KestoTween.Core.Getter_long", &Probe<TweenGetter<int64_t>>},
      {"KestoTween.Core.Setter_long", &Probe<TweenSetter<int64_t>>},
      {"KestoTween.Core.Getter_ulong", &Probe<TweenGetter<uint64_t>>},
      {"KestoTween.Core.Setter_ulong", &Probe<TweenSetter<uint64_t>>},
      {"KestoTween.Core.Getter_string", &Probe<TweenGetter<std::string>>},
      {"KestoTween.Core.Setter_string", &Probe<TweenSetter<std::string>>},
      {"KestoTween.Core.Getter_KestoEngine_Vector2", &Probe<TweenGetter<Vector2>>},
      {"KestoTween.Core.Setter_KestoEngine_Vector2", &Probe<TweenSetter<Vector2>>},
      {"KestoTween.Core.Getter_KestoEngine_Vector3", &Probe<TweenGetter<Vector3>>},
      {"KestoTween.Core.Setter_KestoEngine_Vector3", &Probe<TweenSetter<Vector3>>},
      {"KestoTween.Core.Getter_KestoEngine_Vector4", &Probe<TweenGetter<Vector4>>},
      {"KestoTween.Core.Setter_KestoEngine_Vector4", &Probe<TweenSetter<Vector4>>},
      {"KestoTween.Core.Getter_KestoEngine_Rotation", &Probe<TweenGetter<Rotation>>},
      {"KestoTween.Core.Setter_KestoEngine_Rotation", &Probe<TweenSetter<Rotation>>},
      {"KestoTween.Core.Getter_KestoEngine_Color", &Probe<TweenGetter<Color>>},
      {"KestoTween.Core.Setter_KestoEngine_Color", &Probe<TweenSetter<Color>>},
      {"KestoTween.Core.Getter_KestoEngine_Rect", &Probe<TweenGetter<Rect>>},
      {"KestoTween.Core.Setter_KestoEngine_Rect", &Probe<TweenSetter<Rect>>},
      {"KestoTween.Core.Getter_KestoEngine_RectOffset", &Probe<TweenGetter<Ref<RectOffset>>>},
      {"KestoTween.Core.Setter_KestoEngine_RectOffset", &Probe<TweenSetter<Ref<RectOffset>>>},
      {"KestoTween.TweenCallback_int", &Probe<TweenCallbackInt>},
      {"KestoEngine.Camera.CameraCallback", &Probe<Camera::CameraCallback>},
      {"System.Action_bool_KestoEngine_NativeArray_byte_ReadOnly", &Probe<ActionOf<bool, std::span<const uint8_t>>>},
      {"System.Action_KestoEngine_AssetBundle", &Probe<ActionOf<AssetBundle*>>},
      {"KestoEngine.Application.AdvertisingIdentifierCallback", &Probe<Application::AdvertisingIdentifierCallback>},
      {"KestoEngine.Application.LowMemoryCallback", &Probe<Application::LowMemoryCallback>},
      {"KestoEngine.Application.LogCallback", &Probe<Application::LogCallback>},
      {"System.Func_bool", &Probe<FuncOf<bool>>},
      {"System.Action_KestoEngine_PhysicsScene_KestoEngine_NativeArray_KestoEngine_ModifiableContactPair", &Probe<ContactModifyHandler>},
      {"KestoEngine.AudioClip.SampleReader", &Probe<AudioClip::SampleReader>},
      {"KestoEngine.AudioClip.PositionSetter", &Probe<AudioClip::PositionSetter>},
  };
  // clang-format on
  ASSERT_EQ(rows.size(), tolk::CallbackTable().size()) << "a row joined the table: probe it here";
  // Faults are gathered over the whole table, so one broken row does not hide the others.
  std::string faults;
  // Each row is tried plain first, then bound, with a newly made callback each time.
  for (const Row& row : rows)
    for (bool bound : {false, true}) {
      const std::string f = row.probe(runtime, row.path, bound);
      // Every fault gets a line of its own naming the path and, when bound, saying so, since both
      // variants of a row can fail separately.
      if (!f.empty()) faults += std::string(row.path) + (bound ? " (bound): " : ": ") + f + "\n";
    }
  // Comparing with an empty string makes gtest print the complete list when anything failed.
  EXPECT_EQ(faults, "");
}

// The client's own receive callback hands a script a byte array; the script-facing message
// callback, a string. Both carry only the bytes that count, never the rest of the array.
TEST(CallbackRows, AReceivedMessageIsABytesArrayOrAStringByItsRow) {
  using RazEngine::WebGL::MessageBuffer;
  using RazEngine::WebGL::MessageBytes;
  using RazEngine::WebGL::WebSocketNetClient;
  using RazEngine::WebGL::WebSocketNetClientExtensions;
  ScriptRuntime runtime;
  lua_State* L = runtime.State().L();
  // The third byte is bait: it lies in the array but outside the message, so it must not turn up
  // in either result.
  const uint8_t payload[] = {'h', 'i', '!'};
  // The array, its full size of 3, and the 2 bytes that count.
  const MessageBuffer view{payload, sizeof payload, 2};
  // Makes a callback through the constructor at path and leaves it on top of the stack, where the
  // Check(L, -1) that follows expects it.
  auto made = [&](const char* path) {
    // Clearing got first means a callback that never runs reads back as "nil" and not as the
    // previous result. The function tells the two forms apart by type: a string is kept as it is,
    // anything else is written as its Length and its first two elements, indexed from 0.
    const std::string script = std::string("got = nil cb = ") + path +
                               "(function(m, n) got = type(m) == 'string' and m or "
                               "tostring(m.Length) .. ':' .. m[0] .. ',' .. m[1] end)";
    // The message is read from the stack only if the check fails, when the error text is on top.
    EXPECT_EQ(luaL_dostring(L, script.c_str()), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "cb");
  };
  // Reads the script's record and resets the stack, so it has to be called after each made and
  // before the next one.
  auto got = [&] {
    luaL_dostring(L, "return got");
    // Copied into a std::string first, because clearing the stack ends the life of the pointer Lua
    // returned.
    std::string s = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
    // Removes both the value just read and the callback that made left behind.
    lua_settop(L, 0);
    return s;
  };
  made("RazEngine.WebGL.WebSocketNetClient.ReceiveDelegate");
  // Wrapping the view in MessageBytes selects the byte array form; the bare view passed further
  // down arrives as a string. The callback is converted and called in one expression.
  tolk::bind::Arg<WebSocketNetClient::ReceiveDelegate>::Check(L, -1)(MessageBytes{view}, 2);
  // Length 2, then the codes of 'h' and 'i'. A length of 3 would mean the whole array had been
  // handed over.
  EXPECT_EQ(got(), "2:104,105");
  made("WebSocketNetClientExtensions.ReceiveMessageDelegate");
  tolk::bind::Arg<WebSocketNetClientExtensions::ReceiveMessageDelegate>::Check(L, -1)(view, 2);
  // Exactly the two counted bytes; "hi!" would show that the array's size had been used in place
  // of the count.
  EXPECT_EQ(got(), "hi");
}

}  // namespace
}  // namespace script_test
