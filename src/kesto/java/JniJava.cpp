/*
 * Runs the bridge against a real Java VM through JNI. Start opens or finds the process's VM and
 * looks up the reflection classes and methods that the rest relies on, so it comes before other
 * use. A call then goes through Invoke: the arguments become Java values, reflection picks a
 * public method that fits them, the method runs, and a pending Java exception is turned into
 * JavaException. In the other direction a Java-side object made for a JavaProxy calls back into
 * NativeInvoke, and gives back its count on the proxy through NativeRelease. The VM, the
 * reflection table and the set of proxies held by Java are shared by the whole process, not by one
 * JniJava.
 */
#include "kesto/java/JniJava.h"

#if KESTO_HAVE_JNI

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace KestoEngine {
namespace {

// Set by JniJava::Start and kept from then on, so that handles released late can still reach the
// VM.
JavaVM* g_vm = nullptr;

// A JNIEnv belongs to one thread, so it is asked for anew rather than stored. A thread the VM does
// not know yet is attached as a daemon, which keeps it from holding up the VM's shutdown.
JNIEnv* Env() {
  JNIEnv* env = nullptr;
  if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK) return env;
  if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
    throw JavaException("cannot attach this thread to the Java VM");
  return env;
}

// Local references made while one call runs go when it returns.
class LocalFrame {
 public:
  // The capacity is what the VM guarantees room for. Frames nest, so Invoke may open its own
  // inside that of Call.
  explicit LocalFrame(JNIEnv* env, int capacity = 32) : env_(env) {
    env_->PushLocalFrame(capacity);
  }
  // Runs on a C++ throw as well. What must outlive the frame has to be copied or held by a global
  // reference first, as Wrap does.
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }

 private:
  JNIEnv* env_;
};

// Holds a global reference, which is good on other threads and after the call that made it; a
// local one is neither.
class JniObject final : public JavaObject {
 public:
  JniObject(JNIEnv* env, jobject local) : ref(env->NewGlobalRef(local)) {}
  ~JniObject() override {
    // The last count may be dropped on a thread other than the maker's, hence a fresh Env().
    if (g_vm && ref) Env()->DeleteGlobalRef(ref);
  }
  jobject ref;
};

// Java's null becomes a null Ref. The local reference stays the caller's to delete.
Ref<JavaObject> Wrap(JNIEnv* env, jobject local) {
  if (!local) return nullptr;
  return MakeRef<JniObject>(env, local);
}

// The cast is unchecked: the handle must come from this back end. The result is borrowed and lives
// as long as the handle.
jobject Raw(JavaObject& o) { return static_cast<JniObject&>(o).ref; }

// ---- texts ---------------------------------------------------------------------------------

