/*
 * Builds a scene object for a shape by turning the enum value into a name, which is both the key
 * of the built-in mesh and the object's own name, and then adding mesh, renderer and collider. New
 * objects draw with one material kept in a shared slot. SetMaterial fills that slot, GetMaterial
 * fills it with a plain one when it holds nothing alive, and shutdown empties it.
 */
#include "kesto/physics/Primitives.h"

#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/physics/Collider.h"

namespace KestoEngine {
namespace {

const char* kPlainShader = R"(@shader Hidden/Primitive
@property _Color color 1 1 1 1
@pass Plain
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color; }
)";

// A function-local static is built on first use, so static initializers in other files may reach
// it in whatever order they run.
Ref<Material>& Chosen() {
  static Ref<Material> m;
  return m;
}

const bool released = [] {
  Shutdown::Register([] { Chosen() = nullptr; });
  return true;
}();

const char* ShapeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
  }
  // Reached for a number cast to the enum that names no shape; Create turns the null into an
  // exception before it has made anything.
  return nullptr;
}

}  // namespace

void Primitives::SetMaterial(Ref<Material> material) { Chosen() = std::move(material); }

Material* Primitives::GetMaterial() {
  // Covers both a slot that was never set and a material destroyed since. The replacement stays in
  // the slot for later calls.
  if (!Alive(Chosen().get()))
    Chosen() = MakeRef<Material>(Shader::Parse(kPlainShader, "<primitive shader>"));
  return Chosen().get();
}

Ref<SceneObject> Primitives::Create(PrimitiveType type) {
  const char* name = ShapeName(type);
  if (!name)
    throw ArgumentException("CreatePrimitive: " + std::to_string(static_cast<int>(type)) +
                            " is not a primitive shape");
  Ref<Asset> mesh = AssetBundle::FindAsset("builtin", name, &TypeOf<Mesh>());
  Ref<SceneObject> o = SceneObject::Create(name);
  o->AddComponent<MeshFilter>()->mesh = Ref<Mesh>(static_cast<Mesh*>(mesh.get()));
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Ref<Material>(GetMaterial()));
  switch (type) {
    case PrimitiveType::Sphere:
      o->AddComponent<SphereCollider>();
      break;
    case PrimitiveType::Capsule:
      o->AddComponent<CapsuleCollider>();
      break;
    case PrimitiveType::Cube:
      o->AddComponent<BoxCollider>();
      break;
    // Cylinder, Plane and Quad end up here, because ShapeName has already refused other numbers.
    default:
      o->AddComponent<MeshCollider>();
      break;
  }
  return o;
}

}  // namespace KestoEngine
