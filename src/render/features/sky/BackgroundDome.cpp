/*
 * Draws a textured dome mesh in place of the skybox. OnEnable prepares the mesh and material and,
 * only if both succeed, installs this object as the sky override, whose Draw then issues a single
 * mesh draw. The atmosphere methods just record fog values and textures and do not touch the
 * material being drawn.
 */
#include "render/features/sky/BackgroundDome.h"

#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "render/PipelineContext.h"
#include "render/features/Features.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(BackgroundDome)

void BackgroundDome::Describe(Fields<BackgroundDome>& f) {
  f.Add("SkyDome", &BackgroundDome::SkyDome, "the object whose mesh filter holds the dome mesh")
      .Add("Shader", &BackgroundDome::Shader, "the dome's shader; nothing is drawn without it")
      .Add("texture", &BackgroundDome::texture, "the dome's texture; nothing is drawn without it")
      .Add("MainTexST", &BackgroundDome::MainTexST, "texture scale x, y and offset x, y")
      .Add("DrawLayer", &BackgroundDome::DrawLayer, kInertField)
      .Add("preTexture", &BackgroundDome::preTexture,
           "recorded on an atmosphere change; the dome keeps drawing texture");
}

bool BackgroundDome::PrepareMesh(SceneObject* dome, Ref<Mesh>& mesh) {
  if (mesh) return true;
  if (!dome) return false;
  auto* filter = dome->GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return false;
  mesh = filter->mesh;
  // The huge box keeps the dome from being rejected by bounds. It is set on the mesh filter's own
  // mesh, so other users of that mesh get it too.
  mesh->SetBounds(Bounds(Vector3(0), Vector3(2e9f)));
  return true;
}

bool BackgroundDome::PrepareMaterial() {
  // An existing material is returned as it is, so later changes to texture or MainTexST reach it
  // only through UpdateMaterial.
  if (_material) return true;
  if (!Shader || !texture) return false;
  _material = MakeRef<Material>(Shader);
  _material->SetTexture("_MainTex", texture);
  _material->SetVector("_MainTex_ST", MainTexST);
  return true;
}

void BackgroundDome::UpdateMaterial() {
  _material->SetTexture("_MainTex", texture);
  _material->SetVector("_MainTex_ST", MainTexST);
}

void BackgroundDome::OnEnable() {
  if (PrepareMesh(SkyDome.TryGet(), _mesh) && PrepareMaterial()) {
    UpdateMaterial();
    Features::Instance().SetOverrideSkybox(this);
  }
}

// Any dome going clears the sky override, whichever dome set it.
void BackgroundDome::OnDisable() {
  // Without a material Draw returns early, and the next OnEnable builds a new one from the current
  // Shader. The mesh stays cached.
  _material = nullptr;
  Features::Instance().SetOverrideSkybox(nullptr);
}

Material* BackgroundDome::GetMaterial() { return PrepareMaterial() ? _material.get() : nullptr; }

void BackgroundDome::Draw(PipelineContext& context) {
  if (!_mesh || !_material) return;
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("DrawSkybox");
  // The identity matrix places the dome at the world origin with the mesh's own size; the SkyDome
  // object's transform is not used.
  cmd->DrawMesh(_mesh.get(), glm::mat4(1), _material.get());
  context.context->ExecuteCommandBuffer(*cmd);
  CommandBufferPool::Release(std::move(cmd));
}

void BackgroundDome::ChangeSceneAtmosphere(const Color&, float, float, bool isChangeSky) {
  // Without preTexture not even the fog is recorded. The values saved are the current render
  // settings, not the arguments, so this has to run before the fog is changed.
  if (!preTexture) return;
  const RenderSettings& r = RenderSettings::Current();
  oldFogColor = r.fogColor;
  oldFogStartDis = r.fogStartDistance;
  oldFogEndDis = r.fogEndDistance;
  if (isChangeSky) curTexture = preTexture;
}

void BackgroundDome::RecoverSceneAtmosphere() {
  // Does nothing while curTexture is empty, that is, when no sky change has been recorded.
  if (curTexture) curTexture = showTexture;
}

}  // namespace RazEngine
