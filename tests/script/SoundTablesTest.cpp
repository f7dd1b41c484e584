// The sound tables from a script: clips whose samples a script writes, sources, sound items and
// their controllers, and a mixer's exposed volumes, heard through the loopback output.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptTestRunner.h"
#include "kesto/audio/AudioClip.h"
#include "kesto/audio/AudioMixer.h"
#include "kesto/audio/AudioSource.h"
#include "kesto/audio/AudioSystem.h"
#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSourcePool.h"
#include "platform/sound/AudioSubItem.h"
#include "tolk/values/Values.h"

namespace script_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Also the unit of sample positions in the checks: 0.1 s is left sample 4800.
constexpr int kRate = 48000;

// Each test gets its own Lua runtime and a loopback output. Objects cross over as Lua globals
// through Set and Get, and Mix pulls the sound that the script started.
class SoundTables : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AudioSystem::Open(AudioOutput::Loopback, kRate, false), AudioOutput::Loopback);
    Time::SetFrameStep(0.02f);
    FrameLoop::Tick();
  }
  void Set(const char* name, Object* o) {
    tolk::PushObject(L(), o);
    lua_setglobal(L(), name);
  }
  template <class T>
  T* Get(const char* name) {
    lua_getglobal(L(), name);
    T* o = Cast<T>(tolk::ToObject(L(), -1));
    // The global still refers to the object after the pop, so the pointer does not hang on the
    // stack slot.
    lua_pop(L(), 1);
    return o;
  }
  // Mixes `seconds` of the left channel.
  std::vector<float> Mix(double seconds) {
    // The buffer holds interleaved left and right floats: 0.05 s is 2400 frames, so 4800 floats go
    // to Render and 2400 come back.
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2), left;
    AudioSystem::Render(out);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
  }
  lua_State* L() { return runtime.State().L(); }

  // A fixture member is constructed before SetUp runs, so the Lua state exists before the output
  // is opened.
  ScriptRuntime runtime;
};

// Largest absolute sample in [from, to), cut off at the end of the buffer. An empty range gives 0,
// the same as silence.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::fabs(s[i]));
  return m;
}

