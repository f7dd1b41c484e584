/*
 * Checks which assets live on when a bundle, a single asset or everything unused is unloaded. A
 * Ref held by a test keeps the object so that its destroyed state can be asked, while a Handle
 * only watches and turns false once the object is gone. The sweep of unused assets does its work
 * on the next frame, so that test has to run one.
 */
#include "BundleTestSupport.h"
#include "kesto/assets/Resources.h"
#include "kesto/base/objects/Handle.h"

namespace bundle_test {
namespace {

const Files kFiles = {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}};

Ref<AssetBundle> Load(const std::string& name, const Files& files = kFiles) {
  auto bundle = AssetBundle::LoadFromMemory(Pack(name, files));
  // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(bundle);
  return bundle;
}

TEST_F(BundleTest, UnloadingABundleKeepsOrEndsItsAssets) {
  auto keep = Load("keep");
  auto end = Load("end");
  auto kept = keep->LoadAsset("a");
  auto ended = end->LoadAsset("a");
  // False cuts the assets loose: they stay alive but no longer have a bundle. True destroys them
  // with it.
  keep->Unload(false);
  end->Unload(true);
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_EQ(kept->Bundle(), nullptr);
  EXPECT_TRUE(ended->IsDestroyed());
  EXPECT_TRUE(keep->IsDestroyed());
  EXPECT_THROW(keep->LoadAsset("a"), DestroyedObjectException);
  EXPECT_NO_THROW(keep->Unload(true));  // a second unload does nothing
  // The asset left the bundle at the first unload, so the later Unload(true) must not reach it.
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, UnloadAllEndsEveryBundle) {
  auto one = Load("one");
  auto two = Load("two");
  auto a = one->LoadAsset("a");
  auto b = two->LoadAsset("b");
  // The list is compared in order, which is the order of loading.
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), (std::vector<Ref<AssetBundle>>{one, two}));
  AssetBundle::UnloadAllAssetBundles(true);
  EXPECT_TRUE(one->IsDestroyed() && two->IsDestroyed());
  EXPECT_TRUE(a->IsDestroyed() && b->IsDestroyed());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleTest, UnloadingOneAssetLetsItsFileLoadAfresh) {
  auto bundle = Load("one");
  auto a = bundle->LoadAsset("a");
  a->Unload();
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(a->Bundle(), nullptr);
  auto again = bundle->LoadAsset("a");
  ASSERT_TRUE(again);
  // `a` still holds the old object, so its address can't have been reused and the comparison is
  // sound.
  EXPECT_NE(again, a);
  EXPECT_FALSE(again->IsDestroyed());
  Resources::UnloadAsset(again.get());
  EXPECT_TRUE(again->IsDestroyed());
  // An asset unloaded while only the cache held it goes at once.
  Handle<Asset> gone(bundle->LoadAsset("b"));
  ASSERT_TRUE(gone);
  gone->Unload();
  EXPECT_FALSE(gone);
}

TEST_F(BundleTest, UnloadAssetRefusesWhatIsNoAsset) {
  auto request = MakeRef<AsyncOperation>();
  EXPECT_THROW(Resources::UnloadAsset(nullptr), ArgumentNullException);
  // The pointer is valid but its object is no asset, which gives a different exception from null.
  EXPECT_THROW(Resources::UnloadAsset(request.get()), ArgumentException);
}

TEST_F(BundleTest, UnloadUnusedKeepsWhatIsHeld) {
  auto bundle =
      Load("one", {{"a.txt", "a"}, {"b.txt", "b"}, {"r.ref", "one:c.txt"}, {"c.txt", "c"}});
  auto held = bundle->LoadAsset("a");
  Handle<Asset> unheld(bundle->LoadAsset("b"));
  // Loading r resolves "one:c.txt", so r's target keeps c alive from here on.
  Handle<Asset> ref(bundle->LoadAsset("r"));
  Handle<Asset> target(bundle->LoadAsset("c"));  // held by r, which nothing holds
  auto op = Resources::UnloadUnusedAssets();
  // Nothing has gone yet: the call only asks for the sweep.
  EXPECT_TRUE(unheld);
  EXPECT_FALSE(op->IsDone());
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(held->IsDestroyed());
  EXPECT_EQ(bundle->LoadAsset("a"), held);
  EXPECT_FALSE(unheld);
  EXPECT_FALSE(ref);
  // One sweep must free both r and c, although c was still referenced by r when it began.
  EXPECT_FALSE(target);
  EXPECT_TRUE(bundle->LoadAsset("b"));  // the file is still there to load again
}

}  // namespace
}  // namespace bundle_test
