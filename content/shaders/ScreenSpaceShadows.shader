// Applies the main light's shadows to the picture in screen space: each pixel's world position
// comes back from "_CameraDepthTexture" through the inverse view-projection, and its shadow from
// the cascade atlas; lit pixels keep their colour and shadowed ones darken by the intensity.
@shader Hidden/Corvath/ScreenSpaceShadows
@property _MainTex texture black
@keywords _MAIN_LIGHT_SHADOWS_SCREEN _MAIN_LIGHT_SHADOWS_CASCADE
@pass ScreenSpaceShadows
@cull Off
@ztest Always
@zwrite Off
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[5];
uniform vec4 _MainLightShadowParams;
uniform vec4 _CascadeShadowSplitSpheres0;
uniform vec4 _CascadeShadowSplitSpheres1;
uniform vec4 _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3;
uniform vec4 _CascadeShadowSplitSphereRadii;
uniform float _ScreenShadowIntensity;
uniform mat4 kesto_MatrixInvVP;
out vec4 fragColor;
int Cascade(vec3 p) {
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
  vec3 d0 = p - _CascadeShadowSplitSpheres0.xyz, d1 = p - _CascadeShadowSplitSpheres1.xyz;
  vec3 d2 = p - _CascadeShadowSplitSpheres2.xyz, d3 = p - _CascadeShadowSplitSpheres3.xyz;
  vec4 dist = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
  vec4 inside = vec4(lessThan(dist, _CascadeShadowSplitSphereRadii));
  inside.yzw = clamp(inside.yzw - inside.xyz, 0.0, 1.0);
  return int(4.0 - dot(inside, vec4(4.0, 3.0, 2.0, 1.0)));
#else
  return 0;
#endif
}
void main() {
  vec4 color = texture(_MainTex, uv);
  float depth = texture(_CameraDepthTexture, uv).r;
  if (depth >= 1.0) {
    fragColor = color;
    return;
  }
  vec4 world = kesto_MatrixInvVP * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  vec3 p = world.xyz / world.w;
  vec4 coord = _MainLightWorldToShadow[Cascade(p)] * vec4(p, 1.0);
  float lit = texture(_MainLightShadowmapTexture, coord.xyz);
  float shadow = mix(1.0, lit, _MainLightShadowParams.x);
  fragColor = vec4(color.rgb * mix(1.0, shadow, _ScreenShadowIntensity), color.a);
}