std::u16string ToUtf16(const std::string& s) {
  // Converted by hand because JNI's own UTF-8 functions use a modified form, in which characters
  // above U+FFFF are written as two surrogates. Malformed input gives U+FFFD and does not fail.
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t n;
    // The lead byte's high bits give the length n and leave the first bits of the code point in
    // cp.
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      n = 4;
    } else {
      // A stray continuation byte or an impossible lead byte: replace it and go on with the next
      // byte.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Tested before the loop, so that a sequence cut off by the end of the text is not read past
    // it.
    bool ok = i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogates encoded as UTF-8 are refused too. Only the lead byte is skipped, so the text
    // resynchronizes at the next good byte; a cut-off E2 82 gives two U+FFFD.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Above U+FFFF a surrogate pair is needed. U+1F600 leaves 0xF600: the high ten bits, 0x3D,
      // give D83D and the low ten, 0x200, give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string ToUtf8(const jchar* s, jsize n) {
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    uint32_t cp = s[i];
    // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and the extra step skips the second half.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// A null text becomes Java's null, an empty one an empty String. The result is a local reference
// in the caller's frame.
jstring NewText(JNIEnv* env, const JavaText& t) {
  if (!t) return nullptr;
  const std::u16string u = ToUtf16(*t);
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

JavaText ReadText(JNIEnv* env, jstring s) {
  if (!s) return std::nullopt;
  // The length is passed along because the characters need not end in a zero, and a Java string
  // may contain one.
  const jsize n = env->GetStringLength(s);
  const jchar* chars = env->GetStringChars(s, nullptr);
  std::string out = ToUtf8(chars, n);
  env->ReleaseStringChars(s, chars);
  return out;
}

// ---- reflection ------------------------------------------------------------------------------

struct Reflection {
  // Global references, so the table serves any thread. They also keep the classes loaded, without
  // which the method ids below would lose their validity.
  jclass object, clazz, method, field, modifier, string, proxyClass;
  jmethodID toString, getName, methodName, getMethods, getParameterTypes, getReturnType,
      getModifiers, isInstance, isAssignableFrom, isStatic, getField, fieldType, fieldModifiers,
      makeProxy;
  jclass boolean, integer, longClass, floatClass, doubleClass;
  jmethodID booleanValue, intValue, longValue, floatValue, doubleValue;
};

// Null until InitReflection has filled a whole table; ThrowPending tests it because errors can
// come earlier than that.
Reflection* g_reflect = nullptr;

jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) {
    // A failed FindClass leaves a Java exception pending, and it has to go before further JNI
    // calls. The text is put together here because g_reflect may not be there yet to read the
    // original.
    env->ExceptionClear();
    throw JavaException(std::string("java.lang.ClassNotFoundException: ") + name);
  }
  // The local reference would be good on this thread only.
  auto* global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

[[noreturn]] void ThrowPending(JNIEnv* env, const std::string& where) {
  jthrowable t = env->ExceptionOccurred();
  // Cleared before toString is called, since Java methods must not be called while an exception is
  // pending.
  env->ExceptionClear();
  std::string text = "unknown Java error";
  if (t && g_reflect) {
    auto s = static_cast<jstring>(env->CallObjectMethod(t, g_reflect->toString));
    // The exception's own toString may throw; that second exception is dropped and the default
    // text stands.
    if (env->ExceptionCheck())
      env->ExceptionClear();
    else
      text = ReadText(env, s).value_or(text);
  }
  throw JavaException(text + " (in " + where + ")");
}

// Belongs after a call that can run Java code. Returned values mean nothing while an exception is
// pending.
void Check(JNIEnv* env, const std::string& where) {
  if (env->ExceptionCheck()) ThrowPending(env, where);
}

// Gives the form of Class.getName: "int" for a primitive, "java.lang.String" for a class, "[B" for
// byte[]. ParamFits and ResultFits compare against these spellings.
std::string ClassName(JNIEnv* env, jclass c) {
  auto s = static_cast<jstring>(env->CallObjectMethod(c, g_reflect->getName));
  return ReadText(env, s).value_or("");
}

// The Java object behind a proxy, made on first need and again after Java collected it.
struct ProxyPeer final : JavaProxy::Peer {
  // Weak, so that our side does not keep the Java object alive. A strong reference would prevent
  // its collection, and with it the release of the count it holds on the proxy.
  jweak weak = nullptr;
  ~ProxyPeer() override {
    if (g_vm && weak) Env()->DeleteWeakGlobalRef(weak);
  }
};

// Guards both the set below and the peer slots of the proxies: NativeRelease may come on a Java
// thread while ProxyObject runs on ours.
std::mutex g_peerLock;

// The proxies Java holds, each with one count, given back when Java has collected its side.
// Held here too, so that what Java keeps to the end of the process is still ours to reach.
std::unordered_set<JavaProxy*>& HeldByJava() {
  // Not destroyed at exit, so a release that arrives from a Java thread during exit still finds a
  // valid set.
  static auto* held = new std::unordered_set<JavaProxy*>;
  return *held;
}

jobject ProxyObject(JNIEnv* env, JavaProxy& proxy) {
  // Held over both the look-up and the making, so that two threads passing the same proxy end up
  // with one Java object.
  std::lock_guard lock(g_peerLock);
  auto& peer = proxy.BackendPeer();
  if (peer) {
    // A weak reference whose object was collected yields null here. Otherwise the new local
    // reference keeps the object alive until the call is done, and Java sees the same listener as
    // before, which matters where it removes one by identity.
    jobject live = env->NewLocalRef(static_cast<ProxyPeer&>(*peer).weak);
    if (live) return live;
  }
  // The handle holds one count on the proxy, which release0 gives back once Java has
  // collected its side.
  proxy.AddRef();
  HeldByJava().insert(&proxy);
  jstring iface = NewText(env, proxy.InterfaceName());
  // The proxy's address travels as a jlong and comes back as the handle of invoke0 and release0.
  jobject made =
      env->CallStaticObjectMethod(g_reflect->proxyClass, g_reflect->makeProxy, iface,
                                  static_cast<jlong>(reinterpret_cast<intptr_t>(&proxy)));
  // Without a Java object no release0 will come, so the count and the entry are taken back here,
  // before ThrowPending leaves. The caller's own Ref still keeps the proxy alive.
  if (env->ExceptionCheck()) {
    HeldByJava().erase(&proxy);
    proxy.Release();
    ThrowPending(env, "proxy for " + proxy.InterfaceName());
  }
  auto p = MakeRef<ProxyPeer>();
  p->weak = env->NewWeakGlobalRef(made);
  // Replaces a dead peer, if there was one; its destructor then deletes the old weak reference.
  peer = p;
  return made;
}

bool IsPrimitive(const std::string& n) {
  // byte, short and char match no kind of JavaValue, so being listed keeps methods with such
  // parameters from matching an object. void is listed so that it does not pass for an object
  // result.
  return n == "boolean" || n == "int" || n == "long" || n == "float" || n == "double" ||
         n == "byte" || n == "short" || n == "char" || n == "void";
}

// The arguments as Java values, with the Java objects they need (locals of the current frame).
struct Prepared {
  // The form the Call...MethodA functions take, in argument order.
  std::vector<jvalue> values;
  std::vector<jobject> objects;  // per argument: the object, or null for primitives
};

// Needs an open LocalFrame, as the objects made here are local references that must last until the
// call has returned.
Prepared Prepare(JNIEnv* env, std::span<const JavaValue> args, const std::string& where) {
  Prepared p;
  for (const JavaValue& a : args) {
    jvalue v{};
    jobject o = nullptr;
    // The numbers are positions in the variant JavaValue::v; a change of order there must be
    // followed here and in ParamFits.
    switch (a.v.index()) {
      case 1:
        v.z = std::get<bool>(a.v) ? JNI_TRUE : JNI_FALSE;
        break;
      case 2:
        v.i = std::get<int32_t>(a.v);
        break;
      case 3:
        v.j = std::get<int64_t>(a.v);
        break;
      case 4:
        v.f = std::get<float>(a.v);
        break;
      case 5:
        v.d = std::get<double>(a.v);
        break;
      case 6:
        o = NewText(env, std::get<JavaText>(a.v));
        break;
      case 7: {
        auto& r = std::get<Ref<JavaObject>>(a.v);
        // A null handle is a valid argument and goes over as Java's null, unlike a null proxy
        // below.
        o = r ? env->NewLocalRef(Raw(*r)) : nullptr;
        break;
      }
      case 8: {
        auto& r = std::get<Ref<JavaProxy>>(a.v);
        if (!r) throw JavaException(where + ": null proxy argument");
        o = ProxyObject(env, *r);
        break;
      }
      default:
        throw JavaException(where + ": an argument has no value");
    }
    // jvalue is a union: storing the object for a primitive would overwrite the number just put
    // there. Index 6, text, is the first that travels as an object.
    if (a.v.index() >= 6) v.l = o;
    p.values.push_back(v);
    p.objects.push_back(o);
  }
  return p;
}

// Primitives must match exactly, without Java's widening: an int32_t does not fit a long
// parameter. Boxed parameters such as Integer do not take them either.
bool ParamFits(JNIEnv* env, jclass param, const JavaValue& a, jobject o) {
  const std::string n = ClassName(env, param);
  switch (a.v.index()) {
    case 1:
      return n == "boolean";
    case 2:
      return n == "int";
    case 3:
      return n == "long";
    case 4:
      return n == "float";
    case 5:
      return n == "double";
    case 6:
      // Asks whether the parameter can hold a String, so CharSequence and Object fit as well. The
      // type alone decides, so a null text fits the same parameters.
      return env->CallBooleanMethod(param, g_reflect->isAssignableFrom, g_reflect->string);
    default:
      if (IsPrimitive(n)) return false;
      // A null object fits whatever is not primitive; otherwise the object's real class decides,
      // subclasses and interfaces included.
      return !o || env->CallBooleanMethod(param, g_reflect->isInstance, o);
  }
}

// The reverse of ParamFits, for what comes back. None accepts whatever the method returns, Text
// wants String itself, and Object takes classes and arrays, String among them.
bool ResultFits(const std::string& n, JavaResult r) {
  switch (r) {
    case JavaResult::None:
      return true;
    case JavaResult::Bool:
      return n == "boolean";
    case JavaResult::Int:
      return n == "int";
    case JavaResult::Long:
      return n == "long";
    case JavaResult::Float:
      return n == "float";
    case JavaResult::Double:
      return n == "double";
    case JavaResult::Text:
      return n == "java.lang.String";
    case JavaResult::Object:
      return !IsPrimitive(n);
  }
  return false;
}

std::string Describe(const std::string& cls, const std::string& name,
                     std::span<const JavaValue> args, JavaResult r) {
  // Gives for example "a.B.open(text, int) -> bool", the text that the errors of a call carry.
  std::string s = cls + "." + name + "(";
  for (size_t i = 0; i < args.size(); ++i) s += std::string(i ? ", " : "") + args[i].KindName();
  return s + ") -> " + JavaResultName(r);
}

// The public method of `cls` named `name` that takes `args` and gives `result`.
jmethodID FindMethod(JNIEnv* env, jclass cls, bool wantStatic, const std::string& name,
                     std::span<const JavaValue> args, const Prepared& p, JavaResult result,
                     bool* returnsVoid) {
  // Covers public methods, inherited ones included. Where several overloads fit, the first one
  // listed wins, and Java promises no order; a null argument makes such ties likelier.
  auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, g_reflect->getMethods));
  Check(env, name);
  const jsize count = env->GetArrayLength(methods);
  for (jsize i = 0; i < count; ++i) {
    jobject m = env->GetObjectArrayElement(methods, i);
    auto mname = static_cast<jstring>(env->CallObjectMethod(m, g_reflect->methodName));
    // The name is tested first, as it rules out most candidates before the dearer look at
    // parameters. References are deleted inside the loop because a class may have more methods
    // than the frame has room for.
    if (ReadText(env, mname) != name) {
      env->DeleteLocalRef(mname);
      env->DeleteLocalRef(m);
      continue;
    }
    env->DeleteLocalRef(mname);
    const jint mods = env->CallIntMethod(m, g_reflect->getModifiers);
    const bool isStatic =
        env->CallStaticBooleanMethod(g_reflect->modifier, g_reflect->isStatic, mods);
    auto params = static_cast<jobjectArray>(env->CallObjectMethod(m, g_reflect->getParameterTypes));
    // An instance method is not found through a class handle, nor a static one through an object.
    bool fits =
        isStatic == wantStatic && env->GetArrayLength(params) == static_cast<jsize>(args.size());
    for (size_t k = 0; fits && k < args.size(); ++k) {
      auto param = static_cast<jclass>(env->GetObjectArrayElement(params, static_cast<jsize>(k)));
      fits = ParamFits(env, param, args[k], p.objects[k]);
      env->DeleteLocalRef(param);
    }
    env->DeleteLocalRef(params);
    if (fits) {
      auto ret = static_cast<jclass>(env->CallObjectMethod(m, g_reflect->getReturnType));
      const std::string rn = ClassName(env, ret);
      env->DeleteLocalRef(ret);
      // Goes on searching, because a class can list two methods with equal parameters and
      // different results: the compiler adds a bridge method when an override narrows the result
      // type.
      if (!ResultFits(rn, result)) {
        env->DeleteLocalRef(m);
        continue;
      }
      *returnsVoid = rn == "void";
      // The id stays usable after the reflected Method is let go.
      jmethodID id = env->FromReflectedMethod(m);
      env->DeleteLocalRef(m);
      return id;
    }
    env->DeleteLocalRef(m);
  }
  // No exception is pending here; Invoke turns the null into its own error.
  return nullptr;
}

