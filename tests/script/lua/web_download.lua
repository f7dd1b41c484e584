-- The scripts' simple download, read as properties, and the start-up tables a script reaches.
test("a download reads as text, bytes and headers once done", function()
  local path = os.tmpname()
  local f = io.open(path, "wb")
  f:write("hello download")
  f:close()
  local d = KestoEngine.WebDownload.New("file://" .. path)
  assert(not d.isDone and d.keepWaiting)
  wait_until(function() return d.isDone end)
  assert(d.error == "", d.error)
  assert(d.text == "hello download", d.text)
  assert(d.bytesDownloaded == 14)
  assert(d.url == "file://" .. path)
  assert(d.progress == 1)
  d:Dispose()
  os.remove(path)
  assert(KestoEngine.WebDownload.EscapeURL("a b&c") == "a%20b%26c")
  assert(KestoEngine.WebDownload.UnEscapeURL("a%20b+c") == "a b c")
end)

test("start-up tables keep their fixed answers", function()
  assert(GameRoot.IsUseAndroid64() == true)
  assert(GameRoot.Instance == nil)
  assert(GameRoot.GetAliasResPath("x/y") == "x/y")
  assert(not pcall(GameRoot.AddLuaWarning))
  GameRoot.AddLuaWarning("note")
  GameRoot.AddLuaWarning("note", "High")
  assert(EncryptMgr.IsEncryptAsset() == false)
  assert(EncryptMgr.GetEncryptPath("p") == "p" and EncryptMgr.ReadEncryptFile("p") == "")
  assert(not pcall(WebGLLoadUtility.DownloadAssetBundle, "u", 0, 0, function() end, 5))
  local made = tostring(WebGLLoadUtility.New())
  assert(made == "WebGLLoadUtility", made)
  UtilK3d.CacheData("k", 1)
  UtilK3d.CacheData("k", "two")
  assert(UtilK3d.GetCacheData("k") == "two" and UtilK3d.GetCacheData("none") == nil)
  assert(UtilK3d.Upload("u", "p", System.Action_bool_string(function() error("called") end)) == false)
  local ok, err = pcall(create_cfg_ud or function() error("no global here") end, 1)
  assert(not ok)
  local s = RazEngine.WebGL and RazEngine.WebGL.WebGLPlatSetting or WebGLPlatSetting
  local setting = s.New()
  setting.channelId = "abc"
  assert(setting:GetInfo() == "querUrl=http://127.0.0.1:6001/init-query.php, channelId=abc, platType=Web",
         setting:GetInfo())
end)

test("script requests pick their form by the argument after the address", function()
  local url = "http://127.0.0.1:9/closed"
  local ok, err = pcall(UtilK3d.RequestGet, url, function() end)
  assert(not ok and tostring(err):find("invalid arguments to method: UtilK3d.RequestGet"), err)
  local done
  UtilK3d.RequestGet(url, System.Action_bool_string(function(success, text) done = {success, text} end))
  UtilK3d.RequestGet(url, function() end, 5)
  UtilK3d.RequestGet(url, 5)
  wait_until(function() return done ~= nil end)
  assert(done[1] == false and done[2] ~= "", done[2])
end)

test("a write handle is made from nothing or from one routine", function()
  WriteHandle.New():Stop()
  WriteHandle.New(nil):Stop()
  WriteHandle.New(coroutine.create(function() end)):Stop()  -- not a running routine: empty
  local ok, err = pcall(WriteHandle.New, coroutine.create(function() end), 1)
  assert(not ok and tostring(err):find("invalid arguments to ctor method: RuntimeAssetHelper.WriteHandle.New", 1, true), err)
  ok, err = pcall(WriteHandle.New, "co")
  assert(not ok and tostring(err):find("thread expected", 1, true), err)
end)

test("a bundle loads from the cache or downloads, by version or hash", function()
  for _, args in ipairs({{"file:///nowhere", 1}, {"file:///nowhere", 1, 7},
                         {"file:///nowhere", "0123456789abcdef0123456789abcdef"},
                         {"file:///nowhere", "0123456789abcdef0123456789abcdef", 7}}) do
    local d = KestoEngine.WebDownload.LoadFromCacheOrDownload(unpack(args))
    wait_until(function() return d.isDone end)
    assert(d.assetBundle == nil and d.error ~= "")
  end
  assert(not pcall(KestoEngine.WebDownload.LoadFromCacheOrDownload, "u"))
end)
