#pragma once
// The installation id: a random name of this installation of the app, made on first use and kept in the
// preference store ("InstallationId"), so the maker's services can tell devices apart (advert frequency
// caps, analytics) without knowing anything about the player. Clearing the app's data makes a new one.
#include <string>

namespace zx {

class App;

std::string installationId(App& app);
// 32 random hexadecimal digits from the system's random source.
std::string randomHexId();

}  // namespace zx
