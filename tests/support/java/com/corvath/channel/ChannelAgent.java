package com.corvath.channel;

import com.corvath.testing.Calls;

// The channel agent's double: a login is answered on a thread of its own with the user JSON it
// was given, wrapped.
public final class ChannelAgent {
  private static final ChannelAgent instance = new ChannelAgent();
  private volatile ChannelListener listener;

  public static ChannelAgent getInstance() { Calls.record("ChannelAgent", "getInstance"); return instance; }
  public void setEventListener(ChannelListener l) { Calls.record("ChannelAgent", "setEventListener", l); listener = l; }
  public String getChannelID() { Calls.record("ChannelAgent", "getChannelID"); return "渠道-🎮"; }
  public String getAgentID() { Calls.record("ChannelAgent", "getAgentID"); return "agent-7"; }
  public String getInitUrl() { Calls.record("ChannelAgent", "getInitUrl"); return "http://127.0.0.1:6001/init-query.php"; }
  public String getInitData() { Calls.record("ChannelAgent", "getInitData"); return "数据=1"; }
  public void initialize() { Calls.record("ChannelAgent", "initialize"); }
  public void login(String user) {
    Calls.record("ChannelAgent", "login", user);
    ChannelListener l = listener;
    Calls.later(() -> l.onLogin("{\"token\": \"t-1\", \"user\": " + user + "}"));
  }
  public void reserve(String content) { Calls.record("ChannelAgent", "reserve", content); }
  public void logout(String user) { Calls.record("ChannelAgent", "logout", user); }
  public void pay(String user, String order, String product, double amount) { Calls.record("ChannelAgent", "pay", user, order, product, amount); }
  public void reportEnterZone(String user) { Calls.record("ChannelAgent", "reportEnterZone", user); }
  public void reportCreateRole(String user) { Calls.record("ChannelAgent", "reportCreateRole", user); }
  public void reportLoginRole(String user) { Calls.record("ChannelAgent", "reportLoginRole", user); }
  public void reportLogoutRole(String user) { Calls.record("ChannelAgent", "reportLogoutRole", user); }
  public void reportLevelUp(String user) { Calls.record("ChannelAgent", "reportLevelUp", user); }
}
