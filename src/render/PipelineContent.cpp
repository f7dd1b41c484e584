/*
 * Loads the renderer's built-in content from a folder and keeps it for lookup by name. Load parses
 * shaders first, then registers materials and reads the data assets, and at the end swaps the
 * finished set into one static store. The Find and Default calls read that store and return null
 * for what it lacks.
 */
#include "render/PipelineContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/shaders/Material.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "render/settings/QualityConfig.h"

#ifndef CORVATH_CONTENT_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define CORVATH_CONTENT_DIR "content"
#endif

namespace RazEngine {

using KestoEngine::Ref;

namespace {
struct Kept {
  std::vector<Ref<KestoEngine::Shader>> shaders;
  // std::less<> lets the map be searched with a string_view without building a string.
  std::map<std::string, Ref<KestoEngine::ComputeShader>, std::less<>> compute;
  Ref<QelRenderPipelineAsset> pipeline;
  std::map<std::string, Ref<QelRenderPipelineAsset>, std::less<>> pipelines;
  Ref<Corvath::QualityConfig> quality;
  // The post-effect keywords of the built-in shaders (grey, clip and the rest).
  Ref<OptimizeShaderKeywordAsset> keywords;
  bool loaded = false;
};
Kept& K() {
  static Kept* k = [] {
    static Kept kept;
    // Assigning an empty set releases every reference at engine shutdown instead of at static
    // destruction, and makes IsLoaded false again.
    KestoEngine::Shutdown::Register([] { kept = Kept{}; });
    return &kept;
  }();
  return *k;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw KestoEngine::IOException("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& dir, const char* ext) {
  std::vector<std::filesystem::path> out;
  // A missing folder counts as empty; the directory iterator below would throw on it.
  if (!std::filesystem::is_directory(dir)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  // Directory order is unspecified. Sorting makes "last one wins" repeatable: of quality configs
  // in a.json and b.json, the one from b.json is kept.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::string PipelineContent::DefaultDir() { return CORVATH_CONTENT_DIR; }

void PipelineContent::Load(const std::string& dir) {
  // The set is built aside, so a file that cannot be read throws before the store is replaced and
  // the previous set stays in use.
  Kept next;
  const std::filesystem::path root(dir);
  for (const auto& p : Files(root / "shaders", ".shader"))
    next.shaders.push_back(KestoEngine::Shader::Parse(ReadFile(p), p.filename().string()));
  for (const auto& p : Files(root / "shaders", ".compute")) {
    Ref<KestoEngine::ComputeShader> cs =
        KestoEngine::ComputeShader::Parse(ReadFile(p), p.filename().string());
    // The key is the name the shader reports, not its file name; a repeated name replaces the
    // earlier entry.
    next.compute[cs->GetName()] = cs;
  }
  // The render features' materials, named in content as "builtin:" and the file name
  // ("builtin:blur.mat"). Each is read when first named, so the shaders above are there.
  for (const auto& p : Files(root / "render", ".mat")) {
    const std::string file = p.filename().string();
    // The callback owns the file's text, read here, so the file is not opened again; only the
    // parsing waits for the first request.
    KestoEngine::AssetBundle::RegisterBuiltin(file, [file, text = ReadFile(p)] {
      return Ref<KestoEngine::Asset>(KestoEngine::Material::ParseJson(text, file).get());
    });
  }
  for (const auto& p : Files(root / "render", ".json")) {
    Ref<KestoEngine::DataAsset> a =
        KestoEngine::Content::ReadData(p.filename().string(), ReadFile(p));
    // Pipelines are keyed by file name without extension. Data of neither type is dropped.
    if (auto* pipeline = KestoEngine::As<QelRenderPipelineAsset>(a.get()))
      next.pipelines[p.stem().string()] = pipeline;
    else if (auto* quality = KestoEngine::As<QualityConfig>(a.get()))
      next.quality = quality;
  }
  for (const auto& p : Files(root / "misc", ".json")) {
    Ref<KestoEngine::DataAsset> a =
        KestoEngine::Content::ReadData(p.filename().string(), ReadFile(p));
    if (auto* k = KestoEngine::As<OptimizeShaderKeywordAsset>(a.get())) next.keywords = k;
  }
  // Content names a built-in shader as "builtin:" and its name ("builtin:Corvath/GradientSky").
  for (const Ref<KestoEngine::Shader>& shader : next.shaders) {
    // The callback holds just the name and looks the shader up when asked, so it keeps no
    // reference of its own.
    const std::string name = shader->GetName();
    KestoEngine::AssetBundle::RegisterBuiltin(
        name, [name] { return Ref<KestoEngine::Asset>(KestoEngine::Shader::Find(name)); });
  }
  // The default comes from render/pipeline.json; without that file it stays null.
  if (auto it = next.pipelines.find("pipeline"); it != next.pipelines.end())
    next.pipeline = it->second;
  // Means that Load ran to its end, even if the folders held nothing.
  next.loaded = true;
  K() = std::move(next);
  // Goes through the store because next has been moved from by now.
  if (K().keywords) K().keywords->Enable();
}

bool PipelineContent::IsLoaded() noexcept { return K().loaded; }

KestoEngine::ComputeShader* PipelineContent::FindComputeShader(std::string_view name) {
  // The pointer returned is borrowed from the store, which drops its reference at the next Load or
  // at shutdown.
  auto it = K().compute.find(name);
  return it == K().compute.end() ? nullptr : it->second.get();
}

QelRenderPipelineAsset* PipelineContent::FindPipelineAsset(std::string_view name) {
  auto it = K().pipelines.find(name);
  return it == K().pipelines.end() ? nullptr : it->second.get();
}

QelRenderPipelineAsset* PipelineContent::DefaultPipelineAsset() { return K().pipeline.get(); }
QualityConfig* PipelineContent::DefaultQualityConfig() { return K().quality.get(); }

}  // namespace RazEngine
