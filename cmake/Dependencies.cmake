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

set(ZX_MSGPACK_TARGET msgpackc-cxx)

set(ZX_FONT_DIR "/usr/share/fonts/truetype/dejavu")
