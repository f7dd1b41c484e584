// Actors' model parts: lit by the main light (with its shadows) and the probe light, and
// carrying the looks the actor components switch on a part's own material copy:
//   ENABLE_POST_EFFECT with the bits of "_PostEffectType": 1 grey, 2 tinted by
//     "_PostEffectParam", 4 dissolved along "_PostEffectTex" up to "_PostEffectParam".x (with a
//     glowing edge), 8 the high-resolution "_HDTex" in place of "_MainTex";
//   ENABLE_RIM: a fresnel rim of "_RimIntensity" and "_RimFresnel";
//   ENABLE_ALPHA_BLEND: "_MainColor".a is the alpha (blend state from "_SrcBlend", "_DstBlend",
//     "_ZWrite", "_CullMode"); ENABLE_MAIN_TEX_USE_CHANNEL_RGB: the texture's alpha is not used;
//   ENABLE_DYE: "_DyeMaskColor" dyes where the mask's red is, "_SecondaryDyeMaskColor" where its
//     green is;
//   _PROBE_BLEND: the probe light blended with the light from straight above, for soft parts.
@shader Corvath/Actor
@queue Geometry
@property _MainColor color 1 1 1 1
@property _MainTex texture white
@property _HDTex texture white
@property _PostEffectType int 0
@property _PostEffectParam vector 0 0 0 0
@property _PostEffectTex texture gray
@property _PostEffectTex_ST vector 1 1 0 0
@property _RimIntensity float 0
@property _RimFresnel float 4
@property _RimColor color 1 1 1 1
@property _DyeMaskTex texture white
@property _DyeMaskColor color 1 1 1 1
@property _SecondaryDyeMaskColor color 1 1 1 1
@property _SrcBlend int 1
@property _DstBlend int 0
@property _ZWrite int 1
@property _CullMode int 2
@keywords _MAIN_LIGHT_SHADOWS _MAIN_LIGHT_SHADOWS_CASCADE _SHADOWS_SOFT FOG_LINEAR FOG_EXP FOG_EXP2 ENABLE_POST_EFFECT ENABLE_RIM ENABLE_ALPHA_BLEND ENABLE_MAIN_TEX_USE_CHANNEL_RGB ENABLE_DYE _PROBE_BLEND
@common
uniform vec4 _MainColor;
uniform sampler2D _MainTex;
uniform sampler2D _HDTex;
uniform int _PostEffectType;
uniform vec4 _PostEffectParam;
uniform sampler2D _PostEffectTex;
uniform vec4 _PostEffectTex_ST;
const int kNormalGray = 1;
const int kMultiColor = 2;
const int kDissolve = 4;
const int kHDTexture = 8;
vec4 Albedo(vec2 uv) {
  vec4 t = texture(_MainTex, uv);
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kHDTexture) != 0) t = texture(_HDTex, uv);
#endif
#ifdef ENABLE_MAIN_TEX_USE_CHANNEL_RGB
  t.a = 1.0;
#endif
  return t * _MainColor;
}
// How far below the dissolve front a pixel is: negative pixels are gone.
float DissolveMargin(vec2 uv) {
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kDissolve) != 0)
    return texture(_PostEffectTex, uv * _PostEffectTex_ST.xy + _PostEffectTex_ST.zw).r -
           _PostEffectParam.x;
#endif
  return 1.0;
}
#ifndef KESTO_VERTEX
void Clip(vec2 uv) {
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kDissolve) != 0 && _PostEffectParam.x > 0.0 && DissolveMargin(uv) < 0.0)
    discard;
