#pragma once

// Settings of the build, given by CMake (see the WORDHOLD_* cache variables in CMakeLists.txt).
namespace wh::build {

inline constexpr const char* APP_KEY_ANDROID = WORDHOLD_APP_KEY_ANDROID;
inline constexpr const char* APP_KEY_IOS = WORDHOLD_APP_KEY_IOS;
inline constexpr const char* STORE_PACKAGE = WORDHOLD_STORE_PACKAGE;
// Where the rating prompt sends the player when there is no store to open (the browser); empty: the store.
inline constexpr const char* RATING_PAGE = WORDHOLD_RATING_PAGE;
inline constexpr bool TARGET_IOS = WORDHOLD_TARGET_IOS;

}  // namespace wh::build
