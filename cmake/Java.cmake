# The JNI back end of the bridge to Java, built when a JDK is found. JAVA_HOME comes from javac
# (its real path, two folders up); the VM library is opened at run time, so the programs start
# without one.
find_program(CORVATH_JAVAC javac)
set(CORVATH_JNI OFF)
if(CORVATH_JAVAC AND NOT CMAKE_CROSSCOMPILING)  # the JDK here runs on the build machine only
  get_filename_component(javac_real ${CORVATH_JAVAC} REALPATH)
  get_filename_component(java_bin ${javac_real} DIRECTORY)
  get_filename_component(CORVATH_JAVA_HOME ${java_bin} DIRECTORY)
  if(EXISTS ${CORVATH_JAVA_HOME}/include/jni.h AND
     EXISTS ${CORVATH_JAVA_HOME}/lib/server/libjvm.so)
    set(CORVATH_JNI ON)
  endif()
endif()

set(CORVATH_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java/classes)
if(CORVATH_JNI)
  message(STATUS "JNI back end: ${CORVATH_JAVA_HOME}")
  target_include_directories(kesto_java SYSTEM PUBLIC ${CORVATH_JAVA_HOME}/include
                             ${CORVATH_JAVA_HOME}/include/linux)
  target_compile_definitions(kesto_java PUBLIC KESTO_HAVE_JNI=1
    KESTO_LIBJVM="${CORVATH_JAVA_HOME}/lib/server/libjvm.so"
    KESTO_JAVA_CLASSES="${CORVATH_JAVA_CLASSES}")
  # The Java half of the bridge: the invocation handler behind every listener proxy.
  file(GLOB_RECURSE bridge_java CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/kesto/java/jvm/*.java)
  add_custom_command(OUTPUT ${CORVATH_JAVA_CLASSES}/.bridge
    COMMAND ${CORVATH_JAVAC} -nowarn -encoding UTF-8 -d ${CORVATH_JAVA_CLASSES} ${bridge_java}
    COMMAND ${CMAKE_COMMAND} -E touch ${CORVATH_JAVA_CLASSES}/.bridge
    DEPENDS ${bridge_java} COMMENT "Compiling the Java half of the bridge")
  add_custom_target(kesto_java_classes ALL DEPENDS ${CORVATH_JAVA_CLASSES}/.bridge)
  add_dependencies(kesto_java kesto_java_classes)
endif()

# Compiles the Java sources under DIR into the bridge's class folder, before TARGET builds.
function(corvath_java_classes target dir)
  if(NOT CORVATH_JNI)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.java)
  string(MAKE_C_IDENTIFIER ${target} stamp)
  add_custom_command(OUTPUT ${CORVATH_JAVA_CLASSES}/.${stamp}
    COMMAND ${CORVATH_JAVAC} -nowarn -encoding UTF-8 -cp ${CORVATH_JAVA_CLASSES} -d ${CORVATH_JAVA_CLASSES}
            ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${CORVATH_JAVA_CLASSES}/.${stamp}
    DEPENDS ${sources} ${CORVATH_JAVA_CLASSES}/.bridge COMMENT "Compiling Java for ${target}")
  add_custom_target(${stamp}_java DEPENDS ${CORVATH_JAVA_CLASSES}/.${stamp})
  add_dependencies(${target} ${stamp}_java)
endfunction()

# The tests' Java double of the companion library. The tests that start the Java VM run as
# their own entries: the VM handles its own SIGSEGV, and the leak checker's end-of-run scan
# cannot stop the VM's threads safely, so it is off there (the rest keep it).
function(corvath_java_tests)
  if(NOT CORVATH_JNI)
    return()
  endif()
  corvath_java_classes(corvath_test_support ${CMAKE_SOURCE_DIR}/tests/support/java)
  set(vm_env "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
  foreach(pair "kesto|Jni*" "platform|Jni*" "startup|Jni*" "script|*platform_jni*")
    string(REPLACE "|" ";" parts ${pair})
    list(GET parts 0 t)
    list(GET parts 1 filter)
    if(TEST ${t})
      set_tests_properties(${t} PROPERTIES ENVIRONMENT "GTEST_FILTER=-${filter}")
      add_test(NAME ${t}_jvm COMMAND tests_${t} --gtest_brief=1 --gtest_filter=${filter}
               WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      set_tests_properties(${t}_jvm PROPERTIES ENVIRONMENT "${vm_env}")
    endif()
  endforeach()
endfunction()
