// The world tables: actor movement and leaps, the follow camera, tap picking and the layers.
#include "kesto/base/Callback.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "world/ClickManager.h"
#include "world/GameLayers.h"
#include "world/actors/ActorQingGong.h"
#include "world/actors/MoveableObject.h"
#include "world/cameras/CameraFadeInAndOut.h"
#include "world/cameras/CameraFollow.h"
#include "world/grid/GridFindWay.h"

using namespace KestoEngine;

namespace Corvath {

void RegisterMoveableObjectTable(tolk::Binder& b) {
  using M = MoveableObject;
  using V = Vector3;
  b.Class<M, ScriptComponent>("MoveableObject", "MoveableObject")
      .Function<&M::Reset>("Reset")
      .Function<&M::SetRotateCallback>("SetRotateCallback", {"rotateCallback"})
      .Function<&M::SetMoveCallback>("SetMoveCallback", {"moveCallback"})
      .Function<&M::SetOffset>("SetOffset", {"offset"})
      .Function<&M::GetOffsetY>("GetOffsetY")
      .Function<&M::GetOffset>("GetOffset")
      .Function<[](M& m, float x, float y, float z) {
        m.SetPosition({x, y, z});
      },
                [](M& m, V p) { m.SetPosition(p); }>("SetPosition", {"x", "y", "z"})
      .Function<[](M& m, float x, float y, float z) { m.SetRotation(Rotation::Euler(x, y, z)); },
                [](M& m, Rotation r) { m.SetRotation(r); }>("SetRotation", {"x", "y", "z"})
      .Function<[](M& m, float x, float y, float z, float speed) {
        m.RotateTo({x, y, z}, speed);
      },
                [](M& m, V target, float speed) { m.RotateTo(target, speed); }>(
          "RotateTo", {"x", "y", "z", "speed"})
      .Function<&M::StopRotate>("StopRotate")
      .Function<[](M& m, float x, float y, float z, float speed) {
        m.MoveTo({x, y, z}, speed);
      },
                [](M& m, V target, float speed) { m.MoveTo(target, speed); }>(
          "MoveTo", {"x", "y", "z", "speed"})
      .Function<&M::StopMove>("StopMove")
      .Function<[](M& m, int32_t layer) { return m.Height(layer); },
                [](M& m, int32_t layer, V position) { return m.Height(layer, position); }>(
          "Height", {"layer", "position"})
      .Function<&M::SetEnterWaterCallBack>("SetEnterWaterCallBack", {"callBack"})
      .Function<&M::SetStateChangeCallBack>("SetStateChangeCallBack", {"stateCallBack"})
      .Function<&M::Jump>("Jump", {"qinggongObject"})
      .Function<[](M& m, ActorQingGongObject* o, V target) { m.SimpleJump(o, target); },
                [](M& m, ActorQingGongObject* o, V target, bool autoJump) {
                  m.SimpleJump(o, target, autoJump);
                }>("SimpleJump", {"qinggongObject", "target", "autoJump"})
      .Function<&M::ForceLanding>("ForceLanding")
      .Function<&M::StopQinggong>("StopQinggong")
      .Function<&M::AdjustMoveMent>("AdjustMoveMent", {"fx", "fy"})
      .Function<&M::SetQingGongTarget>("SetQingGongTarget", {"target"})
      .Function<&M::SetGravityMultiplier>("SetGravityMultiplier", {"multiplier"})
      .Function<&M::SetGridFindWay>("SetGridFindWay", {"gridFindWay"})
      .Function<&M::SetLogicMap>("SetLogicMap", {"origin_x", "origin_y", "width", "height"})
      .Function<&M::SetDrag>("SetDrag", {"drag"})
      .Function<[](M& m, float height, V target, ActorQingGongObject* o) {
        m.JumpFormAir(height, target, o);
      },
                [](M& m, float height, V target, ActorQingGongObject* o, float progress) {
                  m.JumpFormAir(height, target, o, progress);
                }>("JumpFormAir", {"height", "target", "qinggongObject", "progress"})
      .Function<&M::SetIsKeepGroundH>("SetIsKeepGroundH", {"isKeep"})
      .Variable<&M::isWalkFree>("isWalkFree")
      .Variable<&M::enableQingGong>("enableQingGong")
      .Variable<&M::checkBuilding>("checkBuilding")
      .Variable<&M::IsOnGround>("IsOnGround")
      .Variable<&M::JumpHorizonSpeed, &M::SetJumpHorizonSpeed>("JumpHorizonSpeed")
      .Variable<&M::IsFly, &M::SetIsFly>("IsFly")
      .Variable<&M::CheckWater, &M::SetCheckWater>("CheckWater")
      .Variable<&M::WaterHeight, &M::SetWaterHeight>("WaterHeight")
      .Equality();
}

void RegisterCameraFollowTable(tolk::Binder& b) {
  using C = CameraFollow;
  b.Class<C, ScriptComponent>("CameraFollow", "CameraFollow")
      .Function<&C::SetDistanceChangeCallback>("SetDistanceChangeCallback", {"callback"})
      .Function<&C::DOFieldOfView>("DOFieldOfView", {"endValue", "duration"})
      .Function<&C::SetIsFlyState>("SetIsFlyState", {"isFlyState"})
      .Function<&C::Swipe>("Swipe", {"x", "y"})
      .Function<&C::Pinch>("Pinch", {"delta"})
      .Function<&C::SyncImmediate>("SyncImmediate")
      .Function<&C::SyncRotation>("SyncRotation")
      .Function<[](C& c) { c.CreateFocalPoint(); },
                [](C& c, SceneObject* o) { c.CreateFocalPoint(o); }>("CreateFocalPoint",
                                                                     {"focal_point"})
      .Function<&C::ClearFocalPoint>("ClearFocalPoint")
      .Function<&C::MoveToTarget>("MoveToTarget")
      .Function<&C::ChangeAngle>("ChangeAngle", {"new_angle"})
      .Function<&C::Bind>("Bind", {"go"})
      .Variable<&C::TargetOffset>("TargetOffset")
      .Variable<&C::AllowRotation>("AllowRotation")
      .Variable<&C::AllowXRotation>("AllowXRotation")
      .Variable<&C::AllowYRotation>("AllowYRotation")
      .Variable<&C::OriginAngle>("OriginAngle")
      .Variable<&C::MaxDistance>("MaxDistance")
      .Variable<&C::ZoomSmoothing>("ZoomSmoothing")
      .Variable<&C::Target, &C::SetTarget>("Target")
      .Variable<&C::Distance, &C::SetDistance>("Distance")
      .Variable<&C::FieldOfView, &C::SetFieldOfView>("FieldOfView")
      .Variable<&C::AutoRotation, &C::SetAutoRotation>("AutoRotation")
      .Equality();
}

void RegisterClickTables(tolk::Binder& b) {
  using M = ClickManager;
  b.Class<M, ScriptComponent>("ClickManager", "ClickManager")
      .Function<&M::ListenClickGround>("ListenClickGround", {"clickDelegate"})
      .Function<&M::UnlistenClickGround>("UnlistenClickGround", {"clickDelegate"})
      .CallbackConstructor<M::ClickGroundDelegate>("ClickGroundDelegate")
      .Variable<&M::Instance>("Instance")
      .Equality();
  using O = ClickableObject;
  b.Class<O, ScriptComponent>("ClickableObject", "ClickableObject")
      .Function<&O::SetClickListener>("SetClickListener", {"listener"})
      .Function<&O::SetClickable>("SetClickable", {"enabled"})
      .Equality();
}

void RegisterCameraFadeTable(tolk::Binder& b) {
  using F = CameraFadeInAndOut;
  b.Class<F, ScriptComponent>("CameraFadeInAndOut", "CameraFadeInAndOut")
      .Function<&F::TriggerFade>("TriggerFade")
      .Function<&F::SetCameraDepth>("SetCameraDepth", {"depth"})
      .Variable<&F::shader>("shader")
      .Variable<&F::time>("time")
      .Variable<&F::Instance>("Instance")
      .Equality();
}

void RegisterGameLayersTable(tolk::Binder& b) {
  using G = GameLayers;
  b.Static<G>("GameLayers", "GameLayers")
      .Variable<&G::Default>("Default")
      .Variable<&G::Clickable>("Clickable")
      .Variable<&G::MainRole>("MainRole")
      .Variable<&G::Role>("Role")
      .Variable<&G::UI3D>("UI3D")
      .Variable<&G::UI3DEffect>("UI3DEffect")
      .Variable<&G::UIEffect1>("UIEffect1")
      .Variable<&G::UI3DTerrain>("UI3DTerrain")
      .Variable<&G::UIScene>("UIScene")
      .Variable<&G::CastShadow>("CastShadow")
      .Variable<&G::Invisible>("Invisible");
}

void RegisterQingGongTables(tolk::Binder& b) {
  b.Enum<QingGongState>("QingGongState");
  using O = ActorQingGongObject;
  b.Class<O, DataAsset>("ActorQingGongObject", "ActorQingGongObject")
      .Constructor<[] { return MakeRef<O>(); }>()
      .Variable<&O::Time>("Time")
      .Equality();
}

}  // namespace Corvath
