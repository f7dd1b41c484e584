/*
 * Loads pictures, folds blocks open and shut, and hides objects on a timer. SetURL and OnEnable
 * lead to Load, which decodes a local file on the spot or waits for a web answer on the shared
 * Scheduler; a decoded texture goes on to Apply. A toggle change reaches OnStateChanged, which
 * either sets the block's final state at once or arms a countdown that OnUpdate turns into a
 * height and spacing frame by frame. While a block grows, OnUpdate also lets AdjustScroll pick a
 * scroll target, which the following frames approach.
 */
#include "ui/widgets/LoadingWidgets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/layout/LayoutUtility.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/web/WebRequest.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(LoadRawImageURL)
KESTO_DEFINE_TYPE(Accordion)
KESTO_DEFINE_TYPE(AccordionElement)
KESTO_DEFINE_TYPE(DelaySetDisactive)
KESTO_DEFINE_TYPE(UIPrefabPanel)

// ---- raw images from files and addresses
// ---------------------------------------------------------

void LoadRawImageURL::Describe(Fields<LoadRawImageURL>& fields) {
  fields
      .Add("url", &LoadRawImageURL::url, "the image address; setting the field alone loads nothing")
      .Add("autoFitNativeSize", &LoadRawImageURL::autoFitNativeSize,
           "sizes the image to its texture once loaded")
      .Add("autoUpdateAspectRatio", &LoadRawImageURL::autoUpdateAspectRatio,
           "sets the aspect fitter's ratio from the texture once loaded")
      .Add("autoDisable", &LoadRawImageURL::autoDisable, "hides the image while nothing is loaded");
}

void LoadRawImageURL::OnCreate() { rawImage_ = GetComponent<RawImage>(); }

void LoadRawImageURL::SetURL(std::string address) {
  if (address == url) return;
  // The field is updated before Load runs, because a web answer is accepted only if its address
  // still equals url. Changing or clearing the address therefore also cancels the effect of a
  // request under way.
  url = std::move(address);
  if (!url.empty()) Load(url);
}

void LoadRawImageURL::OnEnable() {
  RawImage* img = rawImage_.TryGet();
  if (!img) return;
  // An image that shows a picture already keeps it; one with nothing to show and no address
  // is hidden.
  if (img->GetTexture()) return;
  if (!url.empty())
    Load(url);
  else if (autoDisable)
    img->SetEnabled(false);
}

void LoadRawImageURL::OnDestroy() {
  if (RawImage* img = rawImage_.TryGet()) img->SetTexture(nullptr);
}

void LoadRawImageURL::Fail() {
  if (RawImage* img = rawImage_.TryGet()) {
    img->SetTexture(nullptr);
    if (autoDisable) img->SetEnabled(false);
  }
}

void LoadRawImageURL::Apply(Ref<Texture2D> tex) {
  RawImage* img = rawImage_.TryGet();
  if (!img) return;
  tex->SetWrapMode(WrapMode::Clamp);
  // The texture goes in before SetNativeSize, which takes the size from it.
  img->SetTexture(tex);
  // Shows the image again in case Fail or OnEnable hid it.
  if (autoDisable) img->SetEnabled(true);
  if (autoFitNativeSize) img->SetNativeSize();
  if (autoUpdateAspectRatio)
    if (auto* fitter = img->GetComponent<AspectRatioFitter>())
      fitter->aspectRatio =
          static_cast<float>(tex->Width()) / static_cast<float>(std::max(tex->Height(), 1));
}

// An address containing "://" is requested from the web; anything else is read as a file path
// before the call returns. A file that cannot be opened throws through SetURL or OnEnable, while
// one too short or not decodable ends in Fail.
void LoadRawImageURL::Load(const std::string& address) {
  if (address.find("://") == std::string::npos) {
    std::ifstream in(address, std::ios::binary);
    if (!in) throw IOException("[LoadRawImageURL] cannot read " + address);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Too short to hold a picture's signature: nothing to decode.
    if (bytes.size() < 4) {
      Fail();
      return;
    }
    Ref<Texture2D> tex;
    try {
      tex = Texture2D::Decode(bytes, address, false, false);
    } catch (const std::exception&) {
      tex = nullptr;
    }
    if (!tex) {
      Fail();
      return;
    }
    Apply(tex);
    return;
  }
  // The answer may arrive after this component is destroyed, so the routine carries a handle and
  // resolves it again after the wait instead of keeping "this".
  Handle<LoadRawImageURL> self(this);
  // The lambda captures nothing: its parameters are copied into the coroutine's own frame, whereas
  // captures would die with the temporary lambda at the first suspension. The copied address also
  // stays unchanged when url is replaced.
  Scheduler::Instance()->StartRoutine(
      [](Handle<LoadRawImageURL> self, std::string address) -> Routine {
        Ref<WebRequest> request = WebRequest::Get(address);
        co_await Wait::For(Ref<AsyncOperation>(request->SendWebRequest().get()));
        if (request->GetResult() != WebRequestResult::Success) {
          Log::Error("Load image from url failed: {}", request->GetError());
          request->Dispose();
          co_return;
        }
        LoadRawImageURL* me = self.TryGet();
        // Gone, or asked for another address meanwhile: the answer is dropped, and released.
        if (!me || me->url != address) {
          request->Dispose();
          co_return;
        }
        Ref<Texture2D> tex;
        try {
          auto bytes = request->GetData();
          tex = Texture2D::Decode(bytes, address, false, false);
        } catch (const std::exception&) {
          tex = nullptr;
        }
        // Released only once the bytes have been decoded; each earlier exit disposes of the
        // request itself.
        request->Dispose();
        if (tex)
          me->Apply(tex);
        else
          me->Fail();
      }(self, address));
}

