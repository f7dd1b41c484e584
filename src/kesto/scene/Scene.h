// Scenes and scene loading. A scene holds root objects; single loads replace every loaded scene
// but the persistent one, additive loads add to them. Loads asked for during a frame happen at
// its end; asynchronous loads report through an AsyncOperation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/base/objects/Object.h"
#include "kesto/scene/routines/AsyncOperation.h"

namespace KestoEngine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene final : public Object {
  KESTO_TYPE(Scene, Object)

 public:
  const std::string& Name() const noexcept { return name_; }
  void SetSceneName(std::string name) { name_ = std::move(name); }
  // The index in the list of registered scenes; -1 for the persistent scene.
  int BuildIndex() const noexcept { return buildIndex_; }
  bool IsLoaded() const noexcept { return loaded_; }
  const std::vector<Ref<SceneObject>>& Roots() const noexcept { return roots_; }
  // An empty scene value: no name, not loaded, no objects, and in no list of the manager.
  static Ref<Scene> CreateEmpty() { return Ref<Scene>(new Scene()); }
  // What tells scenes apart: 0 for every empty value, the scene's own number otherwise.
  int32_t Handle() const noexcept { return handle_; }
  // Scenes are values: two are the same scene when their handles are.
  friend bool operator==(const Scene& a, const Scene& b) noexcept { return a.handle_ == b.handle_; }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Transform;
  friend class Lifecycle;
  friend struct ScenePlacement;
  Scene() = default;
  std::string name_;
  std::vector<Ref<SceneObject>> roots_;
  int buildIndex_ = -1;
  int32_t handle_ = 0;
  bool loaded_ = false;
};

// Builds a scene's objects. It makes detached objects (SceneObject::CreateDetached), sets their
// fields and hands back the roots; the loader then places them and runs their hooks. Bad content
// throws ContentException, and the load then leaves no half-made objects.
using SceneBuilder = std::function<std::vector<Ref<SceneObject>>()>;

class SceneManager {
 public:
  using SceneLoaded = Callback<struct SceneLoadedTag, void(Scene*, LoadSceneMode)>;
  using SceneUnloaded = Callback<struct SceneUnloadedTag, void(Scene*)>;
  using ActiveSceneChanged = Callback<struct ActiveSceneChangedTag, void(Scene*, Scene*)>;

  // Makes a scene loadable by name; its index is its place in this list.
  static int Register(std::string name, SceneBuilder builder);
  static int RegisteredCount();
  static const std::string& RegisteredName(int index);
  static int IndexOf(std::string_view name);

  // Loads at the end of the current frame. An unknown name throws ArgumentException.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once (used for the first scene and by tests).
  static Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds the scene over the next frame; completes the operation when it is in place. With
  // scene activation not allowed, the operation waits at 0.9.
  static Ref<AsyncOperation> LoadSceneAsync(std::string_view name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects at the end of the frame.
  static Ref<AsyncOperation> UnloadSceneAsync(Scene* scene);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static int SceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  // An empty scene value (see Scene::CreateEmpty): what a lookup that finds nothing hands to
  // scripts, whose scenes are values.
  static Ref<Scene> InvalidScene();
  // The scene of objects kept across loads.
  static Scene* Persistent();
  // Puts a detached root object into a loaded scene and runs its hooks.
  static void Place(Scene* scene, const Ref<SceneObject>& root);
  // Keeps a root object (or the root of the given object) across scene loads.
  static void DontDestroyOnLoad(SceneObject* object);

  static SceneLoaded sceneLoaded;
  static SceneUnloaded sceneUnloaded;
  static ActiveSceneChanged activeSceneChanged;

  // Runs once per launch: after the first scene's creation hooks, before its first-frame calls.
  static void AddRuntimeStartHook(std::function<void()> hook);

  // The frame loop's end-of-frame step: pending loads and unloads.
  static void RunPendingLoads();
  // Destroys every scene and persistent object; the registered scene list stays.
  static void DestroyAll();

 private:
  friend class FrameLoop;
  static Scene* Load(int index, LoadSceneMode mode);
  static void RunRuntimeStartHooks();
};

}  // namespace KestoEngine
