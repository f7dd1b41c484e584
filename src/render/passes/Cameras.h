// The cameras of a frame sorted into roles by their tags, the render size and position of the
// camera being rendered, and its frustum planes (computed once a camera). Render sizes are the
// pixel size times the role's resolution percentage, truncated in single precision.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "kesto/base/maths/Vector.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "render/PipelineTypes.h"

namespace RazEngine {

class Cameras {
 public:
  static KestoEngine::Camera* mainCamera();
  static KestoEngine::Camera* uiCamera();
  static int32_t cameraWidth() noexcept;
  static int32_t camerHeight() noexcept;
  static int32_t mainCameraWidth() noexcept;
  static int32_t mainCameraHeight() noexcept;
  static KestoEngine::Vector3 mainCameraPosition() noexcept;
  static KestoEngine::Vector3 cameraCullingPosition() noexcept;
  static int32_t activeCameraCount() noexcept;
  static KestoEngine::Camera* currentCamera() noexcept;

  static void SetCameras(std::span<KestoEngine::Camera* const> cameras);
  static CameraTag GetCameraTag(const KestoEngine::Camera* camera);
  static KestoEngine::Camera* GetCameraInTag(CameraTag cameraTag);
  static void SetCurrentCamera(PipelineContext& pipelineContext);
  static const std::array<KestoEngine::Vector4, 6>& GetFrustumPlanes(PipelineContext& context);
};

class CameraUtility {
 public:
  // Fills exactly 6 planes (left, right, bottom, top, near, far) as (normal, distance); any
  // other length logs an error and leaves the array alone.
  static void GetFrustumPlanes(const KestoEngine::Camera& camera,
                               std::span<KestoEngine::Vector4> frustumPlanes);
  static glm::mat4 GetGpuVpMatrix(const KestoEngine::Camera& camera, bool renderIntoTexture);
  static glm::mat4 GetGpuInvVpMatrix(const KestoEngine::Camera& camera, bool renderIntoTexture);
};

// Device capabilities, each asked of the engine once and kept.
class SystemInfos {
 public:
  static void SetIsAssetBundle(bool isAssetBundle);
  static bool GetIsAssetBundle();
  static bool IsSupportComputeShader();
  static bool IsSupportsAsyncCompute();
  static bool IsUseLoadSoreActions();
  static bool IsSupportsInstancing();
  static bool IsSupportsDynamicScale() { return false; }
  static std::array<int32_t, 4> GetMaxComputeGroup();
  static bool IsSupportComputeGroupSize(int groupX, int groupY, int groupZ);
  // Forgets the cached answers (tests inject capabilities, then probe again).
  static void ResetProbes();
};

}  // namespace RazEngine
