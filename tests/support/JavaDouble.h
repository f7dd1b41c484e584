// The companion library's Java double, reached through the JNI back end: installs it as the
// bridge's back end, reads the double's record of calls, and makes the double answer through a
// listener on a Java thread. Unavailable without a JDK, and under the thread sanitizer (the VM
// is not built for it).
#pragma once

#include <string>

namespace test_support {

// Installs the JNI back end over the double; false when there is none to have.
bool UseJavaDouble();
// The calls the double got since the last take, one a line: Class.method(K:value, ...).
std::string TakeJavaCalls();
// Calls method of the last listener of interface iface on a Java thread and waits for it.
// encoded: one argument a line, "S:text", "N:" (null text), "O:" (null object), "B:text" (an object
// whose toString is text), "I:5", "Z:true".
void EmitJava(const std::string& iface, const std::string& method, const std::string& encoded);

}  // namespace test_support
