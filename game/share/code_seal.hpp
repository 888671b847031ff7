#pragma once

#include <string>
#include <string_view>

namespace game {

// A shared code is one line: "KW", a letter for what it holds, the version of its contents, a
// dot, then the contents packed with deflate, followed by a CRC-32 of everything before it, all in
// base-64-url without padding. It survives chats and mails: no spaces, no characters a link
// would change, and line breaks or spaces a chat puts into it are ignored when it is read.
// The checksum covers the letter and the version too, so any one changed character is caught.

enum class CodeFault {
    None,
    // Not a code of this kind at all (another text, or a code of the other kind).
    NotACode,
    // The right start, but the rest is not what was shared: cut short, mistyped, changed.
    Damaged,
    // Written by a newer version of the game.
    Newer,
};

struct OpenedCode {
    CodeFault fault = CodeFault::None;
    // The contents as they were sealed; empty unless fault is None.
    std::string payload;
    int version = 0;
};

std::string SealCode(char kind, int version, std::string_view payload);
// Opens a code of this kind written at `version` or before.
OpenedCode OpenCode(std::string_view text, char kind, int version);
// Whether text starts like a code of this kind, so a search field can tell a code from a name.
bool LooksLikeCode(std::string_view text, char kind);

// What a player is told about a code that was refused.
std::string DescribeFault(CodeFault fault, std::string_view what);

}  // namespace game
