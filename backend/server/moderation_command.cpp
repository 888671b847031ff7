/*
 * Runs the moderate sub-command: it sorts the arguments into options and words, refuses a bad
 * combination before any database is opened, then lists, hides or restores through the store. The
 * store's outcome, or the exception it throws, becomes an exit code and a line of text. Titles,
 * names and reasons in the list pass through Field, which keeps each stage on one line.
 */
#include "backend/server/moderation_command.hpp"

#include <chrono>

#include "backend/server/records.hpp"
#include "backend/server/validation.hpp"
#include "backend/store/store.hpp"

namespace backend::server {

const char* const kModerationUsage =
    "usage: kerfwell-server moderate [--db URL] list\n"
    "       kerfwell-server moderate [--db URL] hide ID --reason TEXT\n"
    "       kerfwell-server moderate [--db URL] restore ID\n";

namespace {

// The author reads the reason on the stage's card.
constexpr size_t kReasonLength = 200;

// One field of a tab-separated line: the titles and names were checked free of control
// characters when they came in, but a line of this list must stay one line whatever the data.
std::string Field(std::string text) {
    // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there
    // and be blanked too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    // A dash keeps an empty column visible.
    return text.empty() ? "-" : text;
}

std::string DateOf(int64_t ms) {
    return ms > 0 ? IsoDate(ms) : "-";
}

void PrintList(store::Store& store, std::ostream& out) {
    out << "ID\ttitle\tauthor\treports\tnewest\tstate\n";
    for (const store::ReportedStage& stage : store.ReportedStages()) {
        std::string reports;
        // Builds text such as "offensive 2, spam 1".
        for (const auto& [reason, count] : stage.reports)
            reports += (reports.empty() ? "" : ", ") + reason + " " + std::to_string(count);
        // A hidden stage with no stored time or reason shows a dash for each: the 0 becomes one in
        // DateOf, the empty text in Field.
        out << stage.objectId << '\t' << Field(stage.title) << '\t' << Field(stage.shareName) << " ("
            << Field(stage.authorUserName) << ")\t" << Field(reports) << '\t' << DateOf(stage.newestReportMs)
            << '\t'
            << (stage.hidden ? "hidden since " + DateOf(stage.hiddenMs.value_or(0)) + ": " +
                                   Field(stage.hiddenReason.value_or(""))
                             : std::string("visible"))
            << '\n';
    }
}

// Milliseconds since the Unix epoch, from the system clock: a steady clock has no fixed start, so
// its values could not be shown as dates.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int RunModerationCommand(const std::vector<std::string>& args, const std::string& defaultDatabase,
                         std::ostream& out, std::ostream& err) {
    std::string database = defaultDatabase;
    std::string reason;
    bool reasonGiven = false;
    std::vector<std::string> words;
    // Options may stand before, between or after the words, and the last of a repeated option
    // wins. The argument after an option is taken as its value whatever it looks like, so
    // "--reason --db" gives the reason "--db".
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--db" || arg == "--reason") {
            if (i + 1 == args.size()) {
                err << "kerfwell-server moderate: " << arg << " needs a value\n" << kModerationUsage;
                return kBadCommandLine;
            }
            (arg == "--db" ? database : reason) = args[++i];
            // Kept apart from the text, so that an empty reason gets its own message below and
            // list or restore can refuse the option even when its value is empty.
            reasonGiven = reasonGiven || arg == "--reason";
        } else if (arg.rfind("--", 0) == 0) {
            err << "kerfwell-server moderate: unknown option " << arg << "\n" << kModerationUsage;
            return kBadCommandLine;
        } else {
            words.push_back(arg);
        }
    }
    const std::string action = words.empty() ? "" : words[0];
    // The word count must fit exactly, so a stray word as in "list everything" is refused rather
    // than ignored.
    const bool usable = (action == "list" && words.size() == 1 && !reasonGiven) ||
                        (action == "hide" && words.size() == 2 && reasonGiven) ||
                        (action == "restore" && words.size() == 2 && !reasonGiven);
    if (!usable) {
        err << kModerationUsage;
        return kBadCommandLine;
    }
    if (action == "hide") {
        if (reason.empty()) {
            err << "kerfwell-server moderate: the reason is empty; the author is shown it\n";
            return kBadCommandLine;
        }
        if (std::string problem = TextProblem("reason", reason, kReasonLength); !problem.empty()) {
            err << "kerfwell-server moderate: " << problem << "\n";
            return kBadCommandLine;
        }
    }
    // A failure to open, read or change the store ends in the catch below with exit code 3. A list
    // that fails may already have printed its heading.
    try {
        std::unique_ptr<store::Store> store = store::Store::Open(database, 1);
        if (action == "list") {
            PrintList(*store, out);
            return kModerationDone;
        }
        // The second word exists here: list has returned, and hide and restore were accepted only
        // with two words.
        const std::string& id = words[1];
        const store::ModerationOutcome outcome =
            action == "hide" ? store->HideStage(id, reason, NowMs()) : store->RestoreStage(id);
        switch (outcome) {
            case store::ModerationOutcome::NotFound:
                // The id is raw input from the command line, so control characters are blanked
                // before it is echoed.
                err << "kerfwell-server moderate: no stage " << Field(id) << "\n";
                return kNoSuchStage;
            case store::ModerationOutcome::Unchanged:
                out << "stage " << id
                    << (action == "hide" ? " was already hidden for that reason\n" : " was not hidden\n");
                return kModerationDone;
            case store::ModerationOutcome::Done:
                out << "stage " << id << (action == "hide" ? " hidden: " + reason : std::string(" restored"))
                    << "\n";
                return kModerationDone;
        }
    } catch (const std::exception& e) {
        err << "kerfwell-server moderate: " << e.what() << "\n";
        return kModerationStoreFailed;
    }
    // Reached only if the outcome matches none of the cases.
    return kModerationDone;
}

}  // namespace backend::server
