// sfxgen PARAMS.json OUT.wav: synthesises the sound a parameter file describes.
#include <exception>
#include <iostream>

#include "tools/sfxgen/sound_file.hpp"
#include "tools/sfxgen/wav.hpp"

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call, 1 a failure during the work.
    if (argc != 3) {
        std::cerr << "usage: sfxgen PARAMS.json OUT.wav\n";
        return 2;
    }
    try {
        using namespace tools::sfxgen;
        // Reading and rendering finish before WriteWav starts, so a bad parameter file leaves an
        // existing output untouched.
        WriteWav(argv[2], Render(ReadSoundFile(argv[1])));
    } catch (const std::exception& error) {
        std::cerr << "sfxgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