#endif
}
#endif
@pass Forward
@lightmode Forward
@blend [_SrcBlend] [_DstBlend]
@zwrite [_ZWrite]
@cull [_CullMode]
@vertex
out vec2 uv;
out vec3 positionWS;
out vec3 normalWS;
void main() {
  uv = kesto_UV0;
  positionWS = (kesto_ObjectToWorld * vec4(kesto_Position, 1.0)).xyz;
  normalWS = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec3 positionWS;
in vec3 normalWS;
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform vec4 _WorldSpaceCameraPos;
uniform sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[5];
uniform vec4 _MainLightShadowParams;
uniform vec4 _CascadeShadowSplitSpheres0;
uniform vec4 _CascadeShadowSplitSpheres1;
uniform vec4 _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3;
uniform vec4 _CascadeShadowSplitSphereRadii;
uniform vec4 kesto_FogColor;
uniform vec4 kesto_FogParams;
uniform float _RimIntensity;
uniform float _RimFresnel;
uniform vec4 _RimColor;
uniform sampler2D _DyeMaskTex;
uniform vec4 _DyeMaskColor;
uniform vec4 _SecondaryDyeMaskColor;
out vec4 fragColor;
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
  float lit = texture(_MainLightShadowmapTexture, (_MainLightWorldToShadow[cascade] * vec4(p, 1.0)).xyz);
  return mix(1.0, lit, _MainLightShadowParams.x);
#else
  return 1.0;
#endif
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
  return mix(kesto_FogColor.rgb, color, f);
}
void main() {
  Clip(uv);
  vec4 albedo = Albedo(uv);
#ifdef ENABLE_DYE
  vec4 mask = texture(_DyeMaskTex, uv);
  albedo.rgb *= mix(vec3(1.0), _DyeMaskColor.rgb, mask.r) *
                mix(vec3(1.0), _SecondaryDyeMaskColor.rgb, mask.g);
#endif
  vec3 n = normalize(normalWS);
  vec3 v = normalize(_WorldSpaceCameraPos.xyz - positionWS);
  vec3 ambient = kesto_ShadeSH(n);
#ifdef _PROBE_BLEND
  ambient = mix(ambient, kesto_ShadeSH(vec3(0.0, 1.0, 0.0)), 0.5);
#endif
  float ndl = max(dot(n, _MainLightDirection.xyz), 0.0);
  vec3 color = albedo.rgb * (ambient + _MainLightColor.rgb * ndl * MainLightShadow(positionWS));
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kNormalGray) != 0) color = vec3(dot(color, vec3(0.299, 0.587, 0.114)));
  if ((_PostEffectType & kMultiColor) != 0) color *= _PostEffectParam.rgb;
  // The dissolve front glows orange.
  if ((_PostEffectType & kDissolve) != 0 && _PostEffectParam.x > 0.0)
    color = mix(vec3(1.0, 0.45, 0.05), color, smoothstep(0.0, 0.08, DissolveMargin(uv)));
#endif
#ifdef ENABLE_RIM
  // A little of the rim reaches faces turned to the eye, so that flat parts show a blink too.
  color += _RimColor.rgb * _RimIntensity *
           (0.08 + 0.92 * pow(1.0 - max(dot(n, v), 0.0), _RimFresnel));
#endif
#ifdef ENABLE_ALPHA_BLEND
  float alpha = albedo.a;
#else
  float alpha = 1.0;
#endif
  fragColor = vec4(Fog(color, positionWS), alpha);
}
@pass DepthOnly
@lightmode DepthOnly
@colormask 0
@zwrite [_ZWrite]
@cull [_CullMode]
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
void main() { Clip(uv); }
@pass ShadowCaster
@lightmode ShadowCaster
@colormask 0
@cull [_CullMode]
@vertex
uniform vec4 _ShadowBias;
uniform vec4 _LightDirection;
out vec2 uv;
void main() {
  uv = kesto_UV0;
  vec3 p = (kesto_ObjectToWorld * vec4(kesto_Position, 1.0)).xyz;
  vec3 n = normalize(mat3(kesto_ObjectToWorld) * kesto_Normal);
  p += normalize(_LightDirection.xyz) * _ShadowBias.x + n * _ShadowBias.y;
  gl_Position = kesto_MatrixVP * vec4(p, 1.0);
}
@fragment
in vec2 uv;
void main() { Clip(uv); }
