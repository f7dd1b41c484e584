// Copies the depth of "_MainTex" (a depth target) into the bound depth target.
@shader Hidden/Corvath/CopyDepth
@property _MainTex texture white
@pass CopyDepth
@cull Off
@ztest Always
@zwrite On
@colormask 0
@vertex
out vec2 uv;
void main() {
  uv = kesto_UV0;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
void main() { gl_FragDepth = texture(_MainTex, uv).r; }
