// Particles: vertex colour times "_MainTex" times "_Color", blended by the material (alpha by
// default, additive with _DstBlend One). Shown inside a UI window they honour the window: the
// fade of its canvas groups (_AlphaMultiplier), its rectangle masks (the post-effect bit 16 with
// _ClipRect in screen pixels), its stencil masks (the _Stencil properties), grey (bit 1) and an
// always-passing depth test (_ZTest 8).
@shader Corvath/Particle
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _SrcBlend int 5
@property _DstBlend int 10
@property _AlphaMultiplier float 1
@property _ZTest int 4
@property _ClipRect vector 0 0 0 0
@property _PostEffectType int 0
@property _Stencil int 0
@property _StencilComp int 8
@property _StencilOp int 0
@property _StencilReadMask int 255
@property _StencilWriteMask int 255
@keywords ENABLE_POST_EFFECT
@pass Particle
@blend [_SrcBlend] [_DstBlend]
@cull Off
@zwrite Off
@ztest [_ZTest]
@stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]
@vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = kesto_UV0;
  tint = kesto_Color;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec4 tint;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _AlphaMultiplier;
uniform vec4 _ClipRect;
uniform int _PostEffectType;
out vec4 fragColor;
const int kNormalGray = 1;
const int kMaskClipRect = 16;
void main() {
  vec4 c = texture(_MainTex, uv) * tint * _Color;
#ifdef ENABLE_POST_EFFECT
  if ((_PostEffectType & kMaskClipRect) != 0 &&
      (any(lessThan(gl_FragCoord.xy, _ClipRect.xy)) || any(greaterThan(gl_FragCoord.xy, _ClipRect.zw))))
    discard;
  if ((_PostEffectType & kNormalGray) != 0) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
  c.a *= _AlphaMultiplier;
  fragColor = c;
}
