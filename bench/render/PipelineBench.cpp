// The forward pipeline's main-thread cost on a tiny target: culling, sorting and drawing 2,000
// cubes, and the same 2,000 among 20,000 (the rest behind the camera), against a hand-written GL
// loop that makes the same 2,000 draws with one program and one mesh.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/RAZEngine.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Image.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContent.h"
#include "render/settings/QelRenderPipelineAsset.h"

using namespace KestoEngine;

namespace {

constexpr int kTarget = 16;
constexpr int kVisible = 2000;

// Cube i of the visible 2,000: a 50 x 40 grid facing the camera, all inside its view.
glm::mat4 Visible(int i) {
  return glm::translate(glm::mat4(1), glm::vec3(0.8f * static_cast<float>(i % 50 - 25),
                                                0.8f * static_cast<float>(i / 50 - 20), 40)) *
         glm::scale(glm::mat4(1), glm::vec3(0.5f));
}

void Open() {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = kTarget, .height = kTarget});
  Graphics::Device().Resize(kTarget, kTarget);
}

void Scene(int hidden) {
  Open();
  SceneManager::Register("bench", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("bench");
  RazEngine::PipelineContent::Load(RazEngine::PipelineContent::DefaultDir());
  RazEngine::RAZEngine::StartUpEngine();
  GraphicsSettings::SetDefaultRenderPipeline(RazEngine::PipelineContent::DefaultPipelineAsset());
  auto cam = SceneObject::Create("cam");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->farClipPlane = 200;
  Ref<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("Corvath/Unlit")));
  auto add = [&](const glm::mat4& matrix) {
    auto o = SceneObject::Create("cube");
    o->GetTransform()->SetPosition(glm::vec3(matrix[3]));
    o->GetTransform()->SetLocalScale(glm::vec3(0.5f));
    o->AddComponent<MeshFilter>()->mesh = cube;
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  };
  for (int i = 0; i < kVisible; ++i) add(Visible(i));
  for (int i = 0; i < hidden; ++i) add(glm::translate(Visible(i % kVisible), {0, 0, -90}));
}

// Both sides draw the cubes white on a dark target: the white pixels of the last frame show that
// the draws reached the screen (a loop whose cubes all fall outside its view measures only the
// clipping), and that the two sides drew the same picture.
void CountWhitePixels(benchmark::State& state) {
  glFinish();
  const Image screen = Graphics::ReadScreen();
  int white = 0;
  for (size_t i = 0; i + 3 < screen.rgba.size(); i += 4)
    white += screen.rgba[i] == 255 && screen.rgba[i + 1] == 255 && screen.rgba[i + 2] == 255;
  state.counters["white pixels"] = white;
  if (white == 0) state.SkipWithError("no cube reached the screen");
}

void RunPipeline(benchmark::State& state, int hidden) {
  Scene(hidden);
  for (int i = 0; i < 3; ++i) RenderPipelineManager::RenderFrame();
  for (auto _ : state) RenderPipelineManager::RenderFrame();
  CountWhitePixels(state);
  RazEngine::RAZEngine::DisposeEngine();
  Shutdown::Run();
}

void BM_PipelineDraw2000(benchmark::State& state) { RunPipeline(state, 0); }
BENCHMARK(BM_PipelineDraw2000)->Unit(benchmark::kMicrosecond);

void BM_PipelineDraw2000Of20000(benchmark::State& state) { RunPipeline(state, 20000 - kVisible); }
BENCHMARK(BM_PipelineDraw2000Of20000)->Unit(benchmark::kMicrosecond);

GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// The honest plain way: one program, one vertex array, the camera matrix times each cube's
// matrix uploaded and drawn, in a loop.
void BM_PipelineDraw2000_baseline(benchmark::State& state) {
  Open();
  // The work of the unlit shader's pass, written out: world then clip position, the texture
  // coordinates and world position passed on, a texture sample times a colour.
  const char* vs = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 3) in vec2 uv0;
uniform mat4 model;
uniform mat4 viewProj;
out vec2 uv;
out vec3 world;
void main() {
  uv = uv0;
  vec4 w = model * vec4(position, 1.0);
  world = w.xyz;
  gl_Position = viewProj * w;
}
)";
  const char* fs = R"(#version 300 es
precision highp float;
in vec2 uv;
in vec3 world;
uniform sampler2D tex;
uniform vec4 color;
out vec4 fragColor;
void main() { fragColor = texture(tex, uv) * color; }
)";
  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(program);
  Ref<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
  GLuint vao, vbo, ibo;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube->vertices.size() * sizeof(Vector3)),
               cube->vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  GLuint uvs;
  glGenBuffers(1, &uvs);
  glBindBuffer(GL_ARRAY_BUFFER, uvs);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube->uv.size() * sizeof(Vector2)),
               cube->uv.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  GLuint white;
  const uint8_t texel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const std::vector<uint32_t>& indices = cube->GetIndices();
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  std::vector<glm::mat4> models;
  for (int i = 0; i < kVisible; ++i) models.push_back(Visible(i));
  // The camera's own projection: at the origin it looks down +z, where the cubes stand.
  const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 200.0f);
  const GLint model = glGetUniformLocation(program, "model");
  const GLint viewProj = glGetUniformLocation(program, "viewProj");
  const GLint color = glGetUniformLocation(program, "color");
  for (auto _ : state) {
    Graphics::BeginFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, Graphics::Device().ScreenFramebuffer());
    glViewport(0, 0, kTarget, kTarget);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vao);
    glUniform4f(color, 1, 1, 1, 1);
    glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    for (const glm::mat4& m : models) {
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    Graphics::EndFrame();
  }
  CountWhitePixels(state);
  glDeleteTextures(1, &white);
  glDeleteBuffers(1, &uvs);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  Shutdown::Run();
}
BENCHMARK(BM_PipelineDraw2000_baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
