// Unlit surfaces: albedo alone, with cut-outs, fog and the post-effect bits; blend, depth write
// and culling come from the material. DepthOnly and ShadowCaster passes match the lit shaders.
@shader Corvath/Unlit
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
@keywords _ALPHATEST_ON _OFF_ALPHA_TEST FOG_LINEAR FOG_EXP FOG_EXP2 ENABLE_POST_EFFECT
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
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 kesto_FogColor;
uniform vec4 kesto_FogParams;
@pass Unlit
@lightmode RAZDefaultUnlit
@blend [_SrcBlend] [_DstBlend]
@zwrite [_ZWrite]
@ztest [_ZTest]
@cull [_Cull]
@vertex
out vec2 uv;
out vec3 positionWS;
void main() {
  uv = kesto_UV0;
  positionWS = (kesto_ObjectToWorld * vec4(kesto_Position, 1.0)).xyz;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec3 positionWS;
out vec4 fragColor;
void main() {
  vec4 albedo = Albedo(uv);
  Clip(albedo, uv, true);
  vec3 c = albedo.rgb;
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kNormalGray) != 0) c = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
  if ((_PostEffectType & kMultiColor) != 0) c *= _PostEffectColor.rgb;
#endif
  float d = length(positionWS - _WorldSpaceCameraPos.xyz);
#if defined(FOG_LINEAR)
  c = mix(kesto_FogColor.rgb, c, clamp(d * kesto_FogParams.z + kesto_FogParams.w, 0.0, 1.0));
#elif defined(FOG_EXP)
  c = mix(kesto_FogColor.rgb, c, clamp(exp2(-d * kesto_FogParams.y), 0.0, 1.0));
#elif defined(FOG_EXP2)
  float x = d * kesto_FogParams.x;
  c = mix(kesto_FogColor.rgb, c, clamp(exp2(-x * x), 0.0, 1.0));
#endif
  fragColor = vec4(c, albedo.a * _AlphaMultiplier);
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
@pass ShadowCaster
@lightmode ShadowCaster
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
