#pragma once

#include <string>

#include "engine/core/system_language.hpp"

namespace engine {

// What the machine says about itself, for a feedback mail: the model (the desktop gives its
// architecture), the operating system with its release, and the system language by name.
std::string DeviceModel();
std::string OperatingSystemDescription();
// "Japanese", "English" …; "Unknown" for a language the host does not name.
std::string SystemLanguageName(SystemLanguage language);

}  // namespace engine
