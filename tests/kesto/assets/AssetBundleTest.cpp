/*
 * Packs small sets of files into bundles in memory, loads them through AssetBundle and checks what
 * comes back: lookup by path and bare name, references between bundles, lifetime after unloading,
 * checksums, loads spread over frames, and scenes. Loaded bundles and registered scenes are found
 * through static calls, so a test that refers to another bundle or scene must load or register
 * that one first. Asynchronous requests make progress only when a test calls Frame(), which lets
 * the tests check the state just before and just after completion. The tests of failing loads read
 * the captured log, because such a load returns null instead of throwing.
 */
#include <cstring>
#include <filesystem>
#include <fstream>

#include "BundleTestSupport.h"
#include "kesto/assets/Crc32.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/routines/Routine.h"
#include "support/LogCapture.h"

namespace bundle_test {
namespace {

// The paths are in mixed case and out of order on purpose, and two files share the bare name
// "icon". Icon.ref holds a bundle name and an asset name split by a colon, so loading it needs a
// bundle "icons" with star.txt in it.
const Files kUi = {
    {"UI/Loading.txt", "loading"}, {"ui/icons/Icon.ref", "Icons:star.txt"},
    {"b/icon.txt", "icon text"},   {"lua/Startup.lua.bytes", "return 1"},
    {"readme", "no ending"},
};

TEST_F(BundleTest, ReadsWhatTheWriterWroteWithLowerCasePathsInPathOrder) {
  auto bundle = AssetBundle::LoadFromMemory(Pack("UI", kUi));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetName(), "ui");
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"b/icon.txt", "lua/startup.lua.bytes", "readme",
                                      "ui/icons/icon.ref", "ui/loading.txt"}));
  auto text = bundle->LoadAsset<TextAsset>("ui/loading.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "loading");
  EXPECT_EQ(text->GetName(), "loading");
  EXPECT_EQ(text->Path(), "ui/loading.txt");
  EXPECT_EQ(text->Bundle(), bundle.get());
  // The list must hold exactly this bundle, so one left loaded by an earlier test would fail here.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<Ref<AssetBundle>>{bundle});
}

TEST_F(BundleTest, FindsByPathOrBareNameInAnyCase) {
  auto bundle = AssetBundle::LoadFromMemory(Pack("ui", kUi));
  ASSERT_TRUE(bundle);
  auto loading = bundle->LoadAsset("ui/loading.txt");
  ASSERT_TRUE(loading);
  for (const char* name : {"UI/LOADING.TXT", "Loading.txt", "loading", "LOADING"}) {
    EXPECT_TRUE(bundle->Contains(name)) << name;
    EXPECT_EQ(bundle->LoadAsset(name), loading) << name;  // the same object every time
  }
  // A script's name keeps its inner ending: "startup.lua" is the file name without ".bytes".
  auto script = bundle->LoadAsset<TextAsset>("startup.lua.bytes");
  ASSERT_TRUE(script);
  EXPECT_EQ(bundle->LoadAsset("Startup.lua"), Ref<Asset>(script));
  // Just the last ending is dropped to make a bare name: "startup.lua.bytes" answers to
  // "startup.lua", not to "startup".
  EXPECT_EQ(bundle->LoadAsset("startup"), nullptr);
  EXPECT_TRUE(bundle->LoadAsset("readme"));
  // Near misses: an ending that is only a dot, a full path without its ending, and a path that
  // starts partway down. A name with a folder in it has to be the whole path.
  for (const char* name : {"loading.", "ui/loading", "icons/icon.ref", "", "missing"}) {
    EXPECT_FALSE(bundle->Contains(name)) << name;
    EXPECT_EQ(bundle->LoadAsset(name), nullptr) << name;
  }
}

