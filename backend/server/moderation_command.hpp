#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace backend::server {

// What `kerfwell-server moderate` answers to a script: 0 done (also when there was nothing to
// change), 1 no such stage, 2 a bad command line, 3 the database could not be used.
enum ModerationExit {
    kModerationDone = 0,
    kNoSuchStage = 1,
    kBadCommandLine = 2,
    kModerationStoreFailed = 3
};

// `moderate [--db URL] list | hide ID --reason TEXT | restore ID`, run straight on the database
// (there is no HTTP way to hide a stage). args are what follows "moderate"; defaultDatabase is
// used without --db. Plain text on out, problems on err.
int RunModerationCommand(const std::vector<std::string>& args, const std::string& defaultDatabase,
                         std::ostream& out, std::ostream& err);

extern const char* const kModerationUsage;

}  // namespace backend::server
