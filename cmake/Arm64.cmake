# Cross build for 64-bit Arm with Debian's cross compiler and the private sysroot that
# tools/arm64-sysroot.sh makes in build/arm64-sysroot. Test programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

get_filename_component(CORVATH_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot
                       ABSOLUTE)
set(CMAKE_SYSROOT ${CORVATH_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${CORVATH_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CORVATH_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${CORVATH_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CORVATH_ARM64_SYSROOT}/usr/share/pkgconfig")

# The emulator finds the dynamic loader and libraries in the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;${CORVATH_ARM64_SYSROOT})
