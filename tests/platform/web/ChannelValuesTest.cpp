// The init query's channel values on both sides of the channel-SDK switch: from the settings
// asset, or from the native channel agent (over JNI, against the Java double), with the init
// data in Base64 and the package text the application's version.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Application.h"
#include "platform/web/WebGLChannelAgent.h"
#include "support/JavaDouble.h"

namespace {

using Corvath::WebGLChannelAgent;
using RazEngine::WebGL::WebGLPlatSetting;

TEST(JniChannelValues, ComeFromTheAssetOrTheChannelAgent) {
  if (!test_support::UseJavaDouble()) GTEST_SKIP() << "no Java VM in this build";
  auto setting = KestoEngine::MakeRef<WebGLPlatSetting>();
  setting->channelId = "asset";
  setting->queryUrl = "http://asset.test/q";
  WebGLChannelAgent::UsePlatSetting(setting);
  EXPECT_EQ(WebGLChannelAgent::GetChannelID(), "asset");
  EXPECT_EQ(WebGLChannelAgent::GetInitUrl(), "http://asset.test/q");
  EXPECT_EQ(WebGLChannelAgent::GetPkg(), "");
  EXPECT_EQ(WebGLChannelAgent::GetSdkConfigData(), "");
  EXPECT_EQ(test_support::TakeJavaCalls(), "");

  setting->needSDK = true;
  EXPECT_EQ(WebGLChannelAgent::GetChannelID(), "渠道-🎮");
  EXPECT_EQ(WebGLChannelAgent::GetInitUrl(), "http://127.0.0.1:6001/init-query.php");
  EXPECT_EQ(WebGLChannelAgent::GetPkg(), KestoEngine::Application::Version());
  EXPECT_EQ(WebGLChannelAgent::GetSdkConfigData(), "5pWw5o2uPTE=");  // "数据=1"
  EXPECT_EQ(test_support::TakeJavaCalls(),
            "ChannelAgent.getInstance()\n"
            "ChannelAgent.setEventListener(L:com.corvath.channel.ChannelListener)\n"
            "ChannelAgent.getChannelID()\nChannelAgent.getInitUrl()\nChannelAgent.getInitData()");
  WebGLChannelAgent::UsePlatSetting(nullptr);
}

TEST(ChannelValues, ANavigationMessageWithoutANameIsAnError) {
  auto setting = KestoEngine::MakeRef<WebGLPlatSetting>();
  WebGLChannelAgent::UsePlatSetting(setting);
  EXPECT_THROW(WebGLChannelAgent::OnNavigaCallBack("[]"), KestoEngine::ArgumentException);
  EXPECT_NO_THROW(WebGLChannelAgent::OnNavigaCallBack(R"(["other"])"));
  KestoEngine::Shutdown::Run();
}

}  // namespace
