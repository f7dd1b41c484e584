// The Java half of a listener proxy: an invocation handler that hands every interface method
// to the engine, on the calling Java thread. The engine's object stays alive until the Java
// proxy is collected.
package com.kesto.bridge;

import java.lang.ref.Cleaner;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

public final class NativeProxy implements InvocationHandler {
  private static final Cleaner CLEANER = Cleaner.create();
  private final long handle;
  private final String name;

  private NativeProxy(long handle, String name) {
    this.handle = handle;
    this.name = name;
  }

  private static native void invoke0(long handle, String method, Object[] args);

  private static native void release0(long handle);

  public static Object make(String interfaceName, long handle) throws ClassNotFoundException {
    Class<?> iface = Class.forName(interfaceName, true, NativeProxy.class.getClassLoader());
    Object proxy = Proxy.newProxyInstance(
        iface.getClassLoader(), new Class<?>[] {iface}, new NativeProxy(handle, interfaceName));
    CLEANER.register(proxy, () -> release0(handle));
    return proxy;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) {
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "equals":
          return proxy == args[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "NativeProxy(" + name + ")";
      }
    }
    invoke0(handle, method.getName(), args == null ? new Object[0] : args);
    return null;
  }
}