// Makes one call from start to end. A null self means a static method of cls; otherwise cls is the
// object's class.
JavaValue Invoke(JNIEnv* env, jclass cls, jobject self, const std::string& method,
                 std::span<const JavaValue> args, JavaResult result) {
  // Room for the arguments plus what the method search holds at one time. It comes first, so that
  // the objects from Prepare live through the call.
  LocalFrame frame(env, 64 + static_cast<int>(args.size()));
  const std::string clsName = ClassName(env, cls);
  const std::string where = Describe(clsName, method, args, result);
  // Comes before the search, since ParamFits checks the real class of the object arguments.
  Prepared p = Prepare(env, args, where);
  bool returnsVoid = false;
  jmethodID id = FindMethod(env, cls, self == nullptr, method, args, p, result, &returnsVoid);
  if (!id) throw JavaException("java.lang.NoSuchMethodError: " + where);
  // Points into p, which therefore has to stay unchanged until the call is done.
  const jvalue* a = p.values.data();
  JavaValue out;
  // A result nobody asked for is dropped.
  const JavaResult r = returnsVoid ? JavaResult::None : result;
  // JNI has a separate call function for each return type, and it must agree with the method
  // found; ResultFits has already made sure of that for the kinds with a value.
  switch (r) {
    case JavaResult::None:
      if (returnsVoid) {
        self ? env->CallVoidMethodA(self, id, a) : env->CallStaticVoidMethodA(cls, id, a);
      } else {
        jobject ignored =
            self ? env->CallObjectMethodA(self, id, a) : env->CallStaticObjectMethodA(cls, id, a);
        (void)ignored;
      }
      break;
    case JavaResult::Bool:
      out = (self ? env->CallBooleanMethodA(self, id, a)
                  : env->CallStaticBooleanMethodA(cls, id, a)) != JNI_FALSE;
      break;
    case JavaResult::Int:
      out = static_cast<int32_t>(self ? env->CallIntMethodA(self, id, a)
                                      : env->CallStaticIntMethodA(cls, id, a));
      break;
    case JavaResult::Long:
      out = static_cast<int64_t>(self ? env->CallLongMethodA(self, id, a)
                                      : env->CallStaticLongMethodA(cls, id, a));
      break;
    case JavaResult::Float:
      out = self ? env->CallFloatMethodA(self, id, a) : env->CallStaticFloatMethodA(cls, id, a);
      break;
    case JavaResult::Double:
      out = self ? env->CallDoubleMethodA(self, id, a) : env->CallStaticDoubleMethodA(cls, id, a);
      break;
    case JavaResult::Text:
    case JavaResult::Object: {
      jobject o =
          self ? env->CallObjectMethodA(self, id, a) : env->CallStaticObjectMethodA(cls, id, a);
      // With an exception pending the reference must not be read. out then stays empty and Check
      // below throws.
      if (!env->ExceptionCheck())
        out = r == JavaResult::Text ? JavaValue(ReadText(env, static_cast<jstring>(o)))
                                    : JavaValue(Wrap(env, o));
      break;
    }
  }
  // After a Java exception the primitive results above are meaningless; throwing here keeps them
  // from the caller.
  Check(env, where);
  return out;
}