TEST_F(SoundTables, AScriptWritesAClipsSamplesAndASourcePlaysItAfterItsDelay) {
  // The check of startedAt directly after Create shows that the position callback has run with 0
  // by the time Create returns.
  runtime.State().DoString(R"(
    local C = KestoEngine.AudioClip
    clip = C.Create("written", 9600, 1, 48000, false, C.SampleReader(function(data)
      for i = 0, data.Length - 1 do data[i] = 0.25 end
    end), C.PositionSetter(function(p) startedAt = p end))
    assert(startedAt == 0)
    assert(clip == clip)
    assert(not pcall(C.Create, "bad", 0, 1, 48000, false))
    -- The two reader callbacks are distinct types: a position setter is no sample reader.
    local fine, err = pcall(C.Create, "x", 10, 1, 48000, false, C.PositionSetter(function() end))
    assert(not fine and err:find("SampleReader expected"), err)
    -- A source on no object refuses to play, and says so; a bare behaviour can be made.
    local loose = KestoEngine.AudioSource.New()
    loose:Play()
    loose:Play(100)
    assert(KestoEngine.AudioBehaviour.New() ~= nil)
  )");
  AudioClip* clip = Get<AudioClip>("clip");
  ASSERT_NE(clip, nullptr);
  // Checking the size and both end samples shows that the script's loop wrote the clip's own
  // buffer over its whole length.
  ASSERT_EQ(clip->Data().size(), 9600u);
  EXPECT_FLOAT_EQ(clip->Data()[0], 0.25f);
  EXPECT_FLOAT_EQ(clip->Data()[9599], 0.25f);

  auto object = SceneObject::Create("speaker");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(Ref<AudioClip>(clip));
  Set("source", source);
  runtime.State().DoString("source:Play(4410)");  // 0.1 s at 44,100 a second
  auto left = Mix(0.3);
  // The start is due at left sample 4800. Leaving out 100 samples on each side frees the test from
  // the exact frame: 0 to 4700 must be silent, 4900 to 9600 must sound.
  EXPECT_EQ(Peak(left, 0, kRate / 10 - 100), 0.0f);
  EXPECT_GT(Peak(left, kRate / 10 + 100, kRate / 5), 0.1f);
  // The clip lasts 9600 / 48000 = 0.2 s and starts at 0.1 s, so the 0.3 s mix just reaches its
  // end.
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundTables, ItemsPlayThroughTheirControllersFromAScript) {
  auto item = MakeRef<AudioItem>();
  item->SetName("chime");
  // This limit is what turns the second item:Play below into the no-op controller.
  item->maxCount = 1;
  AudioSubItem sub;
  // 4800 samples are 0.1 s: long enough to be heard in the first mix, short enough to end within
  // the frame loop.
  sub.audioClip = AudioClip::Create("tone", kRate / 10, 1, kRate, false, [](std::span<float> out) {
    for (float& v : out) v = 0.5f;
  });
  item->subItems = {sub};
  auto inUse = SceneObject::Create("in use"), cache = SceneObject::Create("cache");
  Set("item", item.get());
  Set("inUse", inUse->GetTransform());
  Set("cache", cache->GetTransform());
  // Set takes an Object, so the plain sub-item goes to Lua inside this wrapper.
  auto value = MakeRef<AudioSubItemValue>(sub);
  Set("sub", value.get());
  // `pool` and `play` are globals on purpose: the later chunks go on using them, and a local would
  // end with this chunk.
  runtime.State().DoString(R"(
    pool = AudioSourcePool.New(inUse, cache)
    local fine, err = pcall(AudioSourcePool.New, inUse)
    assert(not fine and err:find("invalid arguments to ctor method: Corvath.AudioSourcePool.New",
                                 1, true), err)
    play = item:Play(pool)
    assert(play:ToString() == "chime")
    play:SetPosition(Vector3.New(1, 0, 0))
    play:Play()
    assert(play.IsPlaying and play.LeftTime > 0)
    -- The item admits one play at a time: the second is the no-op controller.
    refused = item:Play(pool)
    assert(not refused.IsPlaying and refused.LeftTime == 0)
    refused:Play(); refused:Update(); refused:Stop(); refused:FinshAudio()
    assert(item.Delay == 0 and item:IsValid())
    assert(not AudioItem.New():Play(pool).IsPlaying)
  )");
  // Only the admitted play counts. The calls on the refused controller, FinshAudio included, must
  // not change the item's count.
  EXPECT_EQ(item->PlayingCount(), 1);
  auto left = Mix(0.05);
  EXPECT_GT(Peak(left, 0, left.size()), 0.1f);
  // Thirty frames of 0.02 s are 0.6 s, well past the tone. Each pass moves the game clock and the
  // mixed sound by the same amount, then updates the controller, so that it can notice the end.
  for (int i = 0; i < 30; ++i) {
    Time::SetFrameStep(0.02f);
    FrameLoop::Tick();
    Mix(0.02);
    runtime.State().DoString("if play.IsPlaying then play:Update() end");
  }
  // With a limit of one, `again` is admitted only if the first play was given back. The repeated
  // FinshAudio must do no harm to the count.
  runtime.State().DoString(R"(
    assert(not play.IsPlaying)
    play:FinshAudio()
    play:FinshAudio()
    again = item:Play(pool)
    assert(again:ToString() == "chime")
    again:FinshAudio()
  )");
  EXPECT_EQ(item->PlayingCount(), 0);
  // Two plays one after the other leave a single source in the cache, so the second reused the
  // first one's.
  EXPECT_EQ(cache->GetTransform()->ChildCount(), 1);
  // Controllers made by scripts over a sub-item; a missing sub-item is an error, a missing source
  // is silence.
  runtime.State().DoString(R"(
    local single = AudioSingleController.New(pool, item, sub, true)
    single:Play()
    assert(single.IsPlaying)
    single:Stop()
    assert(not pcall(AudioSingleController.New, pool, item, nil, true))
    local seq = AudioSequenceController.New(item, pool, nil, {sub, sub})
    seq:Play(); seq:Update(); seq:Stop()
    assert(not seq.IsPlaying and seq.LeftTime == 0)
  )");
  // Controllers built directly over the sub-item must also leave nothing counted once they are
  // stopped.
  EXPECT_EQ(item->PlayingCount(), 0);
}

// GetFloat's out parameter is a placeholder argument in Lua and comes back as the second result.
// Leaving the placeholder out is an argument error, while an unknown name just returns false.
TEST_F(SoundTables, AMixersExposedVolumeIsSetAndReadWithAPlaceholder) {
  auto mixer = MakeRef<AudioMixer>();
  mixer->AddGroup("Master");
  mixer->AddGroup("Music", nullptr, 0.0f, "MusicVolume");
  Set("mixer", mixer.get());
  // -6 is exact as a float, so the script can compare it with ==.
  runtime.State().DoString(R"(
    assert(mixer:SetFloat("MusicVolume", -6) == true)
    local ok, v = mixer:GetFloat("MusicVolume", 0)
    assert(ok == true and v == -6, tostring(v))
    assert(mixer:SetFloat("Nothing", 1) == false)
    assert(mixer:GetFloat("Nothing", 0) == false)
    local fine, err = pcall(mixer.GetFloat, mixer, "MusicVolume")
    assert(not fine and err:find("arguments"), err)
  )");
}

}  // namespace
}  // namespace script_test