// ---- folding blocks
// ------------------------------------------------------------------------------

void Accordion::Describe(Fields<Accordion>& fields) {
  fields
      .Add("transitionType", &Accordion::transitionType,
           "Instant, or Tween the heights of opening and closing blocks")
      .Add("transitionDuration", &Accordion::transitionDuration, "seconds of a tween");
}

void AccordionElement::Describe(Fields<AccordionElement>& fields) {
  fields.Add("content", &AccordionElement::content, "the block shown while the element is on");
}

// The order matters: the spacing is saved before a tween can overwrite it, and the accordion is
// looked up before the closing OnStateChanged call, which reads its transition type. That call
// brings the block in line with the toggle's initial state.
void AccordionElement::OnCreate() {
  Toggle::OnCreate();
  if (LayoutElement* c = content.TryGet()) {
    contentLayout_ = c->GetComponent<HorizontalOrVerticalLayoutGroup>();
    if (auto* g = contentLayout_.TryGet()) layoutSpacing_ = g->spacing;
  }
  transition = Transition::None;
  accordion_ = GetSceneObject()->GetComponentInParent<Accordion>();
  scrollRect_ = GetSceneObject()->GetComponentInParent<ScrollRect>();
  onValueChanged.AddListener(ToggleEvent::Listener::Bind<&AccordionElement::OnStateChanged>(this));
  OnStateChanged(IsOn());
}

void AccordionElement::OnDestroy() {
  onValueChanged.RemoveListener(
      ToggleEvent::Listener::Bind<&AccordionElement::OnStateChanged>(this));
}

// Under Tween this only arms the animation; OnUpdate does the rest. An opening block is activated
// now so that it can be measured next frame, while a closing one stays active until its tween
// ends. Toggling again midway restarts the countdown with the full duration.
void AccordionElement::OnStateChanged(bool on) {
  LayoutElement* c = content.TryGet();
  if (!c) return;
  Accordion* a = accordion_.TryGet();
  if (a && a->transitionType == Accordion::Transition::Tween) {
    tween_ = a->transitionDuration;
    tweenFrame_ = Time::FrameCount();
    // A negative start height marks the tween's end points as not yet measured.
    tweenFrom_ = -1;
    if (on) c->GetSceneObject()->SetActive(true);
    return;
  }
  c->GetSceneObject()->SetActive(on);
  c->preferredHeight = on ? -1 : 0;
  c->SetDirty();
}

// Lifts the height override for the measurement and puts it back afterwards, so a block that is
// folded or halfway through a tween still reports its full height.
float AccordionElement::GetExpandedHeight() {
  LayoutElement* c = content.TryGet();
  if (!c) return 0;
  const float before = c->preferredHeight;
  c->preferredHeight = -1;
  const float h = LayoutUtility::GetPreferredHeight(c->GetUIRect());
  c->preferredHeight = before;
  return h;
}

void AccordionElement::SetHeight(float h) {
  if (LayoutElement* c = content.TryGet()) {
    c->preferredHeight = h;
    c->SetDirty();
  }
}