// The public field `name` of cls; its type name goes to *type.
jfieldID FindField(JNIEnv* env, jclass cls, const std::string& name, bool wantStatic,
                   std::string* type) {
  // The look-up covers public fields, inherited ones too. It leaves several local references
  // behind, so callers open a LocalFrame first.
  jstring n = NewText(env, name);
  jobject f = env->CallObjectMethod(cls, g_reflect->getField, n);
  Check(env, ClassName(env, cls) + "." + name);
  const jint mods = env->CallIntMethod(f, g_reflect->fieldModifiers);
  // The static and instance accessors of JNI are not interchangeable, so a field of the other sort
  // is refused before its id is given out.
  if (env->CallStaticBooleanMethod(g_reflect->modifier, g_reflect->isStatic, mods) != wantStatic)
    throw JavaException("java.lang.NoSuchFieldError: " + name +
                        (wantStatic ? " is not static" : " is static"));
  auto t = static_cast<jclass>(env->CallObjectMethod(f, g_reflect->fieldType));
  *type = ClassName(env, t);
  return env->FromReflectedField(f);
}

JavaValue ReadField(JNIEnv* env, jclass cls, jobject self, const std::string& name,
                    JavaResult kind) {
  // The value is copied or wrapped in a global reference before this frame closes.
  LocalFrame frame(env);
  std::string type;
  jfieldID id = FindField(env, cls, name, self == nullptr, &type);
  // None has to be refused by name: ResultFits accepts it for any type, but a field read must give
  // a value.
  if (!ResultFits(type, kind) || kind == JavaResult::None)
    throw JavaException("java.lang.NoSuchFieldError: " + name + " is " + type + ", not " +
                        JavaResultName(kind));
  switch (kind) {
    case JavaResult::Bool:
      return (self ? env->GetBooleanField(self, id) : env->GetStaticBooleanField(cls, id)) !=
             JNI_FALSE;
    case JavaResult::Int:
      return static_cast<int32_t>(self ? env->GetIntField(self, id)
                                       : env->GetStaticIntField(cls, id));
    case JavaResult::Long:
      return static_cast<int64_t>(self ? env->GetLongField(self, id)
                                       : env->GetStaticLongField(cls, id));
    case JavaResult::Float:
      return self ? env->GetFloatField(self, id) : env->GetStaticFloatField(cls, id);
    case JavaResult::Double:
      return self ? env->GetDoubleField(self, id) : env->GetStaticDoubleField(cls, id);
    case JavaResult::Text:
      return ReadText(env, static_cast<jstring>(self ? env->GetObjectField(self, id)
                                                     : env->GetStaticObjectField(cls, id)));
    default:
      // Object is the one kind left here. A null field gives a null Ref.
      return Wrap(env, self ? env->GetObjectField(self, id) : env->GetStaticObjectField(cls, id));
  }
}

