// The callback type table: every host callback type a script function can become, in the fixed
// order of registration (the numbers are the rows'), one line a type. Each later layer's
// callback types join here in their place.
#include "core/Signal.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/base/AuthoredEvent.h"
#include "kesto/base/Callback.h"
#include "kesto/scene/AsyncOperation.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "net/WebSocketNetClient.h"
#include "tolk/BindCallbacks.h"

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
TOLK_CALLBACK_ROW("System_Action_bool_string", "System.Action_bool_string", ActionOf<bool, std::string>)  // 11
TOLK_CALLBACK_ROW("WebSocketNetClientExtensions_ReceiveMessageDelegate", "WebSocketNetClientExtensions.ReceiveMessageDelegate", RazEngine::WebGL::WebSocketNetClientExtensions::ReceiveMessageDelegate)  // 13
TOLK_CALLBACK_ROW("System_Action_bool", "System.Action_bool", ActionOf<bool>)  // 23
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_LoadSceneMode", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_LoadSceneMode", SceneManager::SceneLoaded)  // 25
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene", SceneManager::SceneUnloaded)  // 26
TOLK_CALLBACK_ROW("KestoEngine_Events_KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_Scene", "KestoEngine.Events.KestoAction_KestoEngine_SceneManagement_Scene_KestoEngine_SceneManagement_Scene", SceneManager::ActiveSceneChanged)  // 27
TOLK_CALLBACK_ROW("System_Action_KestoEngine_AsyncOperation", "System.Action_KestoEngine_AsyncOperation", ActionOf<AsyncOperation*>)  // 29
TOLK_CALLBACK_ROW("System_Action_float_float", "System.Action_float_float", ActionOf<float, float>)  // 33
TOLK_CALLBACK_ROW("System_Action_bool_int", "System.Action_bool_int", ActionOf<bool, int32_t>)  // 34
TOLK_CALLBACK_ROW("Corvath_SignalDelegate", "Corvath.SignalDelegate", Corvath::SignalDelegate)  // 36
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject", "System.Action_KestoEngine_SceneObject", ActionOf<SceneObject*>)  // 40
TOLK_CALLBACK_ROW("System_Action_int_string", "System.Action_int_string", ActionOf<int32_t, std::string>)  // 41
TOLK_CALLBACK_ROW("System_Action_bool_int_string", "System.Action_bool_int_string", ActionOf<bool, int32_t, std::string>)  // 42
TOLK_CALLBACK_ROW("System_Action_bool_string_string", "System.Action_bool_string_string", ActionOf<bool, std::string, std::string>)  // 43
TOLK_CALLBACK_ROW("System_Action_string_string", "System.Action_string_string", ActionOf<std::string, std::string>)  // 44
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ReceiveDelegate", "RazEngine.WebGL.WebSocketNetClient.ReceiveDelegate", RazEngine::WebGL::WebSocketNetClient::ReceiveDelegate)  // 45
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_DisconnectDelegate", "RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate", RazEngine::WebGL::WebSocketNetClient::DisconnectDelegate)  // 46
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ConnectDelegate", "RazEngine.WebGL.WebSocketNetClient.ConnectDelegate", RazEngine::WebGL::WebSocketNetClient::ConnectDelegate)  // 47
TOLK_CALLBACK_ROW("System_Func_float_bool", "System.Func_float_bool", FuncOf<bool, float>)  // 57
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject_int", "System.Action_KestoEngine_SceneObject_int", ActionOf<SceneObject*, int32_t>)  // 72
TOLK_CALLBACK_ROW("System_Predicate_string", "System.Predicate_string", Predicate<std::string>)  // 82
TOLK_CALLBACK_ROW("System_Comparison_string", "System.Comparison_string", Comparison<std::string>)  // 83
TOLK_CALLBACK_ROW("System_Action_KestoEngine_AssetBundle", "System.Action_KestoEngine_AssetBundle", ActionOf<AssetBundle*>)  // 117
TOLK_CALLBACK_ROW("System_Func_bool", "System.Func_bool", FuncOf<bool>)  // 121
TOLK_CALLBACK_ROW("KestoEngine_AudioClip_SampleReader", "KestoEngine.AudioClip.SampleReader", AudioClip::SampleReader)  // 123
TOLK_CALLBACK_ROW("KestoEngine_AudioClip_PositionSetter", "KestoEngine.AudioClip.PositionSetter", AudioClip::PositionSetter)  // 124
// clang-format on
