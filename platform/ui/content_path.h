#pragma once
// How interface assets (sprites, fonts) named by content id ("fonts/DejaVuSans.ttf") find their
// files. The app points this at the content folder; until then ids are used as paths.

#include <functional>
#include <string>

namespace engine::ui {

using ContentPathResolver = std::function<std::string(const std::string& id)>;
void SetContentPathResolver(ContentPathResolver resolver);
std::string ContentPath(const std::string& id);

}  // namespace engine::ui