// ---- calls from Java -------------------------------------------------------------------------

JavaValue FromJava(JNIEnv* env, jobject o) {
  // Java passes listener arguments boxed, and this unboxes them to the matching kind. Null has
  // lost its type on the way, so it becomes a null object, which JavaValue::Text also accepts as a
  // null text.
  if (!o) return Ref<JavaObject>();
  auto& r = *g_reflect;
  if (env->IsInstanceOf(o, r.boolean)) return env->CallBooleanMethod(o, r.booleanValue) != 0;
  if (env->IsInstanceOf(o, r.integer))
    return static_cast<int32_t>(env->CallIntMethod(o, r.intValue));
  if (env->IsInstanceOf(o, r.longClass))
    return static_cast<int64_t>(env->CallLongMethod(o, r.longValue));
  if (env->IsInstanceOf(o, r.floatClass)) return env->CallFloatMethod(o, r.floatValue);
  if (env->IsInstanceOf(o, r.doubleClass)) return env->CallDoubleMethod(o, r.doubleValue);
  if (env->IsInstanceOf(o, r.string)) return ReadText(env, static_cast<jstring>(o));
  // Everything else, Short, Byte and Character among them, arrives as a handle.
  return Wrap(env, o);
}

// The body of invoke0, run on whichever Java thread calls the listener. The handle is the proxy's
// address, kept valid by the count that ProxyObject took.
void JNICALL NativeInvoke(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  auto* proxy = reinterpret_cast<JavaProxy*>(static_cast<intptr_t>(handle));
  try {
    const std::string name = ReadText(env, method).value_or("");
    std::vector<JavaValue> values;
    const jsize n = env->GetArrayLength(args);
    for (jsize i = 0; i < n; ++i) {
      jobject o = env->GetObjectArrayElement(args, i);
      values.push_back(FromJava(env, o));
      // Deleted one by one, so that a long list does not fill the local table; a handle made by
      // FromJava has a global reference of its own.
      env->DeleteLocalRef(o);
    }
    proxy->Invoke(name, values);
  } catch (const std::exception& e) {
    // A C++ exception must not unwind through Java's frames. ThrowNew only marks this one as
    // pending, and Java sees it when the native method returns.
    jclass rt = env->FindClass("java/lang/RuntimeException");
    env->ThrowNew(rt, e.what());
  }
}

