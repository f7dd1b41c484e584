/*
 * Keeps a stack of open samplers and a pool of free ones for each name. Begin moves a sampler from
 * the pool to the stack, or makes one when the pool is empty, and End moves the top one back.
 */
#include "render/modules/Profilings.h"

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine::Analyze {

int32_t Profilings::maxProfillingLevel = 0;

namespace {
struct Stacks {
  std::map<std::string, std::vector<std::unique_ptr<ProfilingSampler>>, std::less<>> freeSampleDic;
  std::vector<std::unique_ptr<ProfilingSampler>> samplingStatck;
};
Stacks& S() {
  // The initialiser runs on first use only, so the shutdown reset is registered once.
  static Stacks* s = [] {
    static Stacks stacks;
    KestoEngine::Shutdown::Register([] { Profilings::Reset(); });
    return &stacks;
  }();
  return *s;
}
}  // namespace

void Profilings::Begin(std::string_view name, ProfilingLevel level) {
  // Levels start at 1, so the default maximum of 0 skips them all. End repeats this test: a pair
  // must use the same level under an unchanged maximum, or the stack loses its balance.
  if (static_cast<int32_t>(level) > maxProfillingLevel) return;
  Stacks& s = S();
  auto it = s.freeSampleDic.find(name);
  if (it == s.freeSampleDic.end())
    it = s.freeSampleDic.emplace(std::string(name), decltype(it->second){}).first;
  std::unique_ptr<ProfilingSampler> sampler;
  if (!it->second.empty()) {
    sampler = std::move(it->second.back());
    it->second.pop_back();
  } else {
    sampler = std::make_unique<ProfilingSampler>(ProfilingSampler{"Inl_" + std::string(name)});
  }
  s.samplingStatck.push_back(std::move(sampler));
}

void Profilings::End(std::string_view name, ProfilingLevel level) {
  Stacks& s = S();
  if (static_cast<int32_t>(level) > maxProfillingLevel || s.samplingStatck.empty()) return;
  auto it = s.freeSampleDic.find(name);
  // A name that Begin has not seen is logged, and the stack is left as it was.
  if (it == s.freeSampleDic.end()) {
    KestoEngine::Log::Error("[ProfilingSamplers] 提供的名字不匹配");
    return;
  }
  // The top sampler goes back under this name, whichever name it was made for.
  it->second.push_back(std::move(s.samplingStatck.back()));
  s.samplingStatck.pop_back();
}

size_t Profilings::Depth() { return S().samplingStatck.size(); }

size_t Profilings::FreeCount(std::string_view name) {
  auto it = S().freeSampleDic.find(name);
  return it == S().freeSampleDic.end() ? 0 : it->second.size();
}

void Profilings::Reset() {
  S().freeSampleDic.clear();
  S().samplingStatck.clear();
  maxProfillingLevel = 0;
}

}  // namespace RazEngine::Analyze
