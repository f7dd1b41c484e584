// The emoji table (tab-separated rows) and the chat markup read against it. The first part of
// the input, up to a zero byte, is the table; the rest is the markup.
#include <cstdint>

#include "fuzz/support/FuzzInput.h"
#include "kesto/base/Exceptions.h"
#include "ui/layering/emoji/EmojiTextUtil.h"

using EmojiTextSpace::EmojiTextUtil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvath_fuzz::FuzzInput in(data, size);
  const std::string_view table = in.Until0();
  try {
    EmojiTextUtil::BuildEmojiLookUp(table);
  } catch (const KestoEngine::ArgumentException&) {
    // a bad row; the rows before it stay
  }
  const std::string markup(in.RestText());
  const int32_t handle = EmojiTextUtil::AllocEmojiTextHandle();
  EmojiTextSpace::EmojiTextSetting setting;
  EmojiTextUtil::ParseText(markup, setting, handle);
  for (int32_t i = -1; i <= static_cast<int32_t>(markup.size()); ++i) {
    int32_t out = 0;
    EmojiTextSpace::EmojiInfo info;
    EmojiTextUtil::TryGetNewIndex(handle, i, out);
    EmojiTextUtil::TryGetEmojiInfo(handle, i, info);
    EmojiTextUtil::TryGetButtonIndex(handle, i, out);
    EmojiTextUtil::TryGetUnderLineIndex(handle, i, out);
    EmojiTextUtil::IsFlash(handle, i);
  }
  EmojiTextUtil::ReleaseEmojiTextHandle(handle);
  return 0;
}