TEST_F(BundleTest, AnAmbiguousBareNamePicksTheFirstInPathOrderOfTheType) {
  // Loaded first and kept in a variable, since Icon.ref in the other bundle resolves to its
  // star.txt.
  auto icons = AssetBundle::LoadFromMemory(Pack("icons", {{"star.txt", "*"}}));
  auto bundle = AssetBundle::LoadFromMemory(Pack("ui", kUi));
  ASSERT_TRUE(icons && bundle);
  // "b/icon.txt" comes before "ui/icons/icon.ref".
  EXPECT_EQ(bundle->LoadAsset("icon")->Path(), "b/icon.txt");
  // Asking for a type passes over b/icon.txt, which is a text asset, and goes on to the next file
  // with that bare name.
  auto ref = bundle->LoadAsset<RefAsset>("icon");
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->Path(), "ui/icons/icon.ref");
  EXPECT_EQ(ref->target, icons->LoadAsset("star"));
  // A full path of the wrong type is no match; it does not fall back to a bare name.
  EXPECT_EQ(bundle->LoadAsset<RefAsset>("b/icon.txt"), nullptr);
  auto texts = bundle->LoadAllAssets(&TypeOf<TextAsset>());
  // Four of the five files are text assets: the two .txt files, the .bytes script and "readme",
  // which has no ending. The fifth is the reference.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0]->Path(), "b/icon.txt");
  EXPECT_EQ(bundle->LoadAllAssets().size(), 5u);
}

TEST_F(BundleTest, FindAssetResolvesReferencesOverTheLoadedBundles) {
  auto icons = AssetBundle::LoadFromMemory(Pack("Icons", {{"star.txt", "*"}}));
  ASSERT_TRUE(icons);
  auto star = AssetBundle::FindAsset("ICONS", "Star.txt");
  ASSERT_TRUE(star);
  EXPECT_EQ(AssetBundle::FindAsset("icons", "star", &TypeOf<TextAsset>()), star);
  EXPECT_EQ(AssetBundle::FindAsset("icons", "star", &TypeOf<RefAsset>()), nullptr);
  EXPECT_EQ(AssetBundle::FindAsset("other", "star"), nullptr);
  // The test still holds both the bundle and the star, yet neither keeps the bundle findable once
  // it is unloaded.
  icons->Unload(false);
  EXPECT_EQ(AssetBundle::FindAsset("icons", "star"), nullptr);
}

TEST_F(BundleTest, AFileThatRefersToItselfIsAnErrorNotARecursion) {
  auto bundle = AssetBundle::LoadFromMemory(Pack("loop", {{"a.ref", "loop:a.ref"}}));
  ASSERT_TRUE(bundle);
  EXPECT_THROW(bundle->LoadAsset("a"), ContentException);
  EXPECT_THROW(bundle->LoadAsset("a"), ContentException);  // and again, not stuck half-loaded
}

TEST_F(BundleTest, LentBytesOutliveTheRequestAndTheBundle) {
  std::string big(100000, 'x');
  auto bundle = AssetBundle::LoadFromMemory(Pack("b", {{"big.bytes", big}}));
  ASSERT_TRUE(bundle);
  Ref<TextAsset> text;
  {
    auto request = bundle->LoadAssetAsync("big");
    Frame();
    ASSERT_TRUE(request->IsDone());
    // Takes a reference of its own before the request goes out of scope at the end of this block.
    text = Ref<TextAsset>(As<TextAsset>(request->GetAsset()));
  }
  ASSERT_TRUE(text);
  const uint8_t* lent = text->Bytes().data();
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("big")->Bytes().data(), lent);  // in place, not copied
  // Passing false leaves assets that are already loaded alive; the text only loses its link to the
  // bundle. Dropping the test's reference next shows that the bytes do not depend on the bundle
  // object either.
  bundle->Unload(false);
  bundle.reset();
  EXPECT_FALSE(text->IsDestroyed());
  EXPECT_EQ(text->Bundle(), nullptr);
  EXPECT_EQ(text->Text(), big);  // read under the address sanitizer
}

