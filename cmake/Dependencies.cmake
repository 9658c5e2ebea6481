# Every library comes from Debian's packages (scripts/setup.sh installs them); nothing is downloaded.
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(msgpack CONFIG REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(box2d 2.4 REQUIRED CONFIG)

# 3D drawing: OpenGL through Mesa's EGL (surfaceless) and GLM; 3D physics: Bullet (through pkg-config).
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(glm CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZX_BULLET REQUIRED IMPORTED_TARGET bullet)
# The room service's cluster mode keeps its shared room directory in Redis (server/cluster only).
pkg_check_modules(ZX_HIREDIS REQUIRED IMPORTED_TARGET hiredis)
# io_uring for the room service's event loops (the sends and receives of a turn in one system call).
pkg_check_modules(ZX_URING REQUIRED IMPORTED_TARGET liburing)

set(ZX_MSGPACK_TARGET msgpackc-cxx)

set(ZX_FONT_DIR "/usr/share/fonts/truetype/dejavu")
# What DejaVu has no glyph for (CJK, emoji) is drawn with the first of these that has it; the app uses
# the ones present when it runs. scripts/setup.sh installs the Droid fallback and the colour emoji; Noto
# Sans CJK (fonts-noto-cjk) is preferred where it is installed.
set(ZX_FALLBACK_FONT_LIST
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
  "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
set(ZX_FALLBACK_FONTS_FOUND "")
foreach(font ${ZX_FALLBACK_FONT_LIST})
  if(EXISTS "${font}")
    list(APPEND ZX_FALLBACK_FONTS_FOUND "${font}")
  endif()
endforeach()
message(STATUS "Fallback fonts: ${ZX_FALLBACK_FONTS_FOUND}")
string(REPLACE ";" "|" ZX_FALLBACK_FONTS "${ZX_FALLBACK_FONT_LIST}")

# Desktop notifications and the user's service manager over D-Bus.
pkg_check_modules(ZX_DBUS REQUIRED IMPORTED_TARGET dbus-1)
