/*
 * Reads the cells of a row as the type the caller wants, whichever type the database driver
 * stored. SQLite delivers typed numbers while PostgreSQL delivers text, so each getter converts
 * between them. NULL turns into zero or an empty string, and the Optional getters check for it
 * first to keep it apart.
 */
#include "backend/store/connection.hpp"

#include <charconv>
#include <cstdlib>

namespace backend::store {

int64_t Row::Int(size_t i) const {
    const Value& v = cells.at(i);
    // A column index out of range has already thrown in at().
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
    if (auto p = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        // PostgreSQL writes booleans as t and f.
        if (*p == "t") return 1;
        if (*p == "f") return 0;
        // Text that does not start with a number leaves out at 0; "12ab" gives 12.
        std::from_chars(p->data(), p->data() + p->size(), out);
        return out;
    }
    return 0;
}

double Row::Double(size_t i) const {
    const Value& v = cells.at(i);
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(&v)) return std::strtod(p->c_str(), nullptr);
    return 0.0;
}

std::string Row::Text(size_t i) const {
    const Value& v = cells.at(i);
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
    // NULL ends here, and so does a double.
    return {};
}

std::optional<int64_t> Row::OptionalInt(size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Int(i);
}

std::optional<double> Row::OptionalDouble(size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Double(i);
}

std::optional<std::string> Row::OptionalText(size_t i) const {
    if (IsNull(i)) return std::nullopt;
    return Text(i);
}

}  // namespace backend::store
