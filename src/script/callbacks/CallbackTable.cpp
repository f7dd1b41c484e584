// The callback type table: every host callback type a script function can become, in the fixed
// order of registration (the numbers are the rows'), one line a type. Each later layer's
// callback types join here in their place.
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

using namespace KestoEngine;

// clang-format off
TOLK_CALLBACK_ROW("System_Action", "System.Action", Action)  // 1
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction", "KestoEngine.Events.KestoAction", AuthoredEvent::Listener)  // 2
TOLK_CALLBACK_ROW("System_Predicate_int", "System.Predicate_int", Predicate<int32_t>)  // 3
TOLK_CALLBACK_ROW("System_Action_int", "System.Action_int", ActionOf<int32_t>)  // 4
TOLK_CALLBACK_ROW("System_Comparison_int", "System.Comparison_int", Comparison<int32_t>)  // 5
TOLK_CALLBACK_ROW("System_Func_int_int", "System.Func_int_int", FuncOf<int32_t, int32_t>)  // 6
TOLK_CALLBACK_ROW("System_Action_float", "System.Action_float", ActionOf<float>)  // 7
TOLK_CALLBACK_ROW("System_Action_string", "System.Action_string", ActionOf<std::string>)  // 8
TOLK_CALLBACK_ROW("System_Action_int_float_float", "System.Action_int_float_float", ActionOf<int32_t, float, float>)  // 9
TOLK_CALLBACK_ROW("System_Action_string_KestoEngine_AnimatorStateInfo", "System.Action_string_KestoEngine_AnimatorStateInfo", ActionOf<std::string, AnimatorStateInfo>)  // 10
TOLK_CALLBACK_ROW("System_Action_bool_string", "System.Action_bool_string", ActionOf<bool, std::string>)  // 11
TOLK_CALLBACK_ROW("KestoTween_TweenCallback", "KestoTween.TweenCallback", TweenCallback)  // 12
TOLK_CALLBACK_ROW("WebSocketNetClientExtensions_ReceiveMessageDelegate", "WebSocketNetClientExtensions.ReceiveMessageDelegate", RazEngine::WebGL::WebSocketNetClientExtensions::ReceiveMessageDelegate)  // 13
TOLK_CALLBACK_ROW("KestoTween_EaseFunction", "KestoTween.EaseFunction", EaseFunction)  // 14
TOLK_CALLBACK_ROW("Corvath_ToggleClickHandler_PointerEventDelegate", "Corvath.ToggleClickHandler.PointerEventDelegate", Corvath::ToggleClickHandler::PointerEventDelegate)  // 15
TOLK_CALLBACK_ROW("KestoEngine_UIRect_ReapplyDrivenProperties", "KestoEngine.UIRect.ReapplyDrivenProperties", UIRect::ReapplyDrivenProperties)  // 16
TOLK_CALLBACK_ROW("KestoEngine_Canvas_WillRenderCanvases", "KestoEngine.Canvas.WillRenderCanvases", Canvas::WillRenderCanvases)  // 17
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_bool", "KestoEngine.Events.KestoAction_bool", ToggleEvent::Listener)  // 18
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_Vector2", "KestoEngine.Events.KestoAction_KestoEngine_Vector2", ScrollRectEvent::Listener)  // 19
TOLK_CALLBACK_ROW("KestoEngine_UI_InputField_OnValidateInput", "KestoEngine.UI.InputField.OnValidateInput", InputField::OnValidateInput)  // 20
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_string", "KestoEngine.Events.KestoAction_string", InputFieldEvent::Listener)  // 21
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_int", "KestoEngine.Events.KestoAction_int", DropdownEvent::Listener)  // 22
TOLK_CALLBACK_ROW("System_Action_bool", "System.Action_bool", ActionOf<bool>)  // 23
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_float", "KestoEngine.Events.KestoAction_float", SliderEvent::Listener)  // 24
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_LoadSceneMode", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_LoadSceneMode", SceneManager::SceneLoaded)  // 25
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene", SceneManager::SceneUnloaded)  // 26
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_Scene", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_Scene", SceneManager::ActiveSceneChanged)  // 27
TOLK_CALLBACK_ROW("System_Action_KestoEngine_Timeline_PlayableDirector", "System.Action_KestoEngine_Timeline_PlayableDirector", ActionOf<PlayableDirector*>)  // 28
TOLK_CALLBACK_ROW("System_Action_KestoEngine_AsyncOperation", "System.Action_KestoEngine_AsyncOperation", ActionOf<AsyncOperation*>)  // 29
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_float", "KestoTween.Core.Setter_float", TweenSetter<float>)  // 30
TOLK_CALLBACK_ROW("System_Action_QingGongState", "System.Action_QingGongState", ActionOf<Corvath::QingGongState>)  // 31
TOLK_CALLBACK_ROW("ClickManager_ClickGroundDelegate", "ClickManager.ClickGroundDelegate", Corvath::ClickManager::ClickGroundDelegate)  // 32
TOLK_CALLBACK_ROW("System_Action_float_float", "System.Action_float_float", ActionOf<float, float>)  // 33
TOLK_CALLBACK_ROW("System_Action_bool_int", "System.Action_bool_int", ActionOf<bool, int32_t>)  // 34
TOLK_CALLBACK_ROW("System_Action_KestoEngine_Camera_KestoEngine_Vector3_KestoEngine_Rotation", "System.Action_KestoEngine_Camera_KestoEngine_Vector3_KestoEngine_Rotation", ActionOf<Camera*, Vector3, Rotation>)  // 35
TOLK_CALLBACK_ROW("Corvath_SignalDelegate", "Corvath.SignalDelegate", Corvath::SignalDelegate)  // 36
TOLK_CALLBACK_ROW("Corvath_EventTriggerListener_PointerEventDelegate", "Corvath.EventTriggerListener.PointerEventDelegate", Corvath::EventTriggerListener::PointerEventDelegate)  // 37
TOLK_CALLBACK_ROW("Corvath_EventTriggerListener_BaseEventDelegate", "Corvath.EventTriggerListener.BaseEventDelegate", Corvath::EventTriggerListener::BaseEventDelegate)  // 38
TOLK_CALLBACK_ROW("Corvath_EventTriggerListener_AxisEventDelegate", "Corvath.EventTriggerListener.AxisEventDelegate", Corvath::EventTriggerListener::AxisEventDelegate)  // 39
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject", "System.Action_KestoEngine_SceneObject", ActionOf<SceneObject*>)  // 40
TOLK_CALLBACK_ROW("System_Action_int_string", "System.Action_int_string", ActionOf<int32_t, std::optional<std::string>>)  // 41
TOLK_CALLBACK_ROW("System_Action_bool_int_string", "System.Action_bool_int_string", ActionOf<bool, int32_t, std::optional<std::string>>)  // 42
TOLK_CALLBACK_ROW("System_Action_bool_string_string", "System.Action_bool_string_string", ActionOf<bool, std::optional<std::string>, std::optional<std::string>>)  // 43
TOLK_CALLBACK_ROW("System_Action_string_string", "System.Action_string_string", ActionOf<std::optional<std::string>, std::optional<std::string>>)  // 44
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ReceiveDelegate", "RazEngine.WebGL.WebSocketNetClient.ReceiveDelegate", RazEngine::WebGL::WebSocketNetClient::ReceiveDelegate)  // 45
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_DisconnectDelegate", "RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate", RazEngine::WebGL::WebSocketNetClient::DisconnectDelegate)  // 46
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ConnectDelegate", "RazEngine.WebGL.WebSocketNetClient.ConnectDelegate", RazEngine::WebGL::WebSocketNetClient::ConnectDelegate)  // 47
TOLK_CALLBACK_ROW("Corvath_ListView_GetCellDelegate", "Corvath.ListView.GetCellDelegate", Corvath::ListView::GetCellDelegate)  // 48
TOLK_CALLBACK_ROW("Corvath_ListView_CellCountDelegate", "Corvath.ListView.CellCountDelegate", Corvath::ListView::CellCountDelegate)  // 49
TOLK_CALLBACK_ROW("Corvath_ListView_GetCellSizeDelegate", "Corvath.ListView.GetCellSizeDelegate", Corvath::ListView::GetCellSizeDelegate)  // 50
TOLK_CALLBACK_ROW("Corvath_ListView_RecycleCellDelegate", "Corvath.ListView.RecycleCellDelegate", Corvath::ListView::RecycleCellDelegate)  // 51
TOLK_CALLBACK_ROW("UIDrag_DropCallBackAction", "UIDrag.DropCallBackAction", Corvath::UIDrag::DropCallBackAction)  // 52
TOLK_CALLBACK_ROW("ListViewDelegate_NumberOfCellsDelegate", "ListViewDelegate.NumberOfCellsDelegate", Corvath::ListViewDelegate::NumberOfCellsDelegate)  // 53
TOLK_CALLBACK_ROW("ListViewDelegate_CellViewSizeDelegate", "ListViewDelegate.CellViewSizeDelegate", Corvath::ListViewDelegate::CellViewSizeDelegate)  // 54
TOLK_CALLBACK_ROW("ListViewDelegate_CellViewDelegate", "ListViewDelegate.CellViewDelegate", Corvath::ListViewDelegate::CellViewDelegate)  // 55
TOLK_CALLBACK_ROW("ListViewCell_RefreshCell", "ListViewCell.RefreshCell", Corvath::ListViewCell::RefreshCell)  // 56
TOLK_CALLBACK_ROW("System_Func_float_bool", "System.Func_float_bool", FuncOf<bool, float>)  // 57
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_CellViewVisibilityChangedDelegate", "VarnelUI.VarnelScroller.CellViewVisibilityChangedDelegate", Corvath::VarnelScroller::CellViewVisibilityChangedDelegate)  // 58
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_CellViewWillRecycleDelegate", "VarnelUI.VarnelScroller.CellViewWillRecycleDelegate", Corvath::VarnelScroller::CellViewWillRecycleDelegate)  // 59
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerScrolledDelegate", "VarnelUI.VarnelScroller.ScrollerScrolledDelegate", Corvath::VarnelScroller::ScrollerScrolledDelegate)  // 60
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerSnappedDelegate", "VarnelUI.VarnelScroller.ScrollerSnappedDelegate", Corvath::VarnelScroller::ScrollerSnappedDelegate)  // 61
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerScrollingChangedDelegate", "VarnelUI.VarnelScroller.ScrollerScrollingChangedDelegate", Corvath::VarnelScroller::ScrollerScrollingChangedDelegate)  // 62
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerTweeningChangedDelegate", "VarnelUI.VarnelScroller.ScrollerTweeningChangedDelegate", Corvath::VarnelScroller::ScrollerTweeningChangedDelegate)  // 63
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerScrollingEndDelegate", "VarnelUI.VarnelScroller.ScrollerScrollingEndDelegate", Corvath::VarnelScroller::ScrollerScrollingEndDelegate)  // 64
TOLK_CALLBACK_ROW("VarnelUI_VarnelScroller_ScrollerSnapJumpToCenterDelegate", "VarnelUI.VarnelScroller.ScrollerSnapJumpToCenterDelegate", Corvath::VarnelScroller::ScrollerSnapJumpToCenterDelegate)  // 65
TOLK_CALLBACK_ROW("ListViewSimpleDelegate_NumberOfCellsDelegate", "ListViewSimpleDelegate.NumberOfCellsDelegate", Corvath::ListViewSimpleDelegate::NumberOfCellsDelegate)  // 66
TOLK_CALLBACK_ROW("ListViewSimpleDelegate_CellSizeDelegate", "ListViewSimpleDelegate.CellSizeDelegate", Corvath::ListViewSimpleDelegate::CellSizeDelegate)  // 67
TOLK_CALLBACK_ROW("ListViewSimpleDelegate_CellRefreshDelegate", "ListViewSimpleDelegate.CellRefreshDelegate", Corvath::ListViewSimpleDelegate::CellRefreshDelegate)  // 68
TOLK_CALLBACK_ROW("PageViewSimpleDelegate_NumberOfCellsDelegate", "PageViewSimpleDelegate.NumberOfCellsDelegate", Corvath::PageViewSimpleDelegate::NumberOfCellsDelegate)  // 69
TOLK_CALLBACK_ROW("PageViewSimpleDelegate_CellRefreshDelegate", "PageViewSimpleDelegate.CellRefreshDelegate", Corvath::PageViewSimpleDelegate::CellRefreshDelegate)  // 70
TOLK_CALLBACK_ROW("PageViewSimpleDelegate_CellRecycleDelegate", "PageViewSimpleDelegate.CellRecycleDelegate", Corvath::PageViewSimpleDelegate::CellRecycleDelegate)  // 71
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject_int", "System.Action_KestoEngine_SceneObject_int", ActionOf<SceneObject*, int32_t>)  // 72
TOLK_CALLBACK_ROW("KestoGestures_TouchGestures_SwipeStartHandler", "KestoGestures.TouchGestures.SwipeStartHandler", TouchGestures::SwipeStartHandler)  // 73
TOLK_CALLBACK_ROW("KestoGestures_TouchGestures_SwipeHandler", "KestoGestures.TouchGestures.SwipeHandler", TouchGestures::SwipeHandler)  // 74
TOLK_CALLBACK_ROW("KestoGestures_TouchGestures_SwipeEndHandler", "KestoGestures.TouchGestures.SwipeEndHandler", TouchGestures::SwipeEndHandler)  // 75
TOLK_CALLBACK_ROW("KestoGestures_TouchGestures_PinchHandler", "KestoGestures.TouchGestures.PinchHandler", TouchGestures::PinchHandler)  // 76
TOLK_CALLBACK_ROW("System_Action_KestoEngine_Texture", "System.Action_KestoEngine_Texture", ActionOf<Texture*>)  // 77
TOLK_CALLBACK_ROW("KestoSkeletal_Engine_UpdateBonesDelegate", "KestoSkeletal.Engine.UpdateBonesDelegate", UpdateBonesDelegate)  // 78
TOLK_CALLBACK_ROW("KestoSkeletal_Engine_MeshGeneratorDelegate", "KestoSkeletal.Engine.MeshGeneratorDelegate", MeshGeneratorDelegate)  // 79
TOLK_CALLBACK_ROW("KestoSkeletal_AnimationState_TrackEntryDelegate", "KestoSkeletal.AnimationState.TrackEntryDelegate", TrackEntryDelegate)  // 80
TOLK_CALLBACK_ROW("KestoSkeletal_AnimationState_TrackEntryEventDelegate", "KestoSkeletal.AnimationState.TrackEntryEventDelegate", TrackEntryEventDelegate)  // 81
TOLK_CALLBACK_ROW("System_Predicate_string", "System.Predicate_string", Predicate<std::string>)  // 82
TOLK_CALLBACK_ROW("System_Comparison_string", "System.Comparison_string", Comparison<std::string>)  // 83
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SpriteRenderer", "KestoEngine.Events.KestoAction_KestoEngine_SpriteRenderer", SpriteRenderer::SpriteChanged)  // 84
TOLK_CALLBACK_ROW("System_Action_KestoEngine_ReflectionProbe_KestoEngine_ReflectionProbeEvent", "System.Action_KestoEngine_ReflectionProbe_KestoEngine_ReflectionProbeEvent", ReflectionProbeChanged)  // 85
TOLK_CALLBACK_ROW("System_Action_KestoEngine_Cubemap", "System.Action_KestoEngine_Cubemap", ActionOf<Cubemap*>)  // 86
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_float", "KestoTween.Core.Getter_float", TweenGetter<float>)  // 87
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_double", "KestoTween.Core.Getter_double", TweenGetter<double>)  // 88
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_double", "KestoTween.Core.Setter_double", TweenSetter<double>)  // 89
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_int", "KestoTween.Core.Getter_int", TweenGetter<int32_t>)  // 90
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_int", "KestoTween.Core.Setter_int", TweenSetter<int32_t>)  // 91
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_uint", "KestoTween.Core.Getter_uint", TweenGetter<uint32_t>)  // 92
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_uint", "KestoTween.Core.Setter_uint", TweenSetter<uint32_t>)  // 93
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_long", "KestoTween.Core.Getter_long", TweenGetter<int64_t>)  // 94
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_long", "KestoTween.Core.Setter_long", TweenSetter<int64_t>)  // 95
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_ulong", "KestoTween.Core.Getter_ulong", TweenGetter<uint64_t>)  // 96
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_ulong", "KestoTween.Core.Setter_ulong", TweenSetter<uint64_t>)  // 97
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_string", "KestoTween.Core.Getter_string", TweenGetter<std::string>)  // 98
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_string", "KestoTween.Core.Setter_string", TweenSetter<std::string>)  // 99
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Vector2", "KestoTween.Core.Getter_KestoEngine_Vector2", TweenGetter<Vector2>)  // 100
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Vector2", "KestoTween.Core.Setter_KestoEngine_Vector2", TweenSetter<Vector2>)  // 101
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Vector3", "KestoTween.Core.Getter_KestoEngine_Vector3", TweenGetter<Vector3>)  // 102
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Vector3", "KestoTween.Core.Setter_KestoEngine_Vector3", TweenSetter<Vector3>)  // 103
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Vector4", "KestoTween.Core.Getter_KestoEngine_Vector4", TweenGetter<Vector4>)  // 104
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Vector4", "KestoTween.Core.Setter_KestoEngine_Vector4", TweenSetter<Vector4>)  // 105
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Rotation", "KestoTween.Core.Getter_KestoEngine_Rotation", TweenGetter<Rotation>)  // 106
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Rotation", "KestoTween.Core.Setter_KestoEngine_Rotation", TweenSetter<Rotation>)  // 107
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Color", "KestoTween.Core.Getter_KestoEngine_Color", TweenGetter<Color>)  // 108
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Color", "KestoTween.Core.Setter_KestoEngine_Color", TweenSetter<Color>)  // 109
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_Rect", "KestoTween.Core.Getter_KestoEngine_Rect", TweenGetter<Rect>)  // 110
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_Rect", "KestoTween.Core.Setter_KestoEngine_Rect", TweenSetter<Rect>)  // 111
TOLK_CALLBACK_ROW("KestoTween_Core_Getter_KestoEngine_RectOffset", "KestoTween.Core.Getter_KestoEngine_RectOffset", TweenGetter<Ref<RectOffset>>)  // 112
TOLK_CALLBACK_ROW("KestoTween_Core_Setter_KestoEngine_RectOffset", "KestoTween.Core.Setter_KestoEngine_RectOffset", TweenSetter<Ref<RectOffset>>)  // 113
TOLK_CALLBACK_ROW("KestoTween_TweenCallback_int", "KestoTween.TweenCallback_int", TweenCallbackInt)  // 114
TOLK_CALLBACK_ROW("KestoEngine_Camera_CameraCallback", "KestoEngine.Camera.CameraCallback", Camera::CameraCallback)  // 115
TOLK_CALLBACK_ROW("System_Action_bool_KestoEngine_NativeArray_byte_ReadOnly", "System.Action_bool_KestoEngine_NativeArray_byte_ReadOnly", ActionOf<bool, std::span<const uint8_t>>)  // 116
TOLK_CALLBACK_ROW("System_Action_KestoEngine_AssetBundle", "System.Action_KestoEngine_AssetBundle", ActionOf<AssetBundle*>)  // 117
TOLK_CALLBACK_ROW("KestoEngine_Application_AdvertisingIdentifierCallback", "KestoEngine.Application.AdvertisingIdentifierCallback", Application::AdvertisingIdentifierCallback)  // 118
TOLK_CALLBACK_ROW("KestoEngine_Application_LowMemoryCallback", "KestoEngine.Application.LowMemoryCallback", Application::LowMemoryCallback)  // 119
TOLK_CALLBACK_ROW("KestoEngine_Application_LogCallback", "KestoEngine.Application.LogCallback", Application::LogCallback)  // 120
TOLK_CALLBACK_ROW("System_Func_bool", "System.Func_bool", FuncOf<bool>)  // 121
TOLK_CALLBACK_ROW("System_Action_KestoEngine_PhysicsScene_KestoEngine_NativeArray_KestoEngine_ModifiableContactPair", "System.Action_KestoEngine_PhysicsScene_KestoEngine_NativeArray_KestoEngine_ModifiableContactPair", ContactModifyHandler)  // 122
TOLK_CALLBACK_ROW("KestoEngine_AudioClip_SampleReader", "KestoEngine.AudioClip.SampleReader", AudioClip::SampleReader)  // 123
TOLK_CALLBACK_ROW("KestoEngine_AudioClip_PositionSetter", "KestoEngine.AudioClip.PositionSetter", AudioClip::PositionSetter)  // 124
// clang-format on
