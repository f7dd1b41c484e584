// Blinn-Phong lighting: the forward shader of lit surfaces. Forward lights the main light (with its
// cascaded shadows) and up to 32 additional lights; Forward_Mid, for mid-detail renderers, the
// main light alone; DepthOnly and DepthOnly_Mid lay down depth for the pre-pass and the depth
// texture; BaseOnly draws albedo under ambient light; ShadowCaster draws into the shadow atlas.
// Every pass places vertices the same way, so a later pass can test depth with "equal".
@shader Corvath/PhongLit
@queue Geometry
@property _Color color 1 1 1 1
@property _MainTex texture white
@property _HDTex texture white
@property _Cutoff float 0.5
@property _PostEffectType int 0
@property _PostEffectColor color 1 1 1 1
@property _DissolveTex texture gray
@property _DissolveAmount float 0
@property _ClipRect vector 0 0 0 0
@property _AlphaMultiplier float 1
@property _ZTest int 4
@property _SrcBlend int 1
@property _DstBlend int 0
@property _ZWrite int 1
@property _Cull int 2
@property _SpecColor color 0.2 0.2 0.2 1
@property _Shininess float 32
@keywords _ALPHATEST_ON _OFF_ALPHA_TEST _MAIN_LIGHT_SHADOWS _MAIN_LIGHT_SHADOWS_CASCADE _SHADOWS_SOFT _ADDITIONAL_LIGHTS FOG_LINEAR FOG_EXP FOG_EXP2 ENABLE_VERTICAL_FOG _SCREEN_SPACE_OCCLUSION ENABLE_POST_EFFECT _MIXED_LIGHTING_SUBTRACTIVE
@common
// Shared by every pass of the shader.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _HDTex;
uniform float _Cutoff;
uniform int _PostEffectType;
uniform vec4 _PostEffectColor;
uniform sampler2D _DissolveTex;
uniform float _DissolveAmount;
// Screen pixels (xMin, yMin, xMax, yMax) outside which nothing is drawn under kMaskClipRect.
uniform vec4 _ClipRect;
// The fade of the UI above a model or effect shown in a window.
uniform float _AlphaMultiplier;
// Post-effect bits of "_PostEffectType", honoured while ENABLE_POST_EFFECT is on.
const int kNormalGray = 1;
const int kMultiColor = 2;
const int kDissolve = 4;
const int kHDTexture = 8;
const int kMaskClipRect = 16;
vec4 Albedo(vec2 uv) {
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kHDTexture) != 0) return texture(_HDTex, uv) * _Color;
#endif
  return texture(_MainTex, uv) * _Color;
}
#ifndef KESTO_VERTEX
// Cut-outs and dissolve; the forward passes skip the cut-out test under _OFF_ALPHA_TEST, when
// the depth pre-pass has already laid down only the kept pixels.
void Clip(vec4 albedo, vec2 uv, bool forward) {
#ifdef _ALPHATEST_ON
#ifdef _OFF_ALPHA_TEST
  if (!forward && albedo.a < _Cutoff) discard;
#else
  if (albedo.a < _Cutoff) discard;
#endif
#endif
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kDissolve) != 0 && texture(_DissolveTex, uv).r < _DissolveAmount) discard;
  if (forward && (_PostEffectType & kMaskClipRect) != 0 &&
      (any(lessThan(gl_FragCoord.xy, _ClipRect.xy)) || any(greaterThan(gl_FragCoord.xy, _ClipRect.zw))))
    discard;