TEST_F(BundleTest, LoadsFromAFileAndChecksTheCrc) {
  auto bytes = Pack("disk", {{"a.txt", "a"}});
  auto path = std::filesystem::temp_directory_path() / "kesto_bundle_test.zip";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  corvath_test::LogCapture log;
  auto bundle = AssetBundle::LoadFromFile(path.string(), Crc32(bytes));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetName(), "disk");
  bundle->Unload(true);
  // Flipping the lowest bit gives a checksum that cannot match, while the file itself is
  // unchanged.
  EXPECT_EQ(AssetBundle::LoadFromFile(path.string(), Crc32(bytes) ^ 1), nullptr);
  std::filesystem::remove(path);
  EXPECT_EQ(AssetBundle::LoadFromFile(path.string()), nullptr);
  // One line for each failed load. Both name the path, but only the mismatch mentions CRC-32, as
  // the last load fails on the removed file.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Count("CRC-32"), 1);
  EXPECT_EQ(log.Count(path.string()), 2);
}

TEST_F(BundleTest, AsyncLoadsCompleteInALaterFrame) {
  auto request = AssetBundle::LoadFromMemoryAsync(Pack("async", {{"a.txt", "a"}}));
  // A completion callback that starts the next load: that one waits for the next frame.
  Ref<AssetBundleRequest> chained;
  // The first Frame() completes the bundle load and runs this callback, which starts the asset
  // load; the second Frame() completes that one. The callback writes to a local by reference, so
  // the local has to outlive the request's completion.
  request->OnCompleted([&](AsyncOperation* op) {
    chained = static_cast<AssetBundleCreateRequest*>(op)->GetAssetBundle()->LoadAssetAsync("a");
  });
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(AssetBundle::FindBundle("async"), nullptr);
  Frame();
  EXPECT_TRUE(request->IsDone());
  ASSERT_TRUE(chained);
  EXPECT_FALSE(chained->IsDone());
  Frame();
  EXPECT_TRUE(chained->IsDone() && chained->GetAsset());
  AssetBundle* bundle = request->GetAssetBundle();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(AssetBundle::FindBundle("async"), bundle);

  auto found = bundle->LoadAssetAsync("a");
  auto missing = bundle->LoadAssetAsync("b");
  auto wrongType = bundle->LoadAssetAsync("a", &TypeOf<RefAsset>());
  EXPECT_FALSE(found->IsDone());
  Frame();
  // Requests that find nothing, or find an asset of another type, still finish in the same frame;
  // they differ only in their null result.
  ASSERT_TRUE(found->IsDone() && missing->IsDone() && wrongType->IsDone());
  EXPECT_EQ(found->GetAsset(), bundle->LoadAsset("a").get());
  EXPECT_EQ(missing->GetAsset(), nullptr);
  EXPECT_EQ(wrongType->GetAsset(), nullptr);

  // A request whose bundle goes before its frame finishes empty.
  auto orphan = bundle->LoadAssetAsync("a");
  // Unloaded while the request is still pending, so the next frame has no bundle to load from.
  bundle->Unload(true);
  Frame();
  EXPECT_TRUE(orphan->IsDone());
  EXPECT_EQ(orphan->GetAsset(), nullptr);
  EXPECT_THROW(bundle->LoadAssetAsync("a"), DestroyedObjectException);
}

TEST_F(BundleTest, AsyncLoadOfBadBytesFinishesWithoutABundle) {
  corvath_test::LogCapture log;
  auto request = AssetBundle::LoadFromMemoryAsync({1, 2, 3}, 0, "https://cdn/x");
  auto fromFile = AssetBundle::LoadFromFileAsync("/nonexistent/bundle");
  Frame();
  EXPECT_TRUE(request->IsDone() && fromFile->IsDone());
  EXPECT_EQ(request->GetAssetBundle(), nullptr);
  EXPECT_EQ(fromFile->GetAssetBundle(), nullptr);
  // The name passed along with the bytes appears in the log, which tells the reader which download
  // was bad.
  EXPECT_EQ(log.Count("https://cdn/x"), 1);
  EXPECT_EQ(log.Count("/nonexistent/bundle"), 1);
}

