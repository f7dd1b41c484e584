/*
 * Holds the process-wide camera state of a frame and the cached answers about the device.
 * SetCameras sorts the frame's cameras into roles, then SetCurrentCamera stores the scaled size
 * and the position of the camera about to render, which the getters return until the next camera.
 * Frustum planes are computed on demand and remembered through a flag in the context. Both blocks
 * of state are function statics without locks, and both return to their defaults at engine
 * shutdown.
 */
#include "render/passes/Cameras.h"

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/device/Capabilities.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/PipelineContext.h"

namespace RazEngine {

using KestoEngine::Camera;
using KestoEngine::Vector3;
using KestoEngine::Vector4;

namespace {
struct State {
  // Handles: the role cameras outlast the frame that set them, and a script may destroy one
  // between frames.
  KestoEngine::Handle<Camera> mainCamera, uiCamera, uiSceneCamera, sceneCamera, currentCamera;
  int32_t cameraWidth = 1334, cameraHeight = 768;
  int32_t mainCameraWidth = 1334, mainCameraHeight = 768;
  Vector3 cameraPosition{0}, mainCameraPosition{0};
  // A view of the array given to SetCameras, which keeps neither the array nor its cameras alive.
  // Only its size is read here.
  std::span<Camera* const> activeCameras;
  // Scratch list of GetCameraInTag, kept so that its storage is reused.
  std::vector<Camera*> allCameras;
  std::array<Vector4, 6> frustumPlanes{};
};
// The first call registers the reset. Shutdown assigns a fresh State to the same object, so the
// pointer stays valid afterwards.
State& S() {
  static State* s = [] {
    static State state;
    KestoEngine::Shutdown::Register([] { state = State{}; });
    return &state;
  }();
  return *s;
}
constexpr int32_t kDefaultWidth = 1334, kDefaultHeight = 768;

int32_t Scaled(int percent, int pixels) {
  // In single precision, so 80% of 1920 is 1535.
  return static_cast<int32_t>(static_cast<float>(percent) * 0.01f * static_cast<float>(pixels));
}
}  // namespace

// Falls back to the engine's own main camera when no camera had the tag or the tagged one has been
// destroyed.
Camera* Cameras::mainCamera() {
  Camera* c = S().mainCamera.TryGet();
  return KestoEngine::Alive(c) ? c : Camera::Main();
}
// The fallback searches all the engine's cameras, not just those of this frame, and repeats the
// search on each call until a live handle is set.
Camera* Cameras::uiCamera() {
  Camera* c = S().uiCamera.TryGet();
  return KestoEngine::Alive(c) ? c : GetCameraInTag(CameraTag::UICamera);
}
int32_t Cameras::cameraWidth() noexcept { return S().cameraWidth; }
int32_t Cameras::camerHeight() noexcept { return S().cameraHeight; }
int32_t Cameras::mainCameraWidth() noexcept { return S().mainCameraWidth; }
int32_t Cameras::mainCameraHeight() noexcept { return S().mainCameraHeight; }
Vector3 Cameras::mainCameraPosition() noexcept { return S().mainCameraPosition; }
Vector3 Cameras::cameraCullingPosition() noexcept { return S().cameraPosition; }
int32_t Cameras::activeCameraCount() noexcept {
  return static_cast<int32_t>(S().activeCameras.size());
}
Camera* Cameras::currentCamera() noexcept { return S().currentCamera.TryGet(); }

CameraTag Cameras::GetCameraTag(const Camera* camera) {
  if (!KestoEngine::Alive(camera) || !camera->OwnerOrNull()) return CameraTag::Untagged;
  const std::string& tag = camera->OwnerOrNull()->GetTag();
  if (tag == "MainCamera") return CameraTag::MainCamera;
  if (tag == "UICamera") return CameraTag::UICamera;
  if (tag == "UISceneCamera") return CameraTag::UISceneCamera;
  return CameraTag::Untagged;
}

void Cameras::SetCameras(std::span<Camera* const> cameras) {
  State& s = S();
  s.mainCamera = nullptr;
  // The size of the current camera returns to the default until SetCurrentCamera runs. The main
  // camera's size and position are kept, so reading them before then gives the values of the last
  // main camera rendered.
  s.cameraWidth = kDefaultWidth;
  s.cameraHeight = kDefaultHeight;
  s.uiCamera = nullptr;
  s.currentCamera = nullptr;
  s.activeCameras = cameras;
  int mains = 0;
  for (Camera* c : cameras) {
    switch (GetCameraTag(c)) {
      // With several cameras of one tag the last in the list takes the role; for main cameras this
      // is also logged.
      case CameraTag::MainCamera:
        s.mainCamera = c;
        ++mains;
        break;
      case CameraTag::UICamera:
        s.uiCamera = c;
        break;
      case CameraTag::UISceneCamera:
        s.uiSceneCamera = c;
        break;
      case CameraTag::SceneCamera:
        s.sceneCamera = c;
        break;
      default:
        break;
    }
  }
  if (mains > 1) KestoEngine::Log::Info("[Camers] SetCameras, 管线不支持多个MainCamera");
}

// Returns the first match in the engine's order, or null when no camera has the tag.
Camera* Cameras::GetCameraInTag(CameraTag tag) {
  State& s = S();
  Camera::GetAllCameras(s.allCameras);
  for (Camera* c : s.allCameras)
    if (GetCameraTag(c) == tag) return c;
  return nullptr;
}

void Cameras::SetCurrentCamera(PipelineContext& context) {
  State& s = S();
  s.currentCamera = context.camera;
  Camera& camera = *context.camera;
  int r;
  // The UI test comes first, so a camera with both flags gets the UI percentage. Edit-mode cameras
  // ignore the quality setting and render at full size. At 50 percent, a camera of 1920 by 1080
  // pixels becomes 960 by 540.
  if (context.isUIcamera)
    r = static_cast<int>(context.quality().uiCameraResolution);
  else if (context.isEditModeCamera)
    r = 100;
  else
    r = static_cast<int>(context.quality().mainCameraResolution);
  s.cameraWidth = Scaled(r, camera.PixelWidth());
  s.cameraHeight = Scaled(r, camera.PixelHeight());
  s.cameraPosition = camera.GetTransform()->Position();
  // Changed only for the main camera, so cameras rendered after it can still read its size and
  // position.
  if (context.isMainCamera) {
    s.mainCameraWidth = s.cameraWidth;
    s.mainCameraHeight = s.cameraHeight;
    s.mainCameraPosition = s.cameraPosition;
  }
}

// The flag belongs to the context but the planes to the shared state, so the returned reference
// holds this camera's planes only until another computation overwrites them. Copy them to keep
// them longer.
const std::array<Vector4, 6>& Cameras::GetFrustumPlanes(PipelineContext& context) {
  State& s = S();
  if (!(context.calcedFlag & kCalcedFrustumPlanes)) {
    CameraUtility::GetFrustumPlanes(*context.camera, s.frustumPlanes);
    context.calcedFlag |= kCalcedFrustumPlanes;
  }
  return s.frustumPlanes;
}

void CameraUtility::GetFrustumPlanes(const Camera& camera, std::span<Vector4> planes) {
  if (planes.size() != 6) {
    KestoEngine::Log::Error("[CameraUtility] GetFrustumPlanes, frustumPlanes参数不对，长度必须为6");
    return;
  }
  KestoEngine::FrustumPlanes p = camera.CalculateFrustumPlanes();
  for (int i = 0; i < 6; ++i) planes[i] = p[i];
}

glm::mat4 CameraUtility::GetGpuVpMatrix(const Camera& camera, bool renderIntoTexture) {
  // Vectors are columns, so the right-hand matrix applies first: world to camera, then projection.
  return camera.GpuProjectionMatrix(renderIntoTexture) * camera.WorldToCameraMatrix();
}

glm::mat4 CameraUtility::GetGpuInvVpMatrix(const Camera& camera, bool renderIntoTexture) {
  // The inverse of P * V is inverse(V) * inverse(P), hence the swapped order. Pass the same
  // renderIntoTexture as for GetGpuVpMatrix, or the two do not cancel out.
  return glm::inverse(camera.WorldToCameraMatrix()) *
         glm::inverse(camera.GpuProjectionMatrix(renderIntoTexture));
}

namespace {
// A separate flag lets an answer of false be remembered too, instead of being asked for again.
struct Probe {
  bool probed = false, value = false;
};
struct Probes {
  bool isAssetBundle = true;
  Probe compute, asyncCompute, loadStore, instancing;
  std::array<int32_t, 4> maxGroup{-1, -1, -1, -1};
};
Probes& P() {
  static Probes* p = [] {
    static Probes probes;
    KestoEngine::Shutdown::Register([] { probes = Probes{}; });
    return &probes;
  }();
  return *p;
}
template <class F>
bool Ask(Probe& p, F f) {
  if (!p.probed) {
    p.value = f(KestoEngine::GpuCapabilities::Get());
    p.probed = true;
  }
  return p.value;
}
}  // namespace

void SystemInfos::SetIsAssetBundle(bool v) { P().isAssetBundle = v; }
bool SystemInfos::GetIsAssetBundle() { return P().isAssetBundle; }
bool SystemInfos::IsSupportComputeShader() {
  return Ask(P().compute, [](auto& c) { return c.supportsCompute; });
}
bool SystemInfos::IsSupportsAsyncCompute() {
  return Ask(P().asyncCompute, [](auto& c) { return c.supportsAsyncCompute; });
}
bool SystemInfos::IsUseLoadSoreActions() {
  return Ask(P().loadStore, [](auto& c) { return c.usesLoadStoreActions; });
}
bool SystemInfos::IsSupportsInstancing() {
  return Ask(P().instancing, [](auto& c) { return c.supportsInstancing; });
}
std::array<int32_t, 4> SystemInfos::GetMaxComputeGroup() {
  auto& g = P().maxGroup;
  // The four numbers are filled in together, so -1 in the last one is enough to show that none has
  // been read.
  if (g[3] == -1) {
    const auto& c = KestoEngine::GpuCapabilities::Get();
    g = {c.maxComputeGroupSize[0], c.maxComputeGroupSize[1], c.maxComputeGroupSize[2],
         c.maxComputeGroupInvocations};
  }
  return g;
}
bool SystemInfos::IsSupportComputeGroupSize(int x, int y, int z) {
  auto g = GetMaxComputeGroup();
  // A group must fit each axis and the total. With limits of 128, 128, 64 and 128 invocations, 16
  // x 16 x 1 fits the axes but fails with 256. The first cast makes the whole product 64-bit: 2048
  // x 2048 x 2048 would overflow 32 bits.
  return x <= g[0] && y <= g[1] && z <= g[2] &&
         static_cast<int64_t>(x) * y * z <= static_cast<int64_t>(g[3]);
}
void SystemInfos::ResetProbes() {
  // This value is set by a caller and not probed, so it survives the reset; shutdown, in contrast,
  // puts it back to true.
  bool bundle = P().isAssetBundle;
  P() = Probes{};
  P().isAssetBundle = bundle;
}

}  // namespace RazEngine
