/*
 * Samples a gradient's separate colour and alpha tracks, and converts gradients to and from their
 * authored text. Evaluate relies on SetKeys having put both lists in time order, because its
 * search stops at the first key later than the sample. Reading gathers keys into local lists and
 * hands them to SetKeys, so authored keys get the same ordering, and Text writes out the stored,
 * sorted lists.
 */
#include "kesto/base/color/Gradient.h"

#include <algorithm>

namespace KestoEngine {

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // The sort is stable because order matters at equal times: with red then blue both at 0.5,
  // samples approach red from below and start from blue at 0.5 itself.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {
// The keys around `t` and how far between them it lies.
template <class K>
void Around(const std::vector<K>& keys, float t, const K*& a, const K*& b, float& f) {
  // Taking front() requires at least one key, which Evaluate checks for each list before calling.
  // At or beyond an end, both pointers name the same key, so the caller's blend returns that key
  // unchanged.
  a = b = &keys.front();
  f = 0;
  if (t <= keys.front().time) return;
  a = b = &keys.back();
  if (t >= keys.back().time) return;
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.1 / 0.4 = 0.25.
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].time) {
      a = &keys[i - 1];
      b = &keys[i];
      const float span = b->time - a->time;
      f = span > 0 ? (t - a->time) / span : 0;
      return;
    }
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colorKeys_.empty()) {
    const GradientColorKey *a, *b;
    float f;
    Around(colorKeys_, t, a, b, f);
    c = {a->color.r + (b->color.r - a->color.r) * f, a->color.g + (b->color.g - a->color.g) * f,
         a->color.b + (b->color.b - a->color.b) * f, 1};
  }
  // Alpha comes from the alpha track alone; an alpha stored in a colour key's color has no effect.
  c.a = 1;
  if (!alphaKeys_.empty()) {
    const GradientAlphaKey *a, *b;
    float f;
    Around(alphaKeys_, t, a, b, f);
    c.a = a->alpha + (b->alpha - a->alpha) * f;
  }
  return c;
}

void FieldCodecFor<Gradient>::Read(void* v, FieldReader& in) const {
  if (!in.IsObject()) in.Fail("expected a gradient: {\"colorKeys\": [...], \"alphaKeys\": [...]}");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  auto numbers = [](FieldReader& e, size_t n, const char* what) {
    // The exact count is checked here because the callers index the returned vector without checks
    // of their own.
    if (!e.IsArray() || e.ArraySize() != n) e.Fail(std::string("expected ") + what);
    std::vector<float> out;
    e.ForEachElement(
        [&](size_t, FieldReader& x) { out.push_back(static_cast<float>(x.ReadNumber())); });
    return out;
  };
  in.ForEachMember([&](std::string_view key, FieldReader& m) {
    if (key == "colorKeys") {
      m.ForEachElement([&](size_t, FieldReader& e) {
        std::vector<float> k = numbers(e, 4, "[time, r, g, b]");
        colors.push_back({{k[1], k[2], k[3], 1}, k[0]});
      });
    } else if (key == "alphaKeys") {
      m.ForEachElement([&](size_t, FieldReader& e) {
        std::vector<float> k = numbers(e, 2, "[time, alpha]");
        alphas.push_back({k[1], k[0]});
      });
    } else if (!m.SkipsUnknownFields()) {
      m.Fail("unknown gradient field " + std::string(key));
    }
  });
  static_cast<Gradient*>(v)->SetKeys(std::move(colors), std::move(alphas));
}

std::string FieldCodecFor<Gradient>::Text(const void* v) const {
  const auto& g = *static_cast<const Gradient*>(v);
  std::string out = "{\"colorKeys\":[";
  for (const GradientColorKey& k : g.ColorKeys()) {
    const float f[4] = {k.time, k.color.r, k.color.g, k.color.b};
    // A trailing '[' means no key has been written to this list yet, so no comma is due.
    out += (out.back() == '[' ? "" : ",") + detail::FloatsText(f, 4);
  }
  out += "],\"alphaKeys\":[";
  for (const GradientAlphaKey& k : g.AlphaKeys()) {
    const float f[2] = {k.time, k.alpha};
    out += (out.back() == '[' ? "" : ",") + detail::FloatsText(f, 2);
  }
  return out + "]}";
}

}  // namespace KestoEngine
