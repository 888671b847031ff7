/*
 * Converts the sign-in moment to text and back. FormatSignDate writes one fixed form, while
 * SignDateFromText accepts several date orders and clock styles through Parse, which moves a
 * Reader over the text from left to right and must use all of it. Text that fails at any step is
 * logged and read as the earliest date, so callers get a usable value in either case.
 */
#include "game/save/sign_date.hpp"

#include <cctype>
#include <cstdio>
#include <optional>

#include "engine/core/log.hpp"

namespace game {
namespace {

using namespace std::chrono;

// The digit count includes leading zeros, which lets Parse tell a four-digit year from a day or
// month.
struct Number {
    int value = 0;
    int digits = 0;
};

// A cursor over text it does not own. A method that finds no match leaves the position unchanged,
// so the caller can try something else at the same place.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // Stops after maxDigits and leaves further digits for the next step to reject. The limits used
    // here, 2 and 4, also keep the value far from overflow.
    std::optional<Number> ReadNumber(int maxDigits) {
        Number n;
        // The cast is needed because isdigit is undefined for negative char values, which bytes
        // outside ASCII can have.
        while (!AtEnd() && n.digits < maxDigits && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            n.value = n.value * 10 + (text_[pos_++] - '0');
            ++n.digits;
        }
        if (n.digits == 0) return std::nullopt;
        return n;
    }

    bool Skip(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    std::optional<char> SkipOneOf(std::string_view chars) {
        if (AtEnd() || chars.find(text_[pos_]) == std::string_view::npos) return std::nullopt;
        return text_[pos_++];
    }

    bool SkipSpaces() {
        std::size_t start = pos_;
        while (!AtEnd() && text_[pos_] == ' ') ++pos_;
        return pos_ > start;
    }

    // The word must be given in capitals, since only the text is converted.
    bool SkipWordIgnoringCase(std::string_view word) {
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) != word[i]) return false;
        }
        pos_ += word.size();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Clock {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Reads hours and minutes with optional seconds and an optional AM or PM, so "9:05 PM" becomes
// 21:05:00.
std::optional<Clock> ReadClock(Reader& in) {
    std::optional<Number> h = in.ReadNumber(2);
    if (!h || !in.Skip(':')) return std::nullopt;
    std::optional<Number> m = in.ReadNumber(2);
    if (!m) return std::nullopt;
    Clock clock{h->value, m->value, 0};
    if (in.Skip(':')) {
        std::optional<Number> s = in.ReadNumber(2);
        if (!s) return std::nullopt;
        clock.seconds = s->value;
    }
    in.SkipSpaces();
    bool am = in.SkipWordIgnoringCase("AM");
    bool pm = !am && in.SkipWordIgnoringCase("PM");
    if (am || pm) {
        if (clock.hours < 1 || clock.hours > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon offset: 12 AM gives 0, 12 PM gives 12
        // and 1 PM gives 13.
        clock.hours = clock.hours % 12 + (pm ? 12 : 0);
    }
    if (clock.hours > 23 || clock.minutes > 59 || clock.seconds > 59) return std::nullopt;
    return clock;
}

std::optional<SignDateTime> Parse(std::string_view text) {
    Reader in(text);
    std::optional<Number> a = in.ReadNumber(4);
    if (!a) return std::nullopt;
    std::optional<char> separator = in.SkipOneOf("/-.");
    if (!separator) return std::nullopt;
    std::optional<Number> b = in.ReadNumber(4);
    // The second separator must equal the first, so "2024-05/14" is refused.
    if (!b || !in.Skip(*separator)) return std::nullopt;
    std::optional<Number> c = in.ReadNumber(4);
    if (!c) return std::nullopt;

    int y = 0;
    int m = 0;
    int d = 0;
    if (a->digits == 4) {
        y = a->value, m = b->value, d = c->value;
    } else if (c->digits == 4 && a->value > 12) {
        // A first number above 12 cannot be a month, so 14/05/2024 is read day first. Ambiguous
        // dates fall to the next branch, month first: 05/06/2024 is 6 May.
        d = a->value, m = b->value, y = c->value;
    } else if (c->digits == 4) {
        m = a->value, d = b->value, y = c->value;
    } else {
        return std::nullopt;
    }
    year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 30 February but accepts year 0, hence the extra test. Year 1
    // passes, so the default text of an absent signData parses without a warning.
    if (y < 1 || !date.ok()) return std::nullopt;

    Clock clock;
    if (!in.AtEnd()) {
        // A date alone means midnight, but once anything follows it, a full clock is required;
        // even one trailing space after the date makes the text invalid.
        if (!in.Skip('T') && !in.SkipSpaces()) return std::nullopt;
        std::optional<Clock> read = ReadClock(in);
        if (!read || !in.AtEnd()) return std::nullopt;
        clock = *read;
    }
    return local_days{date} + hours{clock.hours} + minutes{clock.minutes} + seconds{clock.seconds};
}

}  // namespace

std::string FormatSignDate(SignDateTime moment) {
    // floor rounds towards the past, so the time of day stays non-negative for moments before 1970
    // too.
    local_days day = floor<days>(moment);
    year_month_day date{day};
    hh_mm_ss time{moment - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

SignDateTime SignDateFromText(std::string_view text) {
    if (std::optional<SignDateTime> moment = Parse(text)) return *moment;
    engine::Log::Warning("signData \"" + std::string(text) + "\" is not a date; read as absent");
    return kEarliestSignDate;
}

}  // namespace game