// Adds nothing of its own; it exists so that the test has a component to start a routine on.
class Holder : public ScriptComponent {
  KESTO_TYPE(Holder, ScriptComponent)
};
KESTO_DEFINE_TYPE(Holder)

Routine LoadsInTurn(std::vector<uint8_t> bytes, std::string& out) {
  // The bytes are a by-value parameter, so they live in the coroutine's own frame and not in the
  // caller's temporary. The output string is a reference and must outlive the routine.
  Ref<AssetBundleCreateRequest> load = AssetBundle::LoadFromMemoryAsync(std::move(bytes));
  co_await Wait::For(load);
  Ref<AssetBundleRequest> asset = load->GetAssetBundle()->LoadAssetAsync("greeting");
  co_await Wait::For(asset);
  // The cast is unchecked and relies on "greeting" being a .txt file, which loads as a text asset.
  out = std::string(static_cast<TextAsset*>(asset->GetAsset())->Text());
}

TEST_F(BundleTest, ARoutineWaitsForBundleAndAssetLoads) {
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  auto* holder = SceneObject::Create("holder")->AddComponent<Holder>();
  std::string out;
  RoutineHandle routine =
      holder->StartRoutine(LoadsInTurn(Pack("r", {{"greeting.txt", "hello"}}), out));
  // Each of the two loads needs a frame, so ten are ample; the limit turns a routine that never
  // finishes into a failed check instead of a hang.
  for (int frame = 0; frame < 10 && !routine->IsDone(); ++frame) Frame();
  EXPECT_TRUE(routine->IsDone());
  EXPECT_EQ(out, "hello");
}

TEST_F(BundleTest, ScenesInABundleLoadByNameWhileItIsLoaded) {
  // Registered before the bundle is loaded, so the name is already taken when the bundle brings
  // its own scenes/keep.json.
  SceneManager::Register("keep", [] {
    std::vector<Ref<SceneObject>> roots{SceneObject::CreateDetached("Kept")};
    return roots;
  });
  // Starts capturing before the load, because the clash over "keep" is reported while the bundle
  // loads.
  corvath_test::LogCapture log;
  auto bundle = AssetBundle::LoadFromMemory(
      Pack("world", {{"scenes/Hills.json", R"({"kind": "scene", "objects": [{"name": "Hill"}]})"},
                     {"scenes/keep.json", R"({"kind": "scene", "objects": [{"name": "Mine"}]})"},
                     {"scenes/deep/cave.json", R"({"kind": "scene", "objects": []})"}}));
  ASSERT_TRUE(bundle);
  // The scene goes by its file name without the folder and ending, here in lower case although the
  // file was packed as Hills.json.
  SceneManager::LoadSceneNow("hills", LoadSceneMode::Additive);
  EXPECT_TRUE(SceneObject::Find("Hill"));
  EXPECT_LT(SceneManager::IndexOf("deep/cave"), 0);
  // A scene the program registered stays its own.
  EXPECT_EQ(log.Count("the scene 'keep' is already registered"), 1);
  SceneManager::LoadSceneNow("keep", LoadSceneMode::Additive);
  EXPECT_TRUE(SceneObject::Find("Kept"));
  EXPECT_FALSE(SceneObject::Find("Mine"));

  bundle->Unload(true);
  // Caught by hand because the message matters too: after the unload the name is still tied to its
  // bundle, and the error says which bundle is gone.
  try {
    SceneManager::LoadSceneNow("hills", LoadSceneMode::Additive);
    ADD_FAILURE() << "a scene of an unloaded bundle loaded";
  } catch (const ContentException& e) {
    EXPECT_NE(std::string(e.what()).find("'world', which is not loaded"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace bundle_test
