// The emoji text: glyphs from the font atlas (_MainTex), emoji from the emoji atlas through uv1,
// underlines as solid quads (uv0 and uv1 zero), and flashing glyphs (uv1 = (-1, -1)) that pulse.
@shader UI/EmojiText
@queue Transparent
@property _MainTex texture white
@property _EmojiTex texture white
@property _Color color 1 1 1 1
@property _ClipRect vector -32767 -32767 32767 32767
@property _FlashSpeed float 6
@property _Stencil int 0
@property _StencilComp int 8
@property _StencilOp int 0
@property _ZTest int 4
@property _ColorMask int 15
@keywords UI_CLIP_RECT ENABLE_UI_CLIP
@pass Default
@lightmode RAZDefaultUnlit
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@ztest [_ZTest]
@stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp]
@vertex
out vec2 uv;
out vec2 emojiUV;
out vec4 tint;
out vec2 canvasPos;
void main() {
  uv = kesto_UV0;
  emojiUV = kesto_UV1;
  tint = kesto_Color;
  canvasPos = kesto_Position.xy;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec2 emojiUV;
in vec4 tint;
in vec2 canvasPos;
uniform sampler2D _MainTex;
uniform sampler2D _EmojiTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
uniform vec4 _Time;
uniform float _FlashSpeed;
out vec4 fragColor;
void main() {
  vec4 c;
  bool flash = emojiUV.x < -0.5 && emojiUV.y < -0.5;
  if (!flash && (emojiUV.x > 0.0 || emojiUV.y > 0.0)) {
    // An emoji keeps its own colours; only the text's alpha reaches it.
    c = texture(_EmojiTex, emojiUV);
    c.a *= tint.a * _Color.a;
  } else if (uv == vec2(0.0)) {
    c = tint * _Color;
  } else {
    c = vec4(1.0, 1.0, 1.0, texture(_MainTex, uv).a) * tint * _Color;
    if (flash) c.a *= 0.55 + 0.45 * sin(_Time.y * _FlashSpeed);
  }
#if defined(UI_CLIP_RECT) || defined(ENABLE_UI_CLIP)
  vec2 inside = step(_ClipRect.xy, canvasPos) * step(canvasPos, _ClipRect.zw);
  c.a *= inside.x * inside.y;
#endif
  if (c.a <= 0.001) discard;
  fragColor = c;
}
