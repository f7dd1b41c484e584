// The Hi-Z chain by fragment passes. Pass 0 takes the camera depth texture at the chain's
// size (nearest texel); pass 1 keeps the farthest of four texels of level _MainTexParams.z of
// _MainTex; pass 2 copies level _MainTexParams.z of _MainTex.
@shader Hidden/Corvath/HizMipmap
@pass Depth
@cull Off
@zwrite Off
@ztest Always
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform highp sampler2D _MainTex;
uniform highp sampler2D _HizCameraDepthTexture;  // the chain: only its size is read
out vec4 fragColor;
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  vec2 target = vec2(textureSize(_HizCameraDepthTexture, 0));
  ivec2 q = min(ivec2(gl_FragCoord.xy / target * vec2(size)), size - 1);
  fragColor = vec4(texelFetch(_MainTex, q, 0).r, 0.0, 0.0, 1.0);
}
@pass Reduce
@cull Off
@zwrite Off
@ztest Always
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform highp sampler2D _MainTex;
uniform vec4 _MainTexParams;
out vec4 fragColor;
void main() {
  int level = int(_MainTexParams.z);
  ivec2 s = ivec2(gl_FragCoord.xy) * 2;
  float d = max(max(texelFetch(_MainTex, s, level).r, texelFetch(_MainTex, s + ivec2(1, 0), level).r),
                max(texelFetch(_MainTex, s + ivec2(0, 1), level).r,
                    texelFetch(_MainTex, s + ivec2(1, 1), level).r));
  fragColor = vec4(d, 0.0, 0.0, 1.0);
}
@pass Copy
@cull Off
@zwrite Off
@ztest Always
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform highp sampler2D _MainTex;
uniform vec4 _MainTexParams;
out vec4 fragColor;
void main() {
  fragColor = vec4(texelFetch(_MainTex, ivec2(gl_FragCoord.xy), int(_MainTexParams.z)).r, 0.0, 0.0, 1.0);
}
