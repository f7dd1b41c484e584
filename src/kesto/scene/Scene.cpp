/*
 * Keeps the registered scene builders, the loaded scenes and a queue of requests in one static
 * state, and turns queued requests into loads and unloads when RunPendingLoads is called. A load
 * runs the builder first, unloads the old scenes if it is a single load, places the new roots, and
 * only then lets Lifecycle run their hooks, followed by the callbacks. Unloading destroys a
 * scene's roots before the scene leaves the list. The persistent scene is held apart from that
 * list, which is how its objects outlast single loads.
 */
#include "kesto/scene/Scene.h"

#include <algorithm>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Scene)

SceneManager::SceneLoaded SceneManager::sceneLoaded;
SceneManager::SceneUnloaded SceneManager::sceneUnloaded;
SceneManager::ActiveSceneChanged SceneManager::activeSceneChanged;

namespace {

struct Entry {
  std::string name;
  SceneBuilder builder;
};

// RunPendingLoads recognises an unload by a non-null unload, not by index. For loads, op is null
// unless LoadSceneAsync made the request, so the load path checks it before use.
struct Request {
  int index;  // -1: an unload
  LoadSceneMode mode;
  Ref<AsyncOperation> op;
  Ref<Scene> unload;
};

struct State {
  std::vector<Entry> registered;
  std::vector<Ref<Scene>> loaded;
  Ref<Scene> persistent;
  Scene* active = nullptr;
  std::vector<Request> requests;
  std::vector<std::function<void()>> startHooks;
  bool started = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// Places built objects into scenes and unloads them; a friend of Scene and SceneObject.
struct ScenePlacement {
  static void Place(Scene* scene, const Ref<SceneObject>& root) {
    scene->roots_.push_back(root);
    Assign(root.get(), scene);
  }
  static void Assign(SceneObject* o, Scene* scene) {
    o->scene_ = scene;
    for (auto& child : o->children_) Assign(child.get(), scene);
  }
  static void SetLoaded(Scene* scene, bool loaded) { scene->loaded_ = loaded; }
  static Ref<Scene> Make(std::string name, int index) {
    Ref<Scene> s(new Scene());
    s->name_ = std::move(name);
    s->buildIndex_ = index;
    s->handle_ = s->GetInstanceID();
    s->SetName(s->name_);
    return s;
  }
  static void DestroyRoots(Scene* scene) {
    // Works on a copy because disable hooks may change roots_ while the walk is under way.
    Lifecycle::DeactivateRoots(std::vector<Ref<SceneObject>>(scene->roots_));
    // Reads the last root afresh on each pass, so roots that hooks add meanwhile are destroyed
    // too. DestroyObjectNow returns early for a root that is already dead; the pop below then
    // removes it and keeps the loop from spinning.
    while (!scene->roots_.empty()) {
      Ref<SceneObject> root = scene->roots_.back();
      Lifecycle::DestroyObjectNow(root.get());
      // A root whose disable hook moved it elsewhere is no longer ours to destroy.
      if (!scene->roots_.empty() && scene->roots_.back() == root) scene->roots_.pop_back();
    }
  }
};

namespace {
// The scene still counts as loaded while its objects end. It is out of the list, with a new active
// scene chosen, before sceneUnloaded runs. With A (active), B and C loaded in that order,
// unloading A makes B active.
void Unload(const Ref<Scene>& scene) {
  ScenePlacement::DestroyRoots(scene.get());
  ScenePlacement::SetLoaded(scene.get(), false);
  auto& loaded = S().loaded;
  loaded.erase(std::remove(loaded.begin(), loaded.end(), scene), loaded.end());
  if (S().active == scene.get()) S().active = loaded.empty() ? nullptr : loaded.front().get();
  if (SceneManager::sceneUnloaded)
    Lifecycle::Guard([&] { SceneManager::sceneUnloaded(scene.get()); });
}

const bool registered_shutdown = [] {
  Shutdown::Register([] { SceneManager::DestroyAll(); });
  return true;
}();

}  // namespace

int SceneManager::Register(std::string name, SceneBuilder builder) {
  auto& r = S().registered;
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) {
      // A known name keeps its index and only swaps its builder, so indices handed out earlier
      // stay valid.
      r[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  r.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(r.size() - 1);
}

int SceneManager::RegisteredCount() { return static_cast<int>(S().registered.size()); }
const std::string& SceneManager::RegisteredName(int i) {
  CheckRange(i, 0, RegisteredCount() - 1, "scene");
  return S().registered[static_cast<size_t>(i)].name;
}

int SceneManager::IndexOf(std::string_view name) {
  auto& r = S().registered;
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return static_cast<int>(i);
  return -1;
}

static int CheckedIndex(std::string_view name) {
  int index = SceneManager::IndexOf(name);
  if (index < 0)
    throw ArgumentException("Scene '" + std::string(name) +
                            "' couldn't be loaded because it has not been registered");
  return index;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  LoadScene(CheckedIndex(name), mode);
}

void SceneManager::LoadScene(int index, LoadSceneMode mode) {
  CheckRange(index, 0, RegisteredCount() - 1, "scene");
  S().requests.push_back({index, mode, nullptr, nullptr});
}

Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  return Load(CheckedIndex(name), mode);
}

Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = CheckedIndex(name);
  Ref<AsyncOperation> op = MakeRef<AsyncOperation>();
  S().requests.push_back({index, mode, op, nullptr});
  return op;
}

Ref<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  Ref<AsyncOperation> op = MakeRef<AsyncOperation>();
  if (!scene || !scene->IsLoaded() || scene == S().persistent.get()) {
    op->Finish();
    return op;
  }
  S().requests.push_back({-1, LoadSceneMode::Additive, op, Ref<Scene>(scene)});
  return op;
}