// The body of release0. It gives back the count from ProxyObject, after which the handle must not
// be used again.
void JNICALL NativeRelease(JNIEnv*, jclass, jlong handle) {
  auto* proxy = reinterpret_cast<JavaProxy*>(static_cast<intptr_t>(handle));
  {
    std::lock_guard lock(g_peerLock);
    HeldByJava().erase(proxy);
  }
  // Done after the lock is let go. This may be the last count, and the proxy's destructor could
  // lead back to ProxyObject, which takes the same non-recursive lock.
  proxy->Release();
}

void InitReflection(JNIEnv* env) {
  // A later Start finds the table in place and leaves it alone.
  if (g_reflect) return;
  auto* r = new Reflection;
  r->object = GlobalClass(env, "java/lang/Object");
  r->clazz = GlobalClass(env, "java/lang/Class");
  r->method = GlobalClass(env, "java/lang/reflect/Method");
  r->field = GlobalClass(env, "java/lang/reflect/Field");
  r->modifier = GlobalClass(env, "java/lang/reflect/Modifier");
  r->string = GlobalClass(env, "java/lang/String");
  r->boolean = GlobalClass(env, "java/lang/Boolean");
  r->integer = GlobalClass(env, "java/lang/Integer");
  r->longClass = GlobalClass(env, "java/lang/Long");
  r->floatClass = GlobalClass(env, "java/lang/Float");
  r->doubleClass = GlobalClass(env, "java/lang/Double");
  // Signatures are in the VM's own notation: parameters in parentheses, then the result, with Z
  // for boolean, J for long and L...; for a class.
  r->toString = env->GetMethodID(r->object, "toString", "()Ljava/lang/String;");
  r->getName = env->GetMethodID(r->clazz, "getName", "()Ljava/lang/String;");
  r->getMethods = env->GetMethodID(r->clazz, "getMethods", "()[Ljava/lang/reflect/Method;");
  r->getField =
      env->GetMethodID(r->clazz, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  r->isInstance = env->GetMethodID(r->clazz, "isInstance", "(Ljava/lang/Object;)Z");
  r->isAssignableFrom = env->GetMethodID(r->clazz, "isAssignableFrom", "(Ljava/lang/Class;)Z");
  r->methodName = env->GetMethodID(r->method, "getName", "()Ljava/lang/String;");
  r->getParameterTypes = env->GetMethodID(r->method, "getParameterTypes", "()[Ljava/lang/Class;");
  r->getReturnType = env->GetMethodID(r->method, "getReturnType", "()Ljava/lang/Class;");
  r->getModifiers = env->GetMethodID(r->method, "getModifiers", "()I");
  r->fieldType = env->GetMethodID(r->field, "getType", "()Ljava/lang/Class;");
  r->fieldModifiers = env->GetMethodID(r->field, "getModifiers", "()I");
  r->isStatic = env->GetStaticMethodID(r->modifier, "isStatic", "(I)Z");
  r->booleanValue = env->GetMethodID(r->boolean, "booleanValue", "()Z");
  r->intValue = env->GetMethodID(r->integer, "intValue", "()I");
  r->longValue = env->GetMethodID(r->longClass, "longValue", "()J");
  r->floatValue = env->GetMethodID(r->floatClass, "floatValue", "()F");
  r->doubleValue = env->GetMethodID(r->doubleClass, "doubleValue", "()D");
  // Unlike the classes above, this one is not part of Java itself: the VM's class path must
  // contain it, or Start fails here.
  r->proxyClass = GlobalClass(env, "com/kesto/bridge/NativeProxy");
  r->makeProxy =
      env->GetStaticMethodID(r->proxyClass, "make", "(Ljava/lang/String;J)Ljava/lang/Object;");
  Check(env, "the bridge's reflection");
  static const JNINativeMethod natives[] = {
      {const_cast<char*>("invoke0"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
       reinterpret_cast<void*>(&NativeInvoke)},
      {const_cast<char*>("release0"), const_cast<char*>("(J)V"),
       reinterpret_cast<void*>(&NativeRelease)}};
  // Binds the two native methods by name and signature, which must agree with their declarations
  // in the Java class. It has to happen before the first proxy is made, since Java may call back
  // as soon as it holds one.
  if (env->RegisterNatives(r->proxyClass, natives, 2) != 0) ThrowPending(env, "RegisterNatives");
  // Stored last, so a failure above leaves g_reflect null and the next Start begins again.
  g_reflect = r;
}

// Returns the VM already running in this process, or creates one. The library is loaded at run
// time, so the program can start on a machine without Java.
JavaVM* OpenVm(const JniJava::Options& options) {
  std::string lib = KESTO_LIBJVM;
  // JAVA_HOME, when set, wins over the path fixed at build time.
  if (const char* home = std::getenv("JAVA_HOME"))
    lib = std::string(home) + "/lib/server/libjvm.so";
  // On success the library stays open for good, as the VM's code runs from it.
  void* so = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!so) throw JavaException("cannot open the Java VM library " + lib + ": " + dlerror());
  using Created = jint (*)(JavaVM**, jsize, jsize*);
  using Create = jint (*)(JavaVM**, void**, void*);
  auto created = reinterpret_cast<Created>(dlsym(so, "JNI_GetCreatedJavaVMs"));
  auto create = reinterpret_cast<Create>(dlsym(so, "JNI_CreateJavaVM"));
  if (!created || !create) throw JavaException(lib + " is no Java VM library");
  JavaVM* vm = nullptr;
  jsize count = 0;
  // A process can have just one VM. One that already runs is used as it is: options.classPath has
  // no effect then, and its own class path must provide the bridge's classes.
  if (created(&vm, 1, &count) == JNI_OK && count > 0) return vm;
  std::string cp = "-Djava.class.path=" KESTO_JAVA_CLASSES;
  // Appended after the built-in classes, which are therefore searched first: "/a.jar" and "/b.jar"
  // add ":/a.jar:/b.jar".
  for (const std::string& p : options.classPath) cp += ":" + p;
  JavaVMOption opts[2];
  // Points into cp, which must not change or go before create has returned.
  opts[0].optionString = cp.data();
  // The engine keeps its own signals (quit and the like).
  opts[1].optionString = const_cast<char*>("-Xrs");
  // Zeroed, which leaves ignoreUnrecognized false: an option the VM does not know makes the start
  // fail.
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 2;
  args.options = opts;
  JNIEnv* env = nullptr;
  // The creating thread comes back attached, so Env() finds it without attaching it again.
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
    throw JavaException("the Java VM did not start");
  return vm;
}

}  // namespace

