// The script tables of the UI layering classes: the rich-text group, the gradient effect, and
// the emoji text in its own module.
#include "kesto/canvas/UIRect.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "ui/layering/effects/UIGradient.h"
#include "ui/layering/emoji/EmojiText.h"
#include "ui/layering/richtext/RichTextGroup2.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "ui/layering/sorting/UI3DModel.h"
#include "ui/layering/sorting/UIEffect.h"
#include "ui/layering/sorting/UIGrey.h"
#include "ui/layering/sorting/UIOverrideOrder.h"

namespace Corvath {

using namespace KestoEngine;

// Binds the UI layering classes to Lua: rich text, gradient, sorting order, grey state, 3D models
// and emoji text. Each function fills one class entry on the binder that is passed in. The emoji
// text is the only one that opens a module around its entry; the rest register in whatever module
// is current. The order manager is split in two, with Instance on its singleton base and the
// methods on the derived class.
void RegisterRichTextGroupTable(tolk::Binder& b) {
  using R = RichTextGroup2;
  // SetPool takes no group object, so it is called on the class and its pool is not tied to one
  // group. AddText and AddObject go through lambdas that return nothing to the script.
  b.Class<R, ScriptComponent>("RichTextGroup2", "Corvath.RichTextGroup2")
      .Function<[](Transform* pool, R::BackPool back) { R::SetPool(pool, std::move(back)); }>(
          "SetPool", {"poolTransform", "backPoolCallback"})
      .Function<&R::Clear>("Clear")
      .Function<[](R& r, std::string text) { r.AddText(text); }>("AddText", {"text"})
      .Function<[](R& r, SceneObject* go) { r.AddObject(go); }>("AddObject", {"go"})
      .Equality();
}

void RegisterGradientTable(tolk::Binder& b) {
  // The colours are reached through accessors, so a write from Lua runs SetColor1 or SetColor2 and
  // does not touch a field directly.
  b.Class<UIGradient, BaseMeshEffect>("UIGradient", "Corvath.UIGradient")
      .Equality()
      .Variable<[](UIGradient& g) { return g.Color1(); },
                [](UIGradient& g, Color c) { g.SetColor1(c); }>("Color1")
      .Variable<[](UIGradient& g) { return g.Color2(); },
                [](UIGradient& g, Color c) { g.SetColor2(c); }>("Color2");
}

void RegisterOverrideOrderGroupMgrTable(tolk::Binder& b) {
  using M = OverrideOrderGroupMgr;
  // The base must be the singleton type registered by the next function, because Instance is bound
  // there and not here.
  b.Class<M, OverrideOrderGroupMgrSingleton>("OverrideOrderGroupMgr", "OverrideOrderGroupMgr")
      .Function<&M::OnGameStop>("OnGameStop")
      .Function<&M::SetGroupCanvasOrderInterval>("SetGroupCanvasOrderInterval",
                                                 {"groupCanvasOrderInterval"})
      .Function<&M::Update>("Update")
      .Constructor<&tolk::bind::New<M>>();
}

void RegisterOverrideOrderSingletonTable(tolk::Binder& b) {
  using S = OverrideOrderGroupMgrSingleton;
  // Lua cannot use angle brackets in an identifier, hence the underscore form for the script name
  // beside the template form.
  b.Class<S, Object>("Singleton_OverrideOrderGroupMgr", "Corvath.Singleton<OverrideOrderGroupMgr>")
      .Constructor<&tolk::bind::New<S>>()
      .Variable<&S::Instance>("Instance");
}

void RegisterUIEffectTable(tolk::Binder& b) {
  // The base is MaskableGraphic, not ScriptComponent as for the other sorting components here.
  b.Class<UIEffect, MaskableGraphic>("UIEffect", "UIEffect")
      .Function<&UIEffect::GetTarget>("GetTarget")
      .Function<&UIEffect::SetIsSupportMask>("SetIsSupportMask", {"isSupportMask"})
      .Equality();
}

void RegisterUIOverrideOrderTable(tolk::Binder& b) {
  b.Class<UIOverrideOrder, ScriptComponent>("UIOverrideOrder", "UIOverrideOrder")
      .Function<&UIOverrideOrder::GetTarget>("GetTarget")
      .Function<&UIOverrideOrder::ResetRootCanvas>("ResetRootCanvas")
      .Equality();
}

void RegisterUI3DModelTable(tolk::Binder& b) {
  // SetIsGrey takes one argument here, while the UIGrey method of the same name also takes a
  // material, so the two calls are not interchangeable.
  b.Class<UI3DModel, ScriptComponent>("UI3DModel", "UI3DModel")
      .Function<&UI3DModel::GetTarget>("GetTarget")
      .Function<&UI3DModel::SetIsGrey>("SetIsGrey", {"isGray"})
      .Function<&UI3DModel::SetIsSupportClip>("SetIsSupportClip", {"isSupportClip"})
      .Function<&UI3DModel::OnAddGameobject>("OnAddGameobject", {"targetObj"})
      .Function<&UI3DModel::OnRemoveGameObject>("OnRemoveGameObject", {"targetObj"})
      .Equality();
}

void RegisterUIGreyTable(tolk::Binder& b) {
  b.Class<UIGrey, ScriptComponent>("UIGrey", "UIGrey")
      .Function<&UIGrey::GetIsGrey>("GetIsGrey")
      .Function<&UIGrey::SetIsGrey>("SetIsGrey", {"isGrey", "greyMaterial"})
      .Equality();
}

void RegisterEmojiTextTable(tolk::Binder& b) {
  using EmojiTextSpace::EmojiText;
  // The binder remembers the current module, so the class registered next lands inside this one
  // and scripts write EmojiTextSpace.EmojiText.
  b.BeginModule("EmojiTextSpace");
  // BuildEmojiLookUp takes no text object and is called on the class. preferredHeight has a getter
  // only and cannot be assigned, unlike IconScale, Padding and text, whose writes go through
  // setters.
  b.Class<EmojiText, UIText>("EmojiText", "EmojiTextSpace.EmojiText")
      .Function<[](std::string content) { EmojiText::BuildEmojiLookUp(content); }>(
          "BuildEmojiLookUp", {"emojiContent"})
      .Function<&EmojiText::Clear>("Clear")
      .Function<[](EmojiText& t, EmojiText::ClickHandler action, int32_t index) {
        // The handler is moved, so it must not be used again after this call.
        t.AddClickListener(std::move(action), index);
      }>("AddClickListener", {"action", "index"})
      .Equality()
      .Variable<[](EmojiText& t) { return t.PreferredHeight(); }>("preferredHeight")
      .Variable<[](EmojiText& t) { return t.IconScale(); },
                [](EmojiText& t, float v) { t.SetIconScale(v); }>("IconScale")
      .Variable<[](EmojiText& t) { return t.Padding(); },
                [](EmojiText& t, Vector2 v) { t.SetPadding(v); }>("Padding")
      .Variable<[](EmojiText& t) { return t.GetText(); },
                [](EmojiText& t, std::string s) { t.SetText(std::move(s)); }>("text");
  // Must match the BeginModule above; without it, later tables on the same binder would end up
  // under EmojiTextSpace.
  b.EndModule();
}

}  // namespace Corvath
