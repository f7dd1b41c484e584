// The callback type table: every host callback type a script function can become, in the fixed
// order of registration, one line a type. Each later layer's callback types join here.
#include "core/Signal.h"
#include "kesto/base/Callback.h"
#include "kesto/scene/AsyncOperation.h"
#include "kesto/scene/SceneObject.h"
#include "net/WebSocketNetClient.h"
#include "tolk/BindCallbacks.h"

using namespace KestoEngine;

TOLK_CALLBACK_ROW("System_Action", "System.Action", Action)
TOLK_CALLBACK_ROW("System_Predicate_int", "System.Predicate_int", Predicate<int32_t>)
TOLK_CALLBACK_ROW("System_Action_int", "System.Action_int", ActionOf<int32_t>)
TOLK_CALLBACK_ROW("System_Comparison_int", "System.Comparison_int", Comparison<int32_t>)
TOLK_CALLBACK_ROW("System_Func_int_int", "System.Func_int_int", FuncOf<int32_t, int32_t>)
TOLK_CALLBACK_ROW("System_Action_float", "System.Action_float", ActionOf<float>)
TOLK_CALLBACK_ROW("System_Action_string", "System.Action_string", ActionOf<std::string>)
TOLK_CALLBACK_ROW("System_Action_int_float_float", "System.Action_int_float_float",
                  ActionOf<int32_t, float, float>)
TOLK_CALLBACK_ROW("System_Action_bool_string", "System.Action_bool_string",
                  ActionOf<bool, std::string>)
TOLK_CALLBACK_ROW("System_Action_bool", "System.Action_bool", ActionOf<bool>)
TOLK_CALLBACK_ROW("System_Action_KestoEngine_AsyncOperation",
                  "System.Action_KestoEngine_AsyncOperation", ActionOf<AsyncOperation*>)
TOLK_CALLBACK_ROW("System_Action_float_float", "System.Action_float_float", ActionOf<float, float>)
TOLK_CALLBACK_ROW("WebSocketNetClientExtensions_ReceiveMessageDelegate",
                  "WebSocketNetClientExtensions.ReceiveMessageDelegate",
                  RazEngine::WebGL::WebSocketNetClientExtensions::ReceiveMessageDelegate)
TOLK_CALLBACK_ROW("System_Action_bool_int", "System.Action_bool_int", ActionOf<bool, int32_t>)
TOLK_CALLBACK_ROW("Corvath_SignalDelegate", "Corvath.SignalDelegate", Corvath::SignalDelegate)
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject", "System.Action_KestoEngine_SceneObject",
                  ActionOf<SceneObject*>)
TOLK_CALLBACK_ROW("System_Action_int_string", "System.Action_int_string",
                  ActionOf<int32_t, std::string>)
TOLK_CALLBACK_ROW("System_Action_bool_int_string", "System.Action_bool_int_string",
                  ActionOf<bool, int32_t, std::string>)
TOLK_CALLBACK_ROW("System_Action_bool_string_string", "System.Action_bool_string_string",
                  ActionOf<bool, std::string, std::string>)
TOLK_CALLBACK_ROW("System_Action_string_string", "System.Action_string_string",
                  ActionOf<std::string, std::string>)
TOLK_CALLBACK_ROW("System_Func_float_bool", "System.Func_float_bool", FuncOf<bool, float>)
TOLK_CALLBACK_ROW("System_Action_KestoEngine_SceneObject_int",
                  "System.Action_KestoEngine_SceneObject_int", ActionOf<SceneObject*, int32_t>)
TOLK_CALLBACK_ROW("System_Predicate_string", "System.Predicate_string", Predicate<std::string>)
TOLK_CALLBACK_ROW("System_Comparison_string", "System.Comparison_string", Comparison<std::string>)
TOLK_CALLBACK_ROW("System_Func_bool", "System.Func_bool", FuncOf<bool>)
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ReceiveDelegate",
                  "RazEngine.WebGL.WebSocketNetClient.ReceiveDelegate",
                  RazEngine::WebGL::WebSocketNetClient::ReceiveDelegate)
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_DisconnectDelegate",
                  "RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate",
                  RazEngine::WebGL::WebSocketNetClient::DisconnectDelegate)
TOLK_CALLBACK_ROW("RazEngine_WebGL_WebSocketNetClient_ConnectDelegate",
                  "RazEngine.WebGL.WebSocketNetClient.ConnectDelegate",
                  RazEngine::WebGL::WebSocketNetClient::ConnectDelegate)
