// References from the host into a Lua state (functions, tables, any value) with delayed
// release, and the call frames through which the host calls a referenced function.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "kesto/base/objects/Object.h"
#include "kesto/base/objects/Ref.h"

namespace tolk {

struct StateData;

// Shared by a state and everything that refers into it; `data` is cleared when the state
// closes, so a late reference finds it dead instead of touching a closed VM.
struct StateLink final : KestoEngine::RefCounted {
  StateData* data = nullptr;
  int tracebackRef = LUA_NOREF;  // the message handler of every protected call
  lua_State* main = nullptr;     // the state's main thread
  // The coroutine of this state that is running, null while the main thread is (or nothing
  // is). The host enters the VM only on the running thread: the JIT takes the thread a
  // compiled trace returns to from the last one entered, so a call on the main thread from
  // inside a coroutine would leave the coroutine continuing as if it were the main thread.
  lua_State* running = nullptr;
  int resumes = 0;  // coroutine resumes open on the C stack, the running one innermost
  lua_State* CallThread() const noexcept { return running ? running : main; }
};

class LuaRef final : public KestoEngine::RefCounted {
 public:
  // Takes a reference to the value at `index` of `L` (which must belong to a LuaState).
  static KestoEngine::Ref<LuaRef> FromStack(lua_State* L, int index);
  // The one reference of the function (or table) at `index` while the host holds it (a reuse
  // adds a hold); a new one otherwise.
  static KestoEngine::Ref<LuaRef> ForFunction(lua_State* L, int index);

  // The reference number; 0 or less once released or when the state is closed.
  int RefNumber() const noexcept { return link_->data ? ref_ : 0; }
  bool IsAlive() const noexcept { return RefNumber() > 0; }
  // The thread of the open call frame (the thread that was running when it began), else the
  // thread of the owning state that is running now; null when the state is closed.
  lua_State* L() const noexcept {
    if (!link_->data) return nullptr;
    return top_ >= 0 ? L_ : link_->CallThread();
  }
  // Pushes the value (nil when released) onto `L`, which must be a thread of the same state.
  void Push(lua_State* L) const;

  // One more hold; each DelayedRelease drops one at the next collect step, and the Lua
  // reference is freed when the last hold goes. Released or dead references ignore both.
  void AddHold() noexcept { ++holds_; }
  void DelayedRelease();

  // Call frames. BeginCall throws LuaScriptException("... has been disposed") when the
  // function is released or its state closed, before anything is pushed. Frames nest: each
  // saves the outer frame's top and result position.
  inline void BeginCall();
  // Makes room for `n` more arguments; throws LuaScriptException (frame left open for the
  // caller's guard to end) when the stack cannot grow. BeginCall reserves 3.
  void Reserve(int n);
  // Protected call with the values pushed since BeginCall as arguments, traceback handler
  // active; all results kept, or exactly `results` (missing ones nil, extra ones dropped). A
  // Lua error ends the frame and throws LuaException.
  inline void PCall(int results = LUA_MULTRET);
  // Drops handler, function and results, restores the outer frame.
  inline void EndCall() noexcept;
  // Frames open on this reference; EndFrame(d) ends the frame only while Depth() is d, so an
  // ending that already happened is not repeated on the outer frame.
  int Depth() const noexcept { return static_cast<int>(saved_.size()) + (top_ >= 0 ? 1 : 0); }
  void EndFrame(int depth) noexcept {
    if (Depth() == depth) EndCall();
  }
  // Begin, PCall, End.
  void Call();
  // Position of the next result to read and the count left; readers advance it.
  int NextResult() noexcept { return result_++; }
  bool InFrame() const noexcept { return top_ >= 0; }

  // Checked result readers for host code inside a frame: a wrong or missing value ends the
  // frame and throws LuaScriptException with the runtime's type error.
  bool ReadBoolean();
  inline double ReadNumber();
  std::string ReadString();
  int64_t ReadInt64();
  uint64_t ReadUInt64();
  // nil gives null; a host object is returned whatever its class; else the type error.
  KestoEngine::Object* ReadObject(const KestoEngine::TypeInfo& declared);
  // Ends the frame and throws the runtime's type error for the value at `pos`.
  [[noreturn]] void FailResult(int pos, const char* expected);

  ~LuaRef() override;

 private:
  LuaRef(KestoEngine::Ref<StateLink> link, int ref);
  friend struct StateData;
  friend class LuaState;
  // The collect step's half of DelayedRelease.
  void DropHold(lua_State* L) noexcept;
  [[noreturn]] static void ThrowDisposed();
  [[noreturn]] static void ThrowOverflow();
  [[noreturn]] void ThrowLuaError();
  // Keeps the open frame's record while a nested one runs.
  void SaveFrame();
  struct Frame {
    int top;
    int result;
    lua_State* L;
  };
  KestoEngine::Ref<StateLink> link_;
  lua_State* L_;  // the open frame's thread, else the main thread; valid while link_->data is set
  int ref_;
  int holds_ = 1;
  int top_ = -1;  // stack top before the frame; -1 outside any frame
  int result_ = 0;
  std::vector<Frame> saved_;  // the frames outside the open one, innermost last
};

// The hot path of a call stays inline: a host-to-Lua call is a handful of VM calls.
inline void LuaRef::BeginCall() {
  StateLink* link = link_.get();
  if (!link->data || ref_ <= 0) ThrowDisposed();
  lua_State* L = link->CallThread();
  if (!lua_checkstack(L, 3)) ThrowOverflow();
  if (top_ >= 0) SaveFrame();
  L_ = L;
  top_ = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, link->tracebackRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  result_ = top_ + 2;
}

inline void LuaRef::PCall(int results) {
  if (!link_->data || top_ < 0) ThrowDisposed();
  const int nargs = lua_gettop(L_) - (top_ + 2);
  if (lua_pcall(L_, nargs, results, top_ + 1) != 0) ThrowLuaError();
  result_ = top_ + 2;
}

inline void LuaRef::EndCall() noexcept {
  if (top_ < 0) return;
  if (link_->data) lua_settop(L_, top_);
  if (saved_.empty()) {
    top_ = -1;
    result_ = 0;
    L_ = link_->main;
    return;
  }
  top_ = saved_.back().top;
  result_ = saved_.back().result;
  L_ = saved_.back().L;
  saved_.pop_back();
}

inline double LuaRef::ReadNumber() {
  const int pos = NextResult();
  if (!link_->data) FailResult(pos, "number");
  const double n = lua_tonumber(L_, pos);  // 0 for a missing or non-number value
  if (n == 0 && !lua_isnumber(L_, pos)) FailResult(pos, "number");
  return n;
}

// Opens a frame on construction and ends it on destruction, so no failure leaves it open.
// Ending resets the stack top, so a C function that calls back into Lua must let its frame end
// before it pushes its own results.
class CallFrame {
 public:
  [[gnu::always_inline]] explicit CallFrame(LuaRef& fn) : fn_(fn) {
    fn_.BeginCall();
    depth_ = fn_.Depth();
  }
  ~CallFrame() { fn_.EndFrame(depth_); }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  lua_State* L() const noexcept { return fn_.L(); }
  LuaRef& Function() const noexcept { return fn_; }

 private:
  LuaRef& fn_;
  int depth_ = 0;
};

}  // namespace tolk
