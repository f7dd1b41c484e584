// The UI effect material: blur, an overlay texture (still or scrolling), an inner bevel and
// grey, each behind its keyword, over what the UI default draws. The inner bevel reads the
// texture's axes from the tangent (uv0 up, uv0 left) and its switch from uv1; the overlay reads
// its coordinates from uv1.
@shader UI/Effect
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _ClipRect vector -32767 -32767 32767 32767
@property _BlurDistance float 0
@property _OverlayTex texture white
@property _OverlayColorMode int 0
@property _OverlaySpeed float 0
@property _HighlightColor color 1 1 1 1
@property _HighlightColorMode int 0
@property _ShadowColor color 0 0 0 1
@property _ShadowColorMode int 0
@property _HighlightOffset vector 0 0 0 0
@property _GrayLerp float 0
@property _Stencil int 0
@property _StencilComp int 8
@property _StencilOp int 0
@property _ZTest int 4
@property _ColorMask int 15
@keywords UI_CLIP_RECT ENABLE_UI_CLIP UIEFFECT_BLUR UIEFFECT_OVERLAY UIEFFECT_OVERLAY_ANIMATION UIEFFECT_INNER_BEVEL UIEFFECT_GRAYSCALE UIEFFECT_GRAYSCALE_LERP
@pass Default
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@ztest [_ZTest]
@stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp]
@vertex
out vec2 uv;
out vec2 uv1;
out vec4 axes;
out vec4 tint;
out vec2 canvasPos;
void main() {
  uv = kesto_UV0;
  uv1 = kesto_UV1;
  axes = kesto_Tangent;
  tint = kesto_Color;
  canvasPos = kesto_Position.xy;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec2 uv1;
in vec4 axes;
in vec4 tint;
in vec2 canvasPos;
uniform sampler2D _MainTex;
uniform sampler2D _OverlayTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
uniform vec4 _Time;
uniform float _BlurDistance;
uniform int _OverlayColorMode;
uniform float _OverlaySpeed;
uniform vec4 _HighlightColor;
uniform int _HighlightColorMode;
uniform vec4 _ShadowColor;
uniform int _ShadowColorMode;
uniform vec4 _HighlightOffset;
uniform float _GrayLerp;
out vec4 fragColor;

// 0 blend, 1 additive, 2 screen; the effect's alpha says how much of it shows.
vec3 Combine(vec3 base, vec4 effect, int mode) {
  if (mode == 1) return base + effect.rgb * effect.a;
  if (mode == 2) return mix(base, 1.0 - (1.0 - base) * (1.0 - effect.rgb), effect.a);
  return mix(base, effect.rgb, effect.a);
}

vec4 Sample(vec2 at) {
#ifdef UIEFFECT_BLUR
  vec2 texel = _BlurDistance / vec2(textureSize(_MainTex, 0));
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      float w = 3.0 - 0.5 * float(abs(x) + abs(y));
      sum += texture(_MainTex, at + vec2(float(x), float(y)) * texel * 0.5) * w;
      weights += w;
    }
  }
  return sum / weights;
#else
  return texture(_MainTex, at);
#endif
}

void main() {
  vec4 c = Sample(uv) * tint * _Color;
#ifdef UIEFFECT_INNER_BEVEL
  if (uv1.x > 0.5 && uv1.y > 0.5) {
    // Along the texture's axes: up is axes.xy, left is axes.zw.
    vec2 off = -axes.zw * _HighlightOffset.x + axes.xy * _HighlightOffset.y;
    float a = texture(_MainTex, uv).a;
    float lit = clamp(a - texture(_MainTex, uv + off).a, 0.0, 1.0);
    float dark = clamp(a - texture(_MainTex, uv - off).a, 0.0, 1.0);
    c.rgb = Combine(c.rgb, vec4(_HighlightColor.rgb, _HighlightColor.a * lit), _HighlightColorMode);
    c.rgb = Combine(c.rgb, vec4(_ShadowColor.rgb, _ShadowColor.a * dark), _ShadowColorMode);
  }
#endif
#if defined(UIEFFECT_OVERLAY) || defined(UIEFFECT_OVERLAY_ANIMATION)
  vec2 at = uv1;
#ifdef UIEFFECT_OVERLAY_ANIMATION
  at.x += _Time.y * _OverlaySpeed;
#endif
  c.rgb = Combine(c.rgb, texture(_OverlayTex, at), _OverlayColorMode);
#endif
#if defined(UIEFFECT_GRAYSCALE) || defined(UIEFFECT_GRAYSCALE_LERP)
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
#ifdef UIEFFECT_GRAYSCALE
  c.rgb = vec3(grey);
#else
  c.rgb = mix(vec3(grey), c.rgb, _GrayLerp);
#endif
#endif
#if defined(UI_CLIP_RECT) || defined(ENABLE_UI_CLIP)
  vec2 inside = step(_ClipRect.xy, canvasPos) * step(canvasPos, _ClipRect.zw);
  c.a *= inside.x * inside.y;
#endif
  if (c.a <= 0.001) discard;
  fragColor = c;
}