void AccordionElement::OnUpdate() {
  const float dt = Time::DeltaTime();
  // Gives up the scroll target once another toggle of the group has taken over, so two elements do
  // not pull the view in different directions.
  if (ToggleGroup* g = GetGroup(); g && !IsOn() && g->AnyTogglesOn()) normalizePosition_ = -1;
  if (normalizePosition_ >= 0) {
    if (ScrollRect* s = scrollRect_.TryGet()) {
      const float now = s->VerticalNormalizedPosition();
      // Moves 2.5 normalized units a second, so a full sweep from 0 to 1 takes 0.4 seconds. Within
      // one step of the target it lands exactly, which prevents swinging around it.
      const float step = 2.5f * dt;
      if (std::fabs(normalizePosition_ - now) <= step) {
        s->SetVerticalNormalizedPosition(normalizePosition_);
        normalizePosition_ = -1;
      } else {
        s->SetVerticalNormalizedPosition(now + (normalizePosition_ > now ? step : -step));
      }
    } else {
      normalizePosition_ = -1;
    }
  }
  if (tween_ < 0) return;
  Accordion* a = accordion_.TryGet();
  const float duration = a ? a->transitionDuration : 0;
  if (tweenFrom_ < 0) {
    if (Time::FrameCount() <= tweenFrame_) return;  // the layout settles first
    if (IsOn()) {
      tweenFrom_ = 0;
      tweenTo_ = GetExpandedHeight();
      spacingFrom_ = 0;
      spacingTo_ = layoutSpacing_;
      tweenActive_ = true;
    } else {
      tweenFrom_ = GetExpandedHeight();
      tweenTo_ = 0;
      spacingFrom_ = layoutSpacing_;
      spacingTo_ = 0;
      tweenActive_ = false;
    }
  }
  // A duration of 0 ends at once, at the final height and spacing.
  const float k = duration > 0 ? std::clamp(tween_ / duration, 0.0f, 1.0f) : 0;
  // The factor k falls from 1 to 0 as the countdown runs out. Opening to 200 over 0.3 seconds,
  // with 0.15 left, gives k = 0.5 and a height of 100.
  float height = tweenTo_ + (tweenFrom_ - tweenTo_) * k;
  float gap = spacingTo_ + k * (spacingFrom_ - spacingTo_);
  tween_ -= dt;
  if (tween_ <= 0 || duration <= 0) {
    height = tweenTo_;
    gap = spacingTo_;
    // A closing block is deactivated only here, so it stays visible while it shrinks.
    if (LayoutElement* c = content.TryGet()) c->GetSceneObject()->SetActive(tweenActive_);
    tween_ = -1;
  }
  SetHeight(height);
  if (auto* g = contentLayout_.TryGet()) {
    g->spacing = gap;
    g->SetDirty();
  }
  if (tweenActive_ && scrollRect_) AdjustScroll();
}

// Adds up the active children's preferred heights to find the element's top (b) and the bottom of
// its block (a), then sets a target if either lies outside the view. With a total of 1000, a view
// of 400 and the scroll at the top, b = 300 and a = 500 give 1 - 100/600, about 0.83, which shows
// 100 to 500.
void AccordionElement::AdjustScroll() {
  ScrollRect* s = scrollRect_.TryGet();
  UIRect* scrollContent = s ? s->content.TryGet() : nullptr;
  if (!scrollContent) return;
  auto* group = scrollContent->GetComponent<HorizontalOrVerticalLayoutGroup>();
  const float gap = group ? group->spacing : 0;
  float total = 0, b = 0, a = 0;
  Transform* t = scrollContent->GetTransform();
  const int n = t->ChildCount();
  for (int i = 0; i < n; ++i) {
    Transform* child = t->GetChild(i);
    if (!child->GetSceneObject()->IsActiveInHierarchy()) continue;
    auto* rt = child->GetSceneObject()->GetComponent<UIRect>();
    if (child == GetTransform()) b = total;
    total += rt ? LayoutUtility::GetPreferredHeight(rt) : 0;
    if (child == GetTransform()) {
      LayoutElement* c = content.TryGet();
      a = total + (c ? LayoutUtility::GetPreferredHeight(c->GetUIRect()) : 0);
    }
    if (i != n - 1) total += gap;
  }
  UIRect* view = s->viewport.TryGet() ? s->viewport.TryGet() : s->GetUIRect();
  const float viewHeight = view ? view->GetRect().height : 0;
  const float range = total - viewHeight;
  if (range <= 0) return;
  // Position 1 is the top of the content, so this is the distance already scrolled down.
  const float d = range * (1 - s->VerticalNormalizedPosition());
  if (b < d || a > viewHeight + d) {
    // A block that fits is aligned by its bottom edge; one as tall as the view or taller is
    // aligned by its top, so its beginning is what shows.
    const float e = viewHeight > a - b ? (a - viewHeight) / range : b / range;
    normalizePosition_ = std::clamp(1 - e, 0.0f, 1.0f);
  }
}

// ---- hidden after a while
// ------------------------------------------------------------------------

void DelaySetDisactive::Describe(Fields<DelaySetDisactive>& fields) {
  fields.Add("delayTime", &DelaySetDisactive::delayTime,
             "game seconds after enabling until the object deactivates");
}

void DelaySetDisactive::OnEnable() {
  // Stops the earlier countdown so the delay runs from the latest enabling: with 5 seconds,
  // enabling at 0 and again at 3 hides the object at 8.
  if (pending_) StopRoutine(pending_);
  pending_ = StartRoutine(DelayDisEnable());
}

Routine DelaySetDisactive::DelayDisEnable() {
  co_await Wait::Seconds(delayTime);
  GetSceneObject()->SetActive(false);
}

void UIPrefabPanel::Describe(Fields<UIPrefabPanel>& fields) {
  fields.Add("panel", &UIPrefabPanel::panel, kInertField);
}

}  // namespace Corvath