#endif
}
#endif
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform vec4 _AdditionalLightsCount;
uniform vec4 _AdditionalLightsColor[32];
uniform vec4 _AdditionalLightsPosition[32];
uniform vec4 _AdditionalLightsAttenuation[32];
uniform vec4 _WorldSpaceCameraPos;
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[5];
uniform vec4 _MainLightShadowParams;
uniform vec4 _MainLightShadowmapSize;
uniform vec4 _CascadeShadowSplitSpheres0;
uniform vec4 _CascadeShadowSplitSpheres1;
uniform vec4 _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3;
uniform vec4 _CascadeShadowSplitSphereRadii;
uniform vec4 kesto_FogColor;
uniform vec4 kesto_FogParams;
// Screen-space occlusion: the picture's occlusion texture darkens toward its colour.
uniform sampler2D _ScreenSpaceOcclusionTexture;
uniform vec4 _ScreenSpaceOcclusionColor;
uniform vec4 _ScreenParams;
vec3 Occlusion(vec3 color) {
#if defined(_SCREEN_SPACE_OCCLUSION) && !defined(KESTO_VERTEX)
  float ao = texture(_ScreenSpaceOcclusionTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
  return mix(_ScreenSpaceOcclusionColor.rgb * color, color, ao);
#else
  return color;
#endif
}
// Height fog: colour, then (density, start height, end height); full below the end height.
uniform vec4 _VerticalFogColor;
uniform vec4 _VerticalFogParam;
vec3 VerticalFog(vec3 color, vec3 p) {
#ifdef ENABLE_VERTICAL_FOG
  float span = _VerticalFogParam.y - _VerticalFogParam.z;
  float h = span != 0.0 ? clamp((_VerticalFogParam.y - p.y) / span, 0.0, 1.0) : 1.0;
  return mix(color, _VerticalFogColor.rgb, h * clamp(_VerticalFogParam.x, 0.0, 1.0));
#else
  return color;
#endif
}
float MainLightShadow(vec3 p) {
#if defined(_MAIN_LIGHT_SHADOWS) && !defined(KESTO_RECEIVE_SHADOWS_OFF)
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
  vec3 d0 = p - _CascadeShadowSplitSpheres0.xyz, d1 = p - _CascadeShadowSplitSpheres1.xyz;
  vec3 d2 = p - _CascadeShadowSplitSpheres2.xyz, d3 = p - _CascadeShadowSplitSpheres3.xyz;
  vec4 dist = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
  vec4 inside = vec4(lessThan(dist, _CascadeShadowSplitSphereRadii));
  inside.yzw = clamp(inside.yzw - inside.xyz, 0.0, 1.0);
  int cascade = int(4.0 - dot(inside, vec4(4.0, 3.0, 2.0, 1.0)));
#else
  int cascade = 0;
#endif
  vec3 c = (_MainLightWorldToShadow[cascade] * vec4(p, 1.0)).xyz;
#ifdef _SHADOWS_SOFT
  vec2 t = _MainLightShadowmapSize.xy * 0.5;
  float lit = 0.25 * (texture(_MainLightShadowmapTexture, c + vec3(-t.x, -t.y, 0.0)) +
                      texture(_MainLightShadowmapTexture, c + vec3(t.x, -t.y, 0.0)) +
                      texture(_MainLightShadowmapTexture, c + vec3(-t.x, t.y, 0.0)) +
                      texture(_MainLightShadowmapTexture, c + vec3(t.x, t.y, 0.0)));
#else
  float lit = texture(_MainLightShadowmapTexture, c);
#endif
  return mix(1.0, lit, _MainLightShadowParams.x);
#else
  return 1.0;
#endif
}
// Additional light i's direction from the surface and its fall-off with distance.
vec3 AdditionalLight(int i, vec3 p, out float attenuation) {
  vec4 pos = _AdditionalLightsPosition[i];
  if (pos.w == 0.0) {
    attenuation = 1.0;
    return normalize(pos.xyz);
  }
  vec3 d = pos.xyz - p;
  float range = max(_AdditionalLightsAttenuation[i].x, 1e-4);
  float f = clamp(1.0 - dot(d, d) / (range * range), 0.0, 1.0);
  attenuation = f * f;
  return normalize(d);
}
vec3 Fog(vec3 color, vec3 p) {
  float d = length(p - _WorldSpaceCameraPos.xyz);
#if defined(FOG_LINEAR)
  float f = clamp(d * kesto_FogParams.z + kesto_FogParams.w, 0.0, 1.0);
#elif defined(FOG_EXP)
  float f = clamp(exp2(-d * kesto_FogParams.y), 0.0, 1.0);
#elif defined(FOG_EXP2)
  float x = d * kesto_FogParams.x;
  float f = clamp(exp2(-x * x), 0.0, 1.0);
#else
  float f = 1.0;
#endif
  return VerticalFog(mix(kesto_FogColor.rgb, color, f), p);
}
vec3 PostEffect(vec3 c) {
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kNormalGray) != 0) c = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
  if ((_PostEffectType & kMultiColor) != 0) c *= _PostEffectColor.rgb;