std::unique_ptr<JniJava> JniJava::Start(const Options& options) {
  static std::mutex lock;
  // Keeps two threads from both finding g_vm null and creating a VM twice.
  std::lock_guard guard(lock);
  // If OpenVm throws, g_vm stays null and a later Start tries again. Once it is set, later options
  // are ignored.
  if (!g_vm) g_vm = OpenVm(options);
  InitReflection(Env());
  return std::unique_ptr<JniJava>(new JniJava());
}

Ref<JavaObject> JniJava::FindClass(const std::string& name) {
  JNIEnv* env = Env();
  // JNI wants slashes: "com.corvath.android.DeviceTool" is looked up as
  // "com/corvath/android/DeviceTool". A nested class keeps its $.
  std::string path = name;
  for (char& c : path)
    if (c == '.') c = '/';
  jclass c = env->FindClass(path.c_str());
  if (!c) ThrowPending(env, "FindClass " + name);
  Ref<JavaObject> out = Wrap(env, c);
  // There is no LocalFrame here, and on a thread that did not come from Java a local reference
  // would stay until the thread detaches.
  env->DeleteLocalRef(c);
  return out;
}

JavaValue JniJava::CallStatic(JavaObject& cls, const std::string& method,
                              std::span<const JavaValue> args, JavaResult result) {
  // A class handle wraps the Class object itself, hence the cast. cls must come from FindClass or
  // be another handle on a Class.
  return Invoke(Env(), static_cast<jclass>(Raw(cls)), nullptr, method, args, result);
}

