// The double's record of every call it gets, and the way a test makes it answer: a listener
// method called on a new Java thread, as the real library answers.
package com.corvath.testing;

import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class Calls {
  private static final List<String> log = new ArrayList<>();
  private static final Map<String, Object> listeners = new HashMap<>();

  private Calls() {}

  // One line: Class.method(K:value, ...), with kinds S text, N null, I int, J long, F float,
  // D double, Z boolean, L listener (its interface).
  public static synchronized void record(String cls, String method, Object... args) {
    StringBuilder b = new StringBuilder(cls).append('.').append(method).append('(');
    for (int i = 0; i < args.length; ++i) {
      if (i > 0) b.append(", ");
      Object a = args[i];
      if (a == null) b.append("N");
      else if (a instanceof String) b.append("S:").append(a);
      else if (a instanceof Integer) b.append("I:").append(a);
      else if (a instanceof Long) b.append("J:").append(a);
      else if (a instanceof Float) b.append("F:").append(a);
      else if (a instanceof Double) b.append("D:").append(a);
      else if (a instanceof Boolean) b.append("Z:").append(a);
      else {
        b.append("L:").append(a.getClass().getInterfaces()[0].getName());
        listeners.put(a.getClass().getInterfaces()[0].getName(), a);
      }
    }
    log.add(b.append(')').toString());
  }

  // The calls since the last take, one a line.
  public static synchronized String take() {
    String s = String.join("\n", log);
    log.clear();
    return s;
  }

  static synchronized Object listener(String iface) {
    Object l = listeners.get(iface);
    if (l == null) throw new IllegalStateException("no listener " + iface);
    return l;
  }

  // Calls the last listener of `iface` that the library was given, on a new thread, and waits
  // for it. encoded: one argument a line, "K:value" as in record; "O:" is a null object and
  // "B:text" an object whose toString is the text.
  public static void emit(String iface, String method, String encoded) throws Exception {
    Object target = listener(iface);
    String[] lines = encoded.isEmpty() ? new String[0] : encoded.split("\n", -1);
    Object[] args = new Object[lines.length];
    Class<?>[] types = new Class<?>[lines.length];
    for (int i = 0; i < lines.length; ++i) {
      String v = lines[i].substring(2);
      switch (lines[i].charAt(0)) {
        case 'S': args[i] = v; types[i] = String.class; break;
        case 'N': args[i] = null; types[i] = String.class; break;
        case 'O': args[i] = null; types[i] = Object.class; break;
        case 'B': args[i] = new Named(v); types[i] = Object.class; break;
        case 'I': args[i] = Integer.parseInt(v); types[i] = int.class; break;
        case 'Z': args[i] = Boolean.parseBoolean(v); types[i] = boolean.class; break;
        default: throw new IllegalArgumentException(lines[i]);
      }
    }
    Method m = Class.forName(iface).getMethod(method, types);
    Throwable[] failure = new Throwable[1];
    Thread t = new Thread(() -> {
      try {
        m.invoke(target, args);
      } catch (Throwable e) {
        failure[0] = e;
      }
    }, "library answer");
    t.start();
    t.join();
    if (failure[0] != null) throw new RuntimeException(failure[0]);
  }

  private static final List<Thread> pending = new ArrayList<>();

  // Answers on a new thread without waiting, as the library does for its own work.
  public static void later(Runnable r) {
    Thread t = new Thread(r, "library work");
    synchronized (pending) {
      pending.add(t);
    }
    t.start();
  }

  // Waits until every answer started with later has been given.
  public static void settle() throws InterruptedException {
    List<Thread> started;
    synchronized (pending) {
      started = new ArrayList<>(pending);
      pending.clear();
    }
    for (Thread t : started) t.join();
  }

  private static final class Named {
    private final String text;

    Named(String text) {
      this.text = text;
    }

    @Override
    public String toString() {
      return text;
    }
  }
}
