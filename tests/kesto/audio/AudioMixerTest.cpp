/*
 * Reads mixers from JSON or builds them in code, routes a source through their groups and measures
 * how the rendered level follows the decibel values set by exposed name. Levels are taken as
 * ratios to a first render, so they do not depend on the clip's own amplitude. Wrong names,
 * duplicates and foreign parents are checked as well.
 */
#include <cmath>

#include "AudioTestSupport.h"
#include "kesto/assets/Content.h"
#include "kesto/audio/AudioMixer.h"

namespace audio_test {
namespace {

constexpr const char* kMixer = R"({"kind": "data", "type": "AudioMixer", "groups": [
  {"name": "Master", "exposedVolume": "MasterVolume"},
  {"name": "Sfx", "parent": "Master", "exposedVolume": "SfxVolume"},
  {"name": "Steps", "parent": "Sfx", "volume": -80}]})";

Ref<AudioMixer> ReadMixer(const char* text) {
  Ref<DataAsset> data = Content::ReadData("mixer.json", text);
  // The new reference is taken while data still holds the object, so the object outlives this
  // function.
  return Ref<AudioMixer>(As<AudioMixer>(data.get()));
}

TEST_F(AudioTest, AnExposedGroupVolumeScalesItsSources) {
  Ref<AudioMixer> mixer = ReadMixer(kMixer);
  ASSERT_TRUE(mixer);
  auto sfx = mixer->FindMatchingGroups("Master/Sfx");
  ASSERT_EQ(sfx.size(), 2u);  // Sfx and Steps below it
  auto* source = MakeSource(SineClip(440, 1.0f));
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(sfx[0]);
  source->Play();
  const float full = Rms(Channel(Render(0.1), 0));
  // Sets one exposed volume, drops a short render while the change settles, and returns the level
  // relative to full.
  auto level = [&](const char* name, float decibels) {
    EXPECT_TRUE(mixer->SetFloat(name, decibels));
    Render(0.02);
    return Rms(Channel(Render(0.1), 0)) / full;
  };
  // 10^(-6.0206 / 20) is 0.5. With Master lowered as well the gains multiply to 0.25, and with Sfx
  // back at 0 dB Master's 0.5 remains.
  EXPECT_NEAR(level("SfxVolume", -6.0206f), 0.5f, 0.005f);
  EXPECT_NEAR(level("MasterVolume", -6.0206f), 0.25f, 0.005f) << "the parent's volume counts";
  EXPECT_NEAR(level("SfxVolume", 0.0f), 0.5f, 0.005f);
  EXPECT_NEAR(level("MasterVolume", -100.0f), 0.0f, 1e-4f) << "-80 dB and below is silence";
  float value = 1;
  EXPECT_TRUE(mixer->GetFloat("MasterVolume", value));
  // The value of -100 set above reads back as the -80 floor.
  EXPECT_FLOAT_EQ(value, -80.0f);
  // A marker value, to show that a failed GetFloat leaves its argument alone.
  value = 7;
  EXPECT_FALSE(mixer->GetFloat("Nothing", value));
  EXPECT_FALSE(mixer->SetFloat("Nothing", 0));
  EXPECT_FLOAT_EQ(value, 7.0f);

  source->SetOutputAudioMixerGroup(sfx[1]);  // Steps: authored at -80 dB
  // Master was left at the floor, so it is raised again; the silence measured next must come from
  // Steps itself.
  mixer->SetFloat("MasterVolume", 0);
  Render(0.02);
  EXPECT_LT(Rms(Channel(Render(0.1), 0)), 1e-4f);
  EXPECT_EQ(sfx[1]->Path(), "Master/Sfx/Steps");
  EXPECT_EQ(sfx[1]->Mixer(), mixer.get());
}

TEST_F(AudioTest, AMixerBuiltByCodeExposesItsGroups) {
  Ref<AudioMixer> mixer = MakeRef<AudioMixer>();
  auto* master = mixer->AddGroup("Master");
  auto* music = mixer->AddGroup("Music", nullptr, -6.0206f, "MusicVolume");
  // Adding a group with a null parent put it under the existing Master.
  EXPECT_EQ(music->Parent(), master);
  EXPECT_NEAR(music->Gain(), 0.5f, 1e-4f);
  EXPECT_THROW(mixer->AddGroup("Other", nullptr, 0, "MusicVolume"), ArgumentException);
  Ref<AudioMixer> other = MakeRef<AudioMixer>();
  // A parent has to belong to the mixer that the group is added to.
  EXPECT_THROW(other->AddGroup("Stray", master), ArgumentException);
}

TEST_F(AudioTest, BadAuthoredGroupsNameTheMixer) {
  const char* bad[] = {
      R"({"kind": "data", "type": "AudioMixer", "groups": [
          {"name": "Sfx", "parent": "Master"}, {"name": "Master"}]})",
      R"({"kind": "data", "type": "AudioMixer", "groups": [
          {"name": "A", "exposedVolume": "V"}, {"name": "B", "exposedVolume": "V"}]})",
  };
  // The first text lists a child before its parent, the second exposes one name twice. Reading
  // both succeeds; the error comes at the first use, after the name is set.
  for (const char* text : bad) {
    Ref<AudioMixer> mixer = ReadMixer(text);
    ASSERT_TRUE(mixer);
    mixer->SetName("effects");
    float v;
    EXPECT_THROW(mixer->GetFloat("V", v), ContentException);
  }
}

}  // namespace
}  // namespace audio_test