JavaValue JniJava::Call(JavaObject& object, const std::string& method,
                        std::span<const JavaValue> args, JavaResult result) {
  JNIEnv* env = Env();
  // Covers the class reference below, which Invoke's own frame does not.
  LocalFrame frame(env);
  // The object's run-time class, so methods that a subclass adds are found too.
  jclass cls = env->GetObjectClass(Raw(object));
  return Invoke(env, cls, Raw(object), method, args, result);
}

JavaValue JniJava::GetStaticField(JavaObject& cls, const std::string& field, JavaResult kind) {
  return ReadField(Env(), static_cast<jclass>(Raw(cls)), nullptr, field, kind);
}

JavaValue JniJava::GetField(JavaObject& object, const std::string& field, JavaResult kind) {
  JNIEnv* env = Env();
  LocalFrame frame(env);
  // As in Call, the run-time class is searched, and a static field is refused.
  return ReadField(env, env->GetObjectClass(Raw(object)), Raw(object), field, kind);
}

void JniJava::SetField(JavaObject& object, const std::string& field, const JavaValue& value) {
  JNIEnv* env = Env();
  LocalFrame frame(env);
  jobject self = Raw(object);
  std::string type;
  // The false asks for an instance field; a static one throws.
  jfieldID id = FindField(env, env->GetObjectClass(self), field, false, &type);
  const std::string where = field + " (" + type + ")";
  // The field's type picks the reader and nothing is converted: writing an int32_t to a float
  // field "speed" throws "speed (float): expected float, got int", and the field keeps its value.
  if (type == "float") {
    env->SetFloatField(self, id, value.Float(where));
  } else if (type == "int") {
    env->SetIntField(self, id, value.Int(where));
  } else if (type == "long") {
    env->SetLongField(self, id, value.Long(where));
  } else if (type == "double") {
    env->SetDoubleField(self, id, value.Double(where));
  } else if (type == "boolean") {
    env->SetBooleanField(self, id, value.Bool(where) ? JNI_TRUE : JNI_FALSE);
  } else if (type == "java.lang.String") {
    // A null text, or a null object, sets the field to null.
    env->SetObjectField(self, id, NewText(env, value.Text(where)));
  } else {
    const Ref<JavaObject>& o = value.Object(where);
    // A null handle clears the field. Java takes its own reference, so ours may be released
    // afterwards.
    env->SetObjectField(self, id, o ? Raw(*o) : nullptr);
  }
  Check(env, where);
}

Ref<JavaObject> JniJava::NewByteArray(int32_t length) {
  JNIEnv* env = Env();
  jbyteArray a = env->NewByteArray(length);
  // Reached for instance when Java is out of memory; the exception it left pending gives the text.
  if (!a) ThrowPending(env, "new byte[" + std::to_string(length) + "]");
  Ref<JavaObject> out = Wrap(env, a);
  env->DeleteLocalRef(a);
  return out;
}

std::vector<uint8_t> JniJava::GetBytes(JavaObject& array) {
  JNIEnv* env = Env();
  LocalFrame frame(env);
  jobject a = Raw(array);
  // "[B" is the VM's name for byte[]. The test comes before the casts below, which JNI would not
  // check.
  jclass bytes = env->FindClass("[B");
  if (!env->IsInstanceOf(a, bytes)) throw JavaException("not a byte[]");
  const jsize n = env->GetArrayLength(static_cast<jarray>(a));
  std::vector<uint8_t> out(static_cast<size_t>(n));
  // Copies the bytes out, so the result is independent of later changes to the array. An empty
  // array gives an empty vector.
  env->GetByteArrayRegion(static_cast<jbyteArray>(a), 0, n, reinterpret_cast<jbyte*>(out.data()));
  return out;
}

}  // namespace KestoEngine

#endif
