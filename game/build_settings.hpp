#pragma once

// Settings of the build, given by CMake (see the WORDHOLD_* cache variables in CMakeLists.txt).
namespace wh::build {

inline constexpr const char* APP_KEY_ANDROID = WORDHOLD_APP_KEY_ANDROID;
inline constexpr const char* APP_KEY_IOS = WORDHOLD_APP_KEY_IOS;
inline constexpr const char* STORE_PACKAGE = WORDHOLD_STORE_PACKAGE;
inline constexpr bool TARGET_IOS = WORDHOLD_TARGET_IOS;

}  // namespace wh::build