Scene* SceneManager::Load(int index, LoadSceneMode mode) {
  auto& s = S();
  // Build first: bad content throws here and leaves the loaded scenes as they were.
  std::vector<Ref<SceneObject>> roots = s.registered.at(index).builder();
  if (mode == LoadSceneMode::Single) {
    // Unload erases from s.loaded, so the loop needs a copy.
    auto old = s.loaded;
    for (auto& scene : old) Unload(scene);
    // A level is the set of scenes one single load starts; additive loads join it.
    Time::MarkLevelLoaded();
  }
  Ref<Scene> scene = ScenePlacement::Make(s.registered[index].name, index);
  // Must precede RefreshRoots: a root is active only if its scene is loaded, so otherwise no
  // creation or enable hook would run.
  ScenePlacement::SetLoaded(scene.get(), true);
  s.loaded.push_back(scene);
  // Read after the unloads, which normally leave no active scene, so a single load reports null as
  // the previous one and not a scene already taken down.
  Scene* previous = s.active;
  if (mode == LoadSceneMode::Single || !s.active) s.active = scene.get();
  for (auto& root : roots) ScenePlacement::Place(scene.get(), root);
  Lifecycle::RefreshRoots(roots);
  if (sceneLoaded) Lifecycle::Guard([&] { sceneLoaded(scene.get(), mode); });
  if (s.active != previous && activeSceneChanged)
    Lifecycle::Guard([&] { activeSceneChanged(previous, s.active); });
  RunRuntimeStartHooks();
  return scene.get();
}

void SceneManager::RunRuntimeStartHooks() {
  auto& s = S();
  if (s.started) return;
  // Set before the loop, so a hook that loads a scene at once does not start the hooks a second
  // time.
  s.started = true;
  for (auto& hook : s.startHooks) Lifecycle::Guard(hook);
}

void SceneManager::AddRuntimeStartHook(std::function<void()> hook) {
  S().startHooks.push_back(std::move(hook));
}

void SceneManager::RunPendingLoads() {
  auto& s = S();
  if (s.requests.empty()) return;
  std::vector<Request> work;
  // Requests made by hooks or callbacks during this pass land in the emptied queue and wait for
  // the next call, so a scene that reloads itself on creation cannot loop here.
  work.swap(s.requests);
  for (auto& r : work) {
    if (r.unload) {
      Unload(r.unload);
      r.op->Finish();
      continue;
    }
    if (r.op && !r.op->AllowSceneActivation()) {
      // The builder has not run yet; it runs inside Load once activation is allowed.
      r.op->SetProgress(0.9f);
      s.requests.push_back(r);  // waits until activation is allowed
      continue;
    }
    try {
      Load(r.index, r.mode);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
    if (r.op) r.op->Finish();
  }
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  auto& s = S();
  if (!scene || !scene->IsLoaded() || scene == s.persistent.get()) return false;
  Scene* previous = s.active;
  s.active = scene;
  if (previous != scene && activeSceneChanged)
    Lifecycle::Guard([&] { activeSceneChanged(previous, scene); });
  return true;
}

int SceneManager::SceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = S().loaded;
  if (index < 0 || index >= static_cast<int>(l.size()))
    throw ArgumentOutOfRangeException("scene index out of range");
  return l[index].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : S().loaded)
    if (scene->Name() == name) return scene.get();
  return nullptr;
}

Ref<Scene> SceneManager::InvalidScene() { return Scene::CreateEmpty(); }

Scene* SceneManager::Persistent() {
  auto& s = S();
  if (!s.persistent) {
    // Made on first use and never added to loaded, so SceneCount, GetSceneByName and single loads
    // pass it over.
    s.persistent = ScenePlacement::Make("DontDestroyOnLoad", -1);
    ScenePlacement::SetLoaded(s.persistent.get(), true);
  }
  return s.persistent.get();
}

void SceneManager::Place(Scene* scene, const Ref<SceneObject>& root) {
  if (!scene || !root) throw ArgumentNullException("a scene and an object are needed");
  if (root->GetScene() || root->GetParent())
    throw InvalidOperationException("the object is placed already");
  ScenePlacement::Place(scene, root);
  Lifecycle::Refresh(root.get());
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  object->CheckAlive();
  SceneObject* root = object->GetTransform()->Root()->GetSceneObject();
  Scene* from = root->GetScene();
  Scene* to = Persistent();
  if (!from || from == to) return;
  // Erasing the root from the old scene may drop the last reference, so this one holds it until
  // the new scene does. No refresh follows: the move leaves the active state as it is and runs no
  // hooks.
  Ref<SceneObject> keep(root);
  auto& roots = const_cast<std::vector<Ref<SceneObject>>&>(from->Roots());
  roots.erase(std::remove(roots.begin(), roots.end(), keep), roots.end());
  ScenePlacement::Place(to, keep);
}

// Persistent objects end after those of the loaded scenes, whose disable and destroy hooks can
// thus still reach them. The graveyard is emptied last because the steps before it fill it. Start
// hooks stay registered, and clearing started lets the next load run them again.
void SceneManager::DestroyAll() {
  auto& s = S();
  s.requests.clear();
  auto loaded = s.loaded;
  for (auto& scene : loaded) Unload(scene);
  if (s.persistent) ScenePlacement::DestroyRoots(s.persistent.get());
  s.active = nullptr;
  s.started = false;
  Routines::Clear();
  FrameLoop::Reset();
  Lifecycle::EmptyGraveyard();
}

}  // namespace KestoEngine