#endif
  return c;
}
uniform vec4 _SpecColor;
uniform float _Shininess;
vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  vec3 specular = _SpecColor.rgb * pow(max(dot(n, h), 0.0), _Shininess);
  return (albedo + specular) * radiance * ndl;
}
@pass Forward
@lightmode Forward
@blend [_SrcBlend] [_DstBlend]
@zwrite [_ZWrite]
@ztest [_ZTest]
@cull [_Cull]
@vertex
out vec2 uv;
out vec3 positionWS;
out vec3 normalWS;
void main() {
  uv = kesto_UV0;
  vec4 w = kesto_ObjectToWorld * vec4(kesto_Position, 1.0);
  positionWS = w.xyz;
  normalWS = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec3 positionWS;
in vec3 normalWS;
out vec4 fragColor;
void main() {
  vec4 albedo = Albedo(uv);
  Clip(albedo, uv, true);
  vec3 n = normalize(normalWS);
  vec3 v = normalize(_WorldSpaceCameraPos.xyz - positionWS);
  vec3 color = albedo.rgb * kesto_ShadeSH(n);
  color += Shade(albedo.rgb, n, v, _MainLightDirection.xyz,
                 _MainLightColor.rgb * MainLightShadow(positionWS));
#ifdef _ADDITIONAL_LIGHTS
  int count = min(int(_AdditionalLightsCount.x), 32);
  for (int i = 0; i < count; ++i) {
    float attenuation;
    vec3 l = AdditionalLight(i, positionWS, attenuation);
    color += Shade(albedo.rgb, n, v, l, _AdditionalLightsColor[i].rgb * attenuation);
  }
#endif
  fragColor = vec4(Fog(PostEffect(Occlusion(color)), positionWS), albedo.a * _AlphaMultiplier);
}
@pass Forward_Mid
@lightmode Forward_Mid
@blend [_SrcBlend] [_DstBlend]
@zwrite [_ZWrite]
@ztest [_ZTest]
@cull [_Cull]
@vertex
out vec2 uv;
out vec3 positionWS;
out vec3 normalWS;
void main() {
  uv = kesto_UV0;
  vec4 w = kesto_ObjectToWorld * vec4(kesto_Position, 1.0);
  positionWS = w.xyz;
  normalWS = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec3 positionWS;
in vec3 normalWS;
out vec4 fragColor;
void main() {
  vec4 albedo = Albedo(uv);
  Clip(albedo, uv, true);
  vec3 n = normalize(normalWS);
  vec3 v = normalize(_WorldSpaceCameraPos.xyz - positionWS);
  vec3 color = albedo.rgb * kesto_ShadeSH(n);
  color += Shade(albedo.rgb, n, v, _MainLightDirection.xyz,
                 _MainLightColor.rgb * MainLightShadow(positionWS));
  fragColor = vec4(Fog(PostEffect(Occlusion(color)), positionWS), albedo.a * _AlphaMultiplier);
}
@pass DepthOnly
@lightmode DepthOnly
@colormask 0
@cull [_Cull]
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
void main() { Clip(Albedo(uv), uv, false); }
@pass DepthOnly_Mid
@lightmode DepthOnly_Mid
@colormask 0
@cull [_Cull]
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
void main() { Clip(Albedo(uv), uv, false); }
@pass BaseOnly
@lightmode BaseOnly
@cull [_Cull]
@vertex
out vec2 uv;
out vec3 normalWS;
void main() {
  uv = kesto_UV0;
  normalWS = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec3 normalWS;
out vec4 fragColor;
void main() {
  vec4 albedo = Albedo(uv);
  Clip(albedo, uv, false);
  fragColor = vec4(albedo.rgb * kesto_ShadeSH(normalize(normalWS)), albedo.a);
}
@pass ShadowCaster
@lightmode ShadowCaster
@colormask 0
@cull [_Cull]
@vertex
uniform vec4 _ShadowBias;
uniform vec4 _LightDirection;
// Only a cut-out or a dissolve reads the texture: otherwise the pass writes depth alone.
#if defined(_ALPHATEST_ON) || defined(ENABLE_POST_EFFECT)
#define CASTER_CLIPS
out vec2 uv;
#endif
void main() {
#ifdef CASTER_CLIPS
  uv = kesto_UV0;
#endif
  vec3 p = (kesto_ObjectToWorld * vec4(kesto_Position, 1.0)).xyz;
  vec3 n = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  vec3 l = normalize(_LightDirection.xyz);
  // Pushed away from the light by the depth bias and into the surface by the normal bias.
  p += l * _ShadowBias.x + n * _ShadowBias.y;
  gl_Position = kesto_MatrixVP * vec4(p, 1.0);
}
@fragment
#if defined(_ALPHATEST_ON) || defined(ENABLE_POST_EFFECT)
in vec2 uv;
void main() { Clip(Albedo(uv), uv, false); }
#else
void main() {}
#endif
