// The engine showcase: `kerfwell_showcase [game flags]` opens the one showcase scene.
#include <cstdio>
#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/app/launch_options.hpp"
#include "engine/core/resources.hpp"
#include "tests/showcase/showcase_scene.hpp"

int main(int argc, char** argv) {
    engine::ParseResult parsed = engine::ParseLaunchOptions({argv + 1, argv + argc});
    // Usage goes to stderr in both cases, after the error text if there is one. A parse error
    // exits with 2 even when help was also requested; help alone exits with 0.
    if (!parsed.error.empty() || parsed.options.help) {
        std::fprintf(stderr, "%s%s", parsed.error.c_str(), engine::LaunchUsage("kerfwell_showcase").c_str());
        return parsed.error.empty() ? 0 : 2;
    }
    engine::Application app({.title = "Kerfwell showcase", .dataFolderName = "kerfwell-showcase"},
                            parsed.options);
    engine::Resources::SetContentRoot(KERFWELL_CONTENT_DIR);
    // The build list and the registration must use the same scene name, and both come before Run.
    app.runtime().SetBuildList({"Showcase"});
    app.runtime().RegisterScene("Showcase", showcase::BuildShowcase);
    return app.Run();
}
