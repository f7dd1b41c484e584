// Screen-space ambient occlusion in four passes. 0: the occlusion of each pixel from the camera
// depth texture: samples on a disc of _SSAOParams.y world units around its view-space position
// that rise above its surface occlude it (1 open, 0 closed), by _SSAOParams.x; 1 and 2: a
// horizontal and a vertical blur; 3: a copy.
@shader Hidden/Corvath/SSAO
@pass Occlusion
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform highp sampler2D _CameraDepthTexture;
uniform vec4 _SSAOParams;
uniform vec4 _SSAOProjection;  // P00, P11, P22, P32
in vec2 uv;
out vec4 fragColor;
vec3 ViewPosition(vec2 t) {
  float ndc = texture(_CameraDepthTexture, t).r * 2.0 - 1.0;
  float z = _SSAOProjection.w / (ndc - _SSAOProjection.z);
  vec2 xy = (t * 2.0 - 1.0) * z / _SSAOProjection.xy;
  return vec3(xy, z);
}
void main() {
  vec3 p = ViewPosition(uv);
  vec3 n = normalize(cross(dFdy(p), dFdx(p)));
  if (dot(n, p) > 0.0) n = -n;  // toward the eye
  int count = clamp(int(_SSAOParams.w), 1, 32);
  float radius = _SSAOParams.y;
  // The disc's radius on screen at this depth.
  vec2 screenRadius = radius * _SSAOProjection.xy / max(p.z, 1e-3) * 0.5;
  float occlusion = 0.0;
  for (int i = 0; i < count; ++i) {
    float a = float(i) * 2.39996;  // the golden angle
    float r = sqrt((float(i) + 0.5) / float(count));
    vec2 t = uv + vec2(cos(a), sin(a)) * r * screenRadius;
    vec3 v = ViewPosition(t) - p;
    float d = length(v);
    if (d < 1e-4 || d > radius * 2.0) continue;
    occlusion += max(dot(n, v / d) - 0.1, 0.0) / (1.0 + d * d);
  }
  fragColor = vec4(vec3(clamp(1.0 - _SSAOParams.x * occlusion / float(count) * 2.0, 0.0, 1.0)), 1.0);
}
@pass BlurH
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() {
  vec2 px = vec2(1.0 / float(textureSize(_MainTex, 0).x), 0.0);
  fragColor = (texture(_MainTex, uv - 2.0 * px) + texture(_MainTex, uv - px) * 2.0 +
               texture(_MainTex, uv) * 2.0 + texture(_MainTex, uv + px) * 2.0 +
               texture(_MainTex, uv + 2.0 * px)) / 8.0;
}
@pass BlurV
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() {
  vec2 px = vec2(0.0, 1.0 / float(textureSize(_MainTex, 0).y));
  fragColor = (texture(_MainTex, uv - 2.0 * px) + texture(_MainTex, uv - px) * 2.0 +
               texture(_MainTex, uv) * 2.0 + texture(_MainTex, uv + px) * 2.0 +
               texture(_MainTex, uv + 2.0 * px)) / 8.0;
}
@pass Resolve
@cull Off
@zwrite Off
@ztest Always
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, uv).rrr, 1.0); }
