// The route editor: nodes added, moved and removed by index or position, renumbered in order.
#include <gtest/gtest.h>

#include "host/devtools/DeveloperTools.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "support/LogCapture.h"

namespace Corvath {
namespace {

using namespace KestoEngine;

std::vector<int32_t> Keys(const SceneWayCache& c, int32_t way) {
  std::vector<int32_t> keys;
  for (const auto& [k, node] : c.dic.at(way).dic) {
    EXPECT_EQ(node.nodeIndex, k);
    keys.push_back(k);
  }
  return keys;
}

TEST(RouteEditor, AddsMovesAndRemovesNodesAndRenumbersEveryOneInOrder) {
  SceneManager::Register("routes", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("routes");
  auto* c = SceneObject::Create("routes")->AddComponent<SceneWayCache>();
  corvath_test::LogCapture log;
  c->AddPoint(1, 1, 0, 0, 0);
  c->AddPoint(1, 1, 5, 0, 0);  // the same node moves
  EXPECT_EQ(c->dic.at(1).dic.at(1).pos.x, 5);
  EXPECT_EQ(log.Count("修改节点成功！     路线下标：1, 节点下标：1"), 1);
  c->AddPoint(0, 1, 0, 0, 0);
  EXPECT_EQ(log.Count("请输入正确的操作下标"), 1);

  c->AddPoint(1, 2, 1, 0, 0);
  c->AddPoint(1, 3, 2, 0, 0);
  c->RemoveNode(1, 2);
  EXPECT_EQ(Keys(*c, 1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(c->dic.at(1).dic.at(2).pos.x, 2);  // the old node 3

  // Nodes numbered above the count are renumbered too, not dropped.
  c->AddPoint(2, 1, 0, 0, 0);
  c->AddPoint(2, 5, 9, 0, 0);
  c->RemoveNode(2, 1);
  EXPECT_EQ(Keys(*c, 2), (std::vector<int32_t>{1}));
  EXPECT_EQ(c->dic.at(2).dic.at(1).pos.x, 9);

  c->RemoveNode(0, 1);
  EXPECT_EQ(log.Count("要删除的路线下标不存在！"), 1);
  c->RemoveNode(1, 7);
  EXPECT_EQ(log.Count("要删除的节点下标不存在！"), 1);

  c->RemoveAll();
  EXPECT_TRUE(c->dic.empty());
  for (float x : {1.0f, 2.0f, 3.0f}) c->AddOperaPoint(x, 0, 0, true);
  EXPECT_EQ(Keys(*c, 1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(c->RemoveNodeByPos(1, 2, 0, 0), 2);
  EXPECT_EQ(c->RemoveNodeByPos(1, 7, 0, 0), -1);
  c->AddOperaPoint(4, 0, 0, true);  // reuses index 3
  EXPECT_EQ(Keys(*c, 1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(c->dic.at(1).dic.at(3).pos.x, 4);

  // The editor's gizmo takes itself away in the game.
  SceneObject* o = SceneObject::Create("gizmo").get();
  o->AddComponent<DrawColorBoxColider>();
  FrameLoop::Tick();
  EXPECT_EQ(o->GetComponent<DrawColorBoxColider>(), nullptr);
  Shutdown::Run();
}

}  // namespace
}  // namespace Corvath
